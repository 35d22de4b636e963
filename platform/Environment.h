#pragma once
// Where the emulated Windows installation lives on this machine.
#include <string>

namespace platform {

// $VELLUMO_ROOT, or ~/.local/share/vellumo; holds drive_c/, the registry file and private keys.
std::string environmentRoot();
// Windows path of the Windows folder, with its trailing backslash: "C:\Windows\".
std::string windowsFolder();
// Windows path of the system folder: "C:\Windows\System32\".
std::string systemFolder();
// Windows path of the temporary folder, with its trailing backslash.
std::string tempFolder();
// Creates the root's fixed folders (drive C:, Windows, System32, Temp) when missing.
void prepareEnvironment();

}  // namespace platform
