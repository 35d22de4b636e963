#pragma once
// Files the setup tests place in their environment root, by Windows path.
#include "FileSystemObject.h"
#include "PathMapper.h"
#include "TestFiles.h"

#include <sys/stat.h>

#include <string>

namespace setuptest {

inline std::string host(const std::string& windowsPath) { return platform::hostPath(windowsPath); }

inline void makeFile(const std::string& windowsPath, const std::string& bytes = "x") {
    testsupport::writeFile(host(windowsPath), bytes);
}

inline bool exists(const std::string& windowsPath) {
    return platform::FileSystemObject::FileExists(windowsPath) || platform::FileSystemObject::FolderExists(windowsPath);
}

// A small program: a shell script that the process layer starts by its "#!" line.
inline void makeProgram(const std::string& windowsPath, const std::string& body) {
    makeFile(windowsPath, "#!/bin/sh\n" + body + "\n");
    ::chmod(host(windowsPath).c_str(), 0755);
}

// Writes a version sidecar beside a file, as the set-up script does.
inline void makeVersionedFile(const std::string& windowsPath, const std::string& version) {
    makeFile(windowsPath);
    testsupport::writeFile(host(windowsPath) + ".version", version + "\n");
}

}  // namespace setuptest
