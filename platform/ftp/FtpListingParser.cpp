#include "FtpListingParser.h"

#include "AnsiText.h"
#include "Strings.h"
#include "Wildcard.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace platform::ftp {

namespace {

constexpr std::uint64_t kTicksPerSecond = 10000000ULL;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A file time from a UTC calendar time; 0 for a date that makes no sense.
std::uint64_t fileTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60)
        return 0;
    const std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return static_cast<std::uint64_t>(seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!std::isdigit(c)) return false;
    return true;
}

int monthNumber(const std::string& token) {
    static const std::array<const char*, 12> names{"jan", "feb", "mar", "apr", "may", "jun",
                                                    "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string lower = lowerCase(token);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower == names[i]) return static_cast<int>(i) + 1;
    return 0;
}

struct Token {
    std::string text;
    std::size_t begin;
    std::size_t end;
};

std::vector<Token> tokens(const std::string& line, std::size_t most) {
    std::vector<Token> result;
    std::size_t i = 0;
    while (i < line.size() && result.size() < most) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        const std::size_t begin = i;
        while (i < line.size() && line[i] != ' ') ++i;
        result.push_back({line.substr(begin, i - begin), begin, i});
    }
    return result;
}

struct DateRun {
    std::size_t at = 0;  // token of the month
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// "month day time-or-year" at token i, after a number (the size): a day of 1 to 31, then
// "hh:mm" (within the last six months) or a year of four digits.
std::optional<DateRun> dateRunAt(const std::vector<Token>& parts, std::size_t i, std::time_t now) {
    DateRun run{i, 0, monthNumber(parts[i].text)};
    const std::string& day = parts[i + 1].text;
    if (!run.month || !allDigits(parts[i - 1].text) || !allDigits(day) || day.size() > 2) return std::nullopt;
    run.day = std::atoi(day.c_str());
    if (run.day < 1 || run.day > 31) return std::nullopt;
    const std::string& clock = parts[i + 2].text;
    if (clock.size() == 5 && clock[2] == ':' && allDigits(clock.substr(0, 2)) && allDigits(clock.substr(3))) {
        run.hour = std::atoi(clock.substr(0, 2).c_str());
        run.minute = std::atoi(clock.substr(3, 2).c_str());
        if (run.hour > 23 || run.minute > 59) return std::nullopt;
        std::tm today{};
        gmtime_r(&now, &today);
        run.year = today.tm_year + 1900;
        if (run.month > today.tm_mon + 1) --run.year;
    } else if (clock.size() == 4 && allDigits(clock)) {
        run.year = std::atoi(clock.c_str());
    } else {
        return std::nullopt;
    }
    return run;
}

// "-rw-r--r-- 1 owner group 600 Jan 02 2023 name", with or without the group. An owner or
// group spelt like a month can look like a date run ("1 jun 12 4096"); the true run is the
// last one, for the fields in front of the date are fixed and the name only follows it.
std::optional<FtpFindData> parseUnix(const std::string& line, std::time_t now) {
    const char kind = line.empty() ? '\0' : line[0];
    if (kind != '-' && kind != 'd' && kind != 'l') return std::nullopt;
    const auto parts = tokens(line, 9);
    std::optional<DateRun> date;
    for (std::size_t i = 2; i + 2 < parts.size(); ++i)
        if (auto run = dateRunAt(parts, i, now)) date = run;
    if (!date) return std::nullopt;
    const std::size_t nameStart = parts[date->at + 2].end + 1;
    if (nameStart >= line.size()) return std::nullopt;
    FtpFindData data;
    data.name = line.substr(nameStart);
    if (kind == 'l') {
        const auto arrow = data.name.find(" -> ");
        if (arrow != std::string::npos) data.name.resize(arrow);
    }
    data.size = std::strtoull(parts[date->at - 1].text.c_str(), nullptr, 10);
    data.attributes = kind == 'd' ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    data.lastWriteTime = fileTime(date->year, date->month, date->day, date->hour, date->minute, 0);
    data.creationTime = data.lastAccessTime = data.lastWriteTime;
    return data;
}

// "01-15-24  03:04PM       <DIR>          name" or with a size in place of <DIR>.
std::optional<FtpFindData> parseDos(const std::string& line) {
    const auto parts = tokens(line, 3);
    if (parts.size() < 3) return std::nullopt;
    const auto date = split(parts[0].text, "-");
    if (date.size() != 3 || !allDigits(date[0]) || !allDigits(date[1]) || !allDigits(date[2])) return std::nullopt;
    const std::string& clock = parts[1].text;
    if (clock.size() < 5 || clock[2] != ':') return std::nullopt;
    int hour = std::atoi(clock.substr(0, 2).c_str());
    const int minute = std::atoi(clock.substr(3, 2).c_str());
    const std::string half = upperCase(clock.substr(5));
    if (half == "PM" && hour < 12) hour += 12;
    if (half == "AM" && hour == 12) hour = 0;
    int year = std::atoi(date[2].c_str());
    if (date[2].size() <= 2) year += year < 70 ? 2000 : 1900;
    FtpFindData data;
    if (upperCase(parts[2].text) == "<DIR>") {
        data.attributes = FILE_ATTRIBUTE_DIRECTORY;
    } else if (allDigits(parts[2].text)) {
        data.attributes = FILE_ATTRIBUTE_NORMAL;
        data.size = std::strtoull(parts[2].text.c_str(), nullptr, 10);
    } else {
        return std::nullopt;
    }
    std::size_t nameStart = parts[2].end;
    while (nameStart < line.size() && line[nameStart] == ' ') ++nameStart;
    if (nameStart >= line.size()) return std::nullopt;
    data.name = line.substr(nameStart);
    data.lastWriteTime = fileTime(year, std::atoi(date[0].c_str()), std::atoi(date[1].c_str()), hour, minute, 0);
    data.creationTime = data.lastAccessTime = data.lastWriteTime;
    return data;
}

// "YYYYMMDDHHMMSS[.sss]" in UTC.
std::uint64_t mlsdTime(const std::string& value) {
    if (value.size() < 14 || !allDigits(value.substr(0, 14))) return 0;
    auto number = [&](std::size_t at, std::size_t length) { return std::atoi(value.substr(at, length).c_str()); };
    return fileTime(number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2));
}

}  // namespace

