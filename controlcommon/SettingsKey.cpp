/*
 * Looks the key up through the scrambler on each call and keeps no copy.
 */
#include "SettingsKey.h"
#include "Scrambler.h"

#include "CS.h"

namespace controlcommon {

std::string settingsKeyOf(ControlModuleState& state) {
    return scramblerOf(state).GetHiddenValue(ftpclient::kSettingsKeyCode, "", "");
}

}  // namespace controlcommon
