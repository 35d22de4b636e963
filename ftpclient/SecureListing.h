#pragma once
// Reading the secure-FTP library's listing reply into a directory list, and the time
// conversions of its listing times. A date value counts days from 1899-12-30 00:00.
#include "Strings.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace ftpclient {

// Seconds since 1970-01-01 00:00 UTC to a local date value, with the time zone's base bias
// (daylight saving not applied).
double ToLocalTime(std::int32_t seconds);
// A local date value to seconds since 1970-01-01 00:00 UTC; the reverse of ToLocalTime.
std::int64_t FromLocalTime(double date);
// Blanks in front of a text shorter than 15 characters, so that it is 15 long; the text
// passed in is changed too.
std::string BlankPad(std::string& text);

namespace listing {

// A whole number read as a 32-bit conversion does: blanks around it, a decimal number
// rounded half to even; nothing when the text is not a number or does not fit.
std::optional<std::int32_t> toLong(const std::string& text);
// A number rounded half to even into 32 bits; nothing when it does not fit.
std::optional<std::int32_t> roundToLong(double value);

}  // namespace listing

// Fills the list from a listing reply: lines "name|size|seconds|type" ended by CR LF, the
// text ending at its first NUL. "." and ".." are skipped; the first line that cannot be
// read (an empty line, a line without a fourth field, a time that is not a 32-bit number,
// a size beyond 32 bits) ends the parse quietly, keeping what was read. The list needs
// Clear() and Add(attributes, creation, lastAccess, lastWrite, size, name). Always false.
template <class DirList>
bool ParseListing(const std::string& reply, DirList& list) {
    constexpr std::int32_t kFolder = 16, kNormalFile = 128;
    list.Clear();
    const std::string text = platform::cutAtNul(reply);
    for (const std::string& line : platform::split(text, "\r\n")) {
        const auto fields = platform::split(line, "|");
        if (fields[0] == "." || fields[0] == "..") continue;
        if (fields.size() < 4) return false;
        const auto seconds = listing::toLong(fields[2]);
        if (!seconds) return false;
        const double time = ToLocalTime(*seconds);
        const std::int32_t attributes = !fields[3].empty() && fields[3][0] == 'd' ? kFolder : kNormalFile;
        const auto size = listing::roundToLong(platform::val(fields[1]));
        if (!size) return false;
        list.Add(attributes, time, time, time, *size, fields[0]);
    }
    return false;
}

}  // namespace ftpclient
