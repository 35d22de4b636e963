#pragma once
// The shell's special folders (WScript.Shell's SpecialFolders) inside the emulated
// drive C:, laid out as a current Windows installation lays them out for the user
// named by USERNAME, else USER, else "User".
#include <string>
#include <vector>

namespace platform {

// Windows path of the special folder, without a trailing backslash; "" for a name the
// shell does not know ("Desktop", "Programs", "StartMenu", "Startup", "AllUsersDesktop",
// ... matched without regard to case).
std::string specialFolder(const std::string& name);
// The names specialFolder knows, in the shell's order.
const std::vector<std::string>& specialFolderNames();

}  // namespace platform
