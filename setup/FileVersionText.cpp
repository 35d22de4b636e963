#include "FileVersionText.h"

#include "Strings.h"

#include <cmath>
#include <cstdio>

namespace setup {

bool GetFileVersion(const std::string& path, platform::FixedFileInfo& info) {
    return platform::readFileVersion(path, info);
}

std::string fileVersionText(const std::string& path) {
    platform::FixedFileInfo info;
    GetFileVersion(path, info);
    return std::to_string(info.dwFileVersionMS >> 16) + "." + std::to_string(info.dwFileVersionMS & 0xFFFF) + "." +
           std::to_string(info.dwFileVersionLS >> 16) + "." + std::to_string(info.dwFileVersionLS & 0xFFFF);
}

namespace {

// Format(text, "0000"): the number rounded, at least four digits.
std::string fourDigits(const std::string& text) {
    const double number = std::round(platform::val(text));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04.0f", number);
    return digits;
}

// Splits off the part before the first "." (or, without one, the first blank).
std::string takePart(std::string& rest) {
    std::size_t p = rest.find('.');
    if (p == std::string::npos) p = rest.find(' ');
    if (p == std::string::npos) {
        std::string part = rest;
        rest.clear();
        return part;
    }
    std::string part = rest.substr(0, p);
    rest = rest.substr(p + 1);
    return part;
}

}  // namespace

std::string FormatVersion(const std::string& version) {
    std::string rest = version;
    std::string result;
    for (int i = 0; i < 3; ++i) result += fourDigits(takePart(rest));
    result += fourDigits(rest);
    if (result.size() < 16) result.append(16 - result.size(), '0');
    return result;
}

}  // namespace setup
