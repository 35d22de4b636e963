#pragma once
#include "ControlModuleState.h"

namespace controlcommon {

// Sets windowsFolder and windowsDrive, and browserPath to where Internet Explorer stands on
// that drive (a library looks further when it is not there).
void setWindowsFolders(ControlModuleState& state);

}  // namespace controlcommon
