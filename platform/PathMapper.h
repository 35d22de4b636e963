#pragma once
// Turns the Windows paths the program builds into host paths and back.
// Drive C: is drive_c under the environment root, Z: is the host's "/".
// Each existing path component is matched without regard to case, as on Windows.
#include <string>

namespace platform {

// Host path for a Windows path ("C:\Windows\Vellumo.ini"). A path without a drive
// is taken on drive C:. A host path (beginning with "/") is returned as it is. A path
// holding a NUL character is refused: "", which names no file.
std::string hostPath(const std::string& windowsPath);
// Tells the mapper that this process has just made the file or folder at a host path, so
// that looking up names beside it needs no new reading of its folder.
void rememberHostName(const std::string& hostPath);
// Windows path for a host path: under drive_c it gets "C:\", elsewhere "Z:\".
std::string windowsPath(const std::string& hostPath);
// Host folder that stands for a drive letter ("C" or "c:"), or "" for an unknown drive.
std::string driveRoot(const std::string& drive);
// Letters of the mapped drives, in order ("C", "Z").
std::string mappedDrives();

}  // namespace platform
