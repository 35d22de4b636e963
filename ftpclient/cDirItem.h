#pragma once
// One entry of a remote folder listing: attribute flags, three times, size and name.
#include <cstdint>
#include <string>

namespace ftpclient {

// A date value: days since 1899-12-30, the fraction the time of day.
using DateValue = double;

class cDirItem {
public:
    bool ReadOnly = false;    // 0x1
    bool Hidden = false;      // 0x2
    bool System = false;      // 0x4
    bool Directory = false;   // 0x10
    bool Archive = false;     // 0x20
    bool Normal = false;      // 0x80
    bool Temporary = false;   // 0x100
    bool Compressed = false;  // 0x800
    bool Offline = false;     // 0x1000
    DateValue CreationTime = 0;
    DateValue LastAccessTime = 0;
    DateValue LastWriteTime = 0;
    std::int32_t FileSize = 0;
    std::string Filename;
    // The name's bytes on the server where they are not the UTF-8 of Filename (a plain
    // server without UTF-8, or a legacy name on a UTF-8 one); empty otherwise.
    std::string ServerBytes;
};

}  // namespace ftpclient
