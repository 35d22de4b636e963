#pragma once
#include "ControlModuleState.h"

namespace controlcommon {

// The settings key from the hidden-value store of the state's scrambler (created when
// missing): the password of the values stored encrypted in Vellumo.ini.
std::string settingsKeyOf(ControlModuleState& state);

}  // namespace controlcommon
