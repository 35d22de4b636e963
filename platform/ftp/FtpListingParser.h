#pragma once
// Reads the lines of a folder listing (MLSD facts, the Unix "ls -l" form and the DOS form)
// into find records, and matches names against a wildcard filter.
#include "FtpFindData.h"
#include "WireNames.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace platform::ftp {

class FtpListingParser {
public:
    // One MLSD line ("type=file;size=600;modify=20240101120000; name").
    static std::optional<FtpFindData> parseMlsdLine(const std::string& line);
    // One LIST line in the Unix or the DOS form; now decides the year of recent Unix dates.
    static std::optional<FtpFindData> parseListLine(const std::string& line, std::time_t now);
    // All entries of a listing body (lines in the server's code page); entries that can
    // never be a file of the folder (".", "..", names with "/" or NUL) are left out. A "\"
    // is a legal character of a Unix name: such entries stay (see localNameAllowed).
    // Names are read in the road's encoding; each entry keeps its bytes in wireName.
    static std::vector<FtpFindData> parse(const std::string& body, bool mlsd, std::time_t now,
                                          NameEncoding encoding = NameEncoding::Windows1252);
    // The wildcard match of a find filter (wildcardMatch, shared with the secure road).
    static bool matches(const std::string& pattern, const std::string& name);
    // Whether a listed name can stand for a file of the folder.
    static bool usableName(const std::string& name);
};

}  // namespace platform::ftp
