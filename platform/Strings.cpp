#include "Strings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {

// Folds one code point: ASCII and the Latin-1 letters of U+00C0..U+00DE (not U+00D7).
char32_t foldLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}
char32_t foldUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

// Changes letters of a UTF-8 text; only two-byte Latin-1 letters and ASCII change.
template <typename Fold>
std::string mapCase(const std::string& text, Fold fold) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(fold(b));
        } else if (b == 0xC3 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            const char32_t cp = 0xC0 | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            const char32_t mapped = fold(cp);
            out += static_cast<char>(0xC0 | (mapped >> 6));
            out += static_cast<char>(0x80 | (mapped & 0x3F));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The digits of a "&H" or "&O" number as Val reads them: up to four hex (six octal) digits
// make a 16-bit Integer, more make a 32-bit Long, both signed, so "&HFFFF" is -1 and
// "&HFFFFFFFF" too. Where Basic would stop with an overflow (more than 32 bits) the value
// wraps to its low 32 bits, as the other conversions of the settings readers do.
double radixValue(const std::string& text, std::size_t i, unsigned base) {
    std::uint32_t low = 0;  // unsigned: the wrap is defined
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const auto c = static_cast<unsigned char>(text[i]);
        const unsigned d = std::isdigit(c) ? c - '0' : std::isxdigit(c) ? std::toupper(c) - 'A' + 10 : 99;
        if (d >= base) break;
        low = low * base + d;
    }
    const std::size_t integerDigits = base == 16 ? 4 : 6;
    if (digits <= integerDigits && low <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(low));
    return static_cast<std::int32_t>(low);
}

}  // namespace

std::string lowerCase(const std::string& text) { return mapCase(text, foldLower); }
std::string upperCase(const std::string& text) { return mapCase(text, foldUpper); }

int compareNoCase(const std::string& a, const std::string& b) {
    return lowerCase(a).compare(lowerCase(b));
}
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}
bool hasLineBreakOrNul(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string trimLeft(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}
std::string trimRight(const std::string& text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}
std::string trim(const std::string& text) { return trimLeft(trimRight(text)); }

std::string cutAtNul(const std::string& text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

std::size_t inStr(std::size_t start, const std::string& text, const std::string& what, bool noCase) {
    if (start < 1) start = 1;
    if (start > text.size() + 1) return 0;
    const std::string hay = noCase ? lowerCase(text) : text;
    const std::string needle = noCase ? lowerCase(what) : what;
    const auto pos = hay.find(needle, start - 1);
    return pos == std::string::npos ? 0 : pos + 1;
}

std::string replaceAll(const std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    std::string out;
    std::size_t from = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, from)) {
        out.append(text, from, pos - from);
        out += with;
        from = pos + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    if (separator.empty()) return {text};
    std::size_t from = 0;
    for (auto pos = text.find(separator); pos != std::string::npos; pos = text.find(separator, from)) {
        parts.push_back(text.substr(from, pos - from));
        from = pos + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

double val(const std::string& text) {
    std::string digits;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    };
    skipBlanks();
    if (i + 1 < text.size() && text[i] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        if (kind == 'H' || kind == 'O') return radixValue(text, i + 2, kind == 'H' ? 16 : 8);
    }
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
    bool point = false, exponent = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            digits += c;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && !exponent && !digits.empty()) {
            exponent = true;
            digits += 'e';
            if (i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+')) digits += text[++i];
        } else {
            break;
        }
    }
    if (!digits.empty() && (digits.back() == 'e' || digits.back() == '-' || digits.back() == '+')) {
        while (!digits.empty() && !std::isdigit(static_cast<unsigned char>(digits.back())) && digits.back() != '.')
            digits.pop_back();
    }
    if (digits.empty() || digits == "-" || digits == "+" || digits == ".") return 0.0;
    try {
        return std::stod(digits);
    } catch (...) {
        return 0.0;
    }
}

std::int64_t valInt(const std::string& text) {
    const double v = std::trunc(val(text));
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::string str(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

namespace {
std::string groupDigits(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        if ((n - i - 1) % 3 == 0 && i + 1 < n) out += ',';
    }
    return out;
}
}  // namespace

std::string formatGrouped(std::int64_t value) {
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return (negative ? "-" : "") + groupDigits(std::to_string(magnitude));
}

std::string formatFixed(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, std::fabs(value));
    std::string text = buffer;
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point);
    const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
    return (negative ? "-" : "") + groupDigits(whole) + fraction;
}

}  // namespace platform
