#pragma once
// The commands the library carries out on its session. Internal to platform_sftp.
#include "CommandText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sftp::detail {

struct CommandReply {
    bool ok = false;
    std::string text;      // UTF-8
    bool listing = false;  // cut at a whole line when it does not fit
};

CommandReply runCommand(const ParsedCommand& command, std::size_t replySize);

// One line of a listing reply, CR LF included.
std::string listingLine(const std::string& name, std::uint64_t size, std::uint32_t seconds, bool folder);
// Writes a listing into the caller's buffer in Windows-1252, cut after the last whole line
// that fits; a line that does not come out of the conversion as one line of four fields is
// left out.
void putListing(const std::string& utf8, char* buffer, std::size_t size);
// The listing filter: platform::wildcardMatch, as on the plain road.
bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace sftp::detail
