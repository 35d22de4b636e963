/*
 * Derives drive and browser path from the Windows folder, so the order matters: "C:\Windows\"
 * gives "C", then "C:\program files\...".
 */
#include "WindowsFolders.h"
#include "TrailingBackslash.h"

#include "Environment.h"

namespace controlcommon {

void setWindowsFolders(ControlModuleState& state) {
    state.windowsFolder = withTrailingBackslash(platform::windowsFolder());
    state.windowsDrive = state.windowsFolder.substr(0, 1);
    state.browserPath = state.windowsDrive + ":\\program files\\internet explorer\\iexplore.exe";
}

}  // namespace controlcommon
