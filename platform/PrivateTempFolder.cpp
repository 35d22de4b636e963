#include "PrivateTempFolder.h"

#include "Environment.h"
#include "PathMapper.h"
#include "RuntimeError.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

PrivateTempFolder::PrivateTempFolder() {
    std::error_code ec;
    const fs::path parent = platform::hostPath(platform::tempFolder());
    fs::create_directories(parent, ec);
    // mkdtemp makes the folder with mode 0700 in one step, under a name nobody could take first.
    std::string pattern = (parent / "vlpXXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw platform::RuntimeError(75, "Path/File access error");
    hostPath_ = pattern;
    windowsPath_ = platform::windowsPath(hostPath_);
    if (windowsPath_.empty() || windowsPath_.back() != '\\') windowsPath_ += '\\';
}

PrivateTempFolder::~PrivateTempFolder() {
    std::error_code ec;
    fs::remove_all(hostPath_, ec);
}

}  // namespace platform
