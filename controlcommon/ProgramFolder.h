#pragma once
#include "ControlModuleState.h"

namespace controlcommon {

// The App Paths entry of the main program, whose folder is the program folder.
inline constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe";

// Sets programFolder and programDrive from the App Paths entry. Without one, the current
// folder stands in, on the Windows drive (setWindowsFolders first).
void setProgramFolder(ControlModuleState& state);

}  // namespace controlcommon
