#pragma once
#include "ControlModuleState.h"

namespace controlcommon {

// The scrambler of the module state, created when it is missing.
ftpclient::CS& scramblerOf(ControlModuleState& state);

}  // namespace controlcommon
