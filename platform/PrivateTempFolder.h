#pragma once
// A temporary folder of our own for page copies on their way to the server: made fresh under
// the system's temporary folder, readable and writable by its owner only, and removed with
// everything in it when the object goes.
#include <string>

namespace platform {

class PrivateTempFolder {
public:
    // Throws platform::RuntimeError 75 when the folder cannot be made.
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // Windows path of the folder, with a trailing backslash.
    const std::string& path() const { return windowsPath_; }
    // Windows path of a file inside the folder.
    std::string file(const std::string& name) const { return windowsPath_ + name; }

private:
    std::string hostPath_;
    std::string windowsPath_;
};

}  // namespace platform
