// A plain-FTP listing body from a server, in the LIST or the MLSD form (first byte odd).
// Every entry must be a name that the line itself holds, never empty, ".", ".." or a path.
#include "FtpListingParser.h"
#include "FuzzSupport.h"

using fuzzsupport::check;
using platform::ftp::FtpListingParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool mlsd = data[0] & 1;
    const std::string body = fuzzsupport::text(data + 1, size - 1);
    constexpr std::time_t kNow = 1718452800;  // 2024-06-15 12:00 UTC
    for (const auto& entry : FtpListingParser::parse(body, mlsd, kNow)) {
        check(!entry.name.empty() && entry.name != "." && entry.name != "..", "no empty, \".\" or \"..\" entry");
        check(entry.name.find_first_of(std::string("/\0", 2)) == std::string::npos, "no \"/\" or NUL in a name");
        FtpListingParser::matches("*" + entry.name.substr(entry.name.size() / 2), entry.name);
    }
    // One line alone: the name is a piece of the line.
    const std::string line = body.substr(0, body.find_first_of("\r\n"));
    const auto one = mlsd ? FtpListingParser::parseMlsdLine(line) : FtpListingParser::parseListLine(line, kNow);
    if (one) check(line.find(one->name) != std::string::npos, "a name comes from its line");
    return 0;
}
