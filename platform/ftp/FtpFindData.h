#pragma once
// One entry of a remote folder listing, as FtpFindFirstFile and InternetFindNextFile give it.
#include <cstdint>
#include <string>

namespace platform::ftp {

constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

struct FtpFindData {
    std::uint32_t attributes = 0;
    // File times: 100-nanosecond units since 1601-01-01 UTC; 0 when the server gave none.
    std::uint64_t creationTime = 0;
    std::uint64_t lastAccessTime = 0;
    std::uint64_t lastWriteTime = 0;
    std::uint64_t size = 0;
    std::string name;      // UTF-8
    std::string wireName;  // the bytes the server listed
};

}  // namespace platform::ftp
