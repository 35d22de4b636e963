#include "Environment.h"
#include "PathMapper.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace platform {

std::string environmentRoot() {
    if (const char* root = std::getenv("VELLUMO_ROOT"); root && *root) return root;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/vellumo";
}

std::string windowsFolder() { return "C:\\Windows\\"; }
std::string systemFolder() { return "C:\\Windows\\System32\\"; }
std::string tempFolder() { return "C:\\Windows\\Temp\\"; }

void prepareEnvironment() {
    std::error_code ec;
    for (const auto& folder : {windowsFolder(), systemFolder(), tempFolder()})
        fs::create_directories(hostPath(folder), ec);
}

}  // namespace platform
