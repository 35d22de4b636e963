#pragma once
#include "ControlModuleState.h"

namespace controlcommon {

// Closes the shared connection and releases the shared objects when a control terminates;
// never throws, as it runs from a destructor.
void releaseSharedObjects(ControlModuleState& state) noexcept;

}  // namespace controlcommon