std::optional<FtpFindData> FtpListingParser::parseMlsdLine(const std::string& line) {
    const auto blank = line.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    FtpFindData data;
    data.name = line.substr(blank + 1);
    std::string type;
    for (const auto& fact : split(line.substr(0, blank), ";")) {
        const auto eq = fact.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = lowerCase(fact.substr(0, eq));
        const std::string value = fact.substr(eq + 1);
        if (key == "type") type = lowerCase(value);
        else if (key == "size" && allDigits(value)) data.size = std::strtoull(value.c_str(), nullptr, 10);
        else if (key == "modify") data.lastWriteTime = mlsdTime(value);
        else if (key == "create") data.creationTime = mlsdTime(value);
    }
    // The folder itself and its parent are listed as "cdir" and "pdir".
    if (type == "cdir" || type == "pdir" || type.empty()) return std::nullopt;
    data.attributes = type == "dir" ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (!data.creationTime) data.creationTime = data.lastWriteTime;
    data.lastAccessTime = data.lastWriteTime;
    return data;
}

std::optional<FtpFindData> FtpListingParser::parseListLine(const std::string& line, std::time_t now) {
    if (auto unix = parseUnix(line, now)) return unix;
    return parseDos(line);
}

bool FtpListingParser::usableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::vector<FtpFindData> FtpListingParser::parse(const std::string& body, bool mlsd, std::time_t now,
                                                 NameEncoding encoding) {
    std::vector<FtpFindData> entries;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto entry = mlsd ? parseMlsdLine(line) : parseListLine(line, now);
        if (!entry) continue;
        entry->wireName = entry->name;
        entry->name = decodeName(entry->wireName, encoding);
        if (usableName(entry->name)) entries.push_back(std::move(*entry));
    }
    return entries;
}

bool FtpListingParser::matches(const std::string& pattern, const std::string& name) {
    return wildcardMatch(pattern, name);
}

}  // namespace platform::ftp
