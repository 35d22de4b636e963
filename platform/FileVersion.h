#pragma once
// File version resources. The system's files are Linux files here and carry no version
// resource, so a file's version lives in a sidecar text file beside it: the file's name
// with ".version" added ("mshtml.dll.version"), holding one dotted version "6.0.2900.2180".
// The set-up script or a test writes the sidecar; a file without one has no version
// information, as a Windows file without a version resource.
#include <cstdint>
#include <string>

namespace platform {

// The fixed part of a version resource, in the standard layout's order.
struct FixedFileInfo {
    std::uint32_t dwSignature = 0;
    std::uint32_t dwStrucVersion = 0;
    std::uint32_t dwFileVersionMS = 0;  // major << 16 | minor
    std::uint32_t dwFileVersionLS = 0;  // build << 16 | revision
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};

// Fills info from the version of the file (a Windows path) and returns true; false, with
// info untouched, when the file or its version is missing or not four numbers of 0 to 65535.
bool readFileVersion(const std::string& path, FixedFileInfo& info);
// Host path of the sidecar that holds a file's version.
std::string fileVersionSidecar(const std::string& path);

}  // namespace platform
