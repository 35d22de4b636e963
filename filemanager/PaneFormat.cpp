#include "PaneFormat.h"

#include "RuntimeError.h"
#include "Strings.h"

#include <cmath>
#include <cstdio>

namespace filemanager {

namespace {

// Days from 1899-12-30 (date value 0) to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

std::string formatTm(const std::tm& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

}  // namespace

std::string padSize(const std::string& text) {
    if (text.size() >= kSizeColumnWidth) return text;
    return std::string(kSizeColumnWidth - text.size(), ' ') + text;
}

std::string FormatFileSize(double bytes) { return platform::formatGrouped(static_cast<std::int64_t>(std::llround(bytes))); }

double SizeFromText(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != ',') digits += c;
    return platform::val(digits);
}

std::string FormatPaneDate(ftpclient::DateValue date) {
    // The date value is a local time already: work it out as calendar arithmetic in UTC.
    const double seconds = std::round((date - kUnixEpochDays) * 86400.0);
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm t{};
    gmtime_r(&time, &t);
    return formatTm(t);
}

std::string FormatPaneDate(std::time_t time) {
    std::tm t{};
    localtime_r(&time, &t);
    return formatTm(t);
}

std::string DefaultDateText(std::time_t time) {
    std::tm t{};
    localtime_r(&time, &t);
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, hour12,
                  t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
    return text;
}

long roundHalfEven(double value) { return std::lrint(value); }

double roundHalfEven2(double value) { return std::nearbyint(value * 100.0) / 100.0; }

std::string MegText(double bytes) {
    const double meg = roundHalfEven2(bytes / 1000000.0);
    // "0.0#": one decimal always, the second only when it is not 0.
    std::string text = platform::formatFixed(meg, 2);
    if (text.size() > 1 && text.back() == '0') text.pop_back();
    return text + " meg";
}

double MegValue(const std::string& megText) {
    if (megText.size() < 3) throw platform::RuntimeError::typeMismatch();
    const std::string number = platform::trim(megText.substr(0, megText.size() - 3));
    if (number.empty()) throw platform::RuntimeError::typeMismatch();
    return SizeFromText(number);
}

PanePath SplitPanePath(const std::string& path, bool noBackslashGivesName) {
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return {"", noBackslashGivesName ? path : ""};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string collapseSlashes(const std::string& text) { return platform::replaceAll(text, "//", "/"); }

std::string anchorToStartFolder(const std::string& folder, const std::string& startFolder) {
    if (folder.compare(0, startFolder.size(), startFolder) == 0) return folder;
    return collapseSlashes(startFolder + "/" + folder);
}

std::string joinRemoteBase(const std::string& remoteBase, const std::string& rdirText) {
    return remoteBase.empty() ? rdirText : remoteBase + "/" + rdirText;
}

std::string RemoteListingFolder(const std::string& remoteBase, const std::string& rdirText,
                                const std::string& startFolder) {
    std::string folder = platform::trim(joinRemoteBase(remoteBase, rdirText));
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder = collapseSlashes(collapseSlashes(folder));
    folder = anchorToStartFolder(folder, startFolder);
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string TransferFolder(const std::string& remoteBase, const std::string& rdirText,
                           const std::string& startFolder) {
    const std::string folder = platform::trim(joinRemoteBase(remoteBase, rdirText));
    return platform::trim(anchorToStartFolder(folder, startFolder));
}

std::string ServerLabelText(const std::string& rdirText) { return platform::replaceAll("//" + rdirText, "///", "//"); }

std::string RemoteWorkText(const std::string& rdirText, const std::string& name) {
    const bool endsWithSlash = !rdirText.empty() && rdirText.back() == '/';
    return rdirText + (endsWithSlash ? "" : "/") + name;
}

}  // namespace filemanager
