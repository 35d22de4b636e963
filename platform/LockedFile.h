#pragma once
// Whole-file reads and atomic, inter-process serialised rewrites of small text files
// (profile files, the registry file): the main program and a browser window may
// write the same file at the same time.
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The file's bytes, read under a shared lock; nothing when it does not exist.
std::optional<std::string> readLockedFile(const std::string& hostPath);

// Under an exclusive lock, hands the current bytes (nothing when the file is missing) to
// change, and writes what it gives back through a temporary file renamed over the file.
// change giving nothing leaves the file as it is. A new file gets the given permissions.
// False when the file could not be written.
bool updateLockedFile(const std::string& hostPath,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change,
                      unsigned newFileMode = 0644);

}  // namespace platform
