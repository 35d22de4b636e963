#include "ServerNames.h"

namespace platform {

bool localNameAllowed(const std::string& name) {
    static const std::string kRefused("/\\\0\r\n", 5);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kRefused) == std::string::npos;
}

std::string printableName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    return shown;
}

}  // namespace platform
