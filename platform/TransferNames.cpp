#include "TransferNames.h"

#include "FileSystemObject.h"

#include <cctype>

namespace platform {

std::string transferTemporaryName() { return "~" + FileSystemObject::GetTempName(); }

bool isTransferTemporaryName(const std::string& name) {
    // "~rad" + 5 hexadecimal digits + ".tmp"
    if (name.size() != 13 || name.compare(0, 4, "~rad") != 0 || name.compare(9, 4, ".tmp") != 0) return false;
    for (std::size_t i = 4; i < 9; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace platform
