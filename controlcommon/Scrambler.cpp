/*
 * Creates the state's CS object on first use; later calls share it until the state releases it.
 */
#include "Scrambler.h"
#include "CS.h"

namespace controlcommon {

ftpclient::CS& scramblerOf(ControlModuleState& state) {
    if (!state.csObject) state.csObject = std::make_shared<ftpclient::CS>();
    return *state.csObject;
}

}  // namespace controlcommon
