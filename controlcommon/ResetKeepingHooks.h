#pragma once
#include <utility>

namespace controlcommon {

// Clears a module state back to its load-time values. Its hooks stay: the library installs
// them at start-up, they are no load-time values.
template <class State>
void resetKeepingHooks(State& state) {
    auto hooks = std::move(state.hooks);
    state = State{};
    state.hooks = std::move(hooks);
}

}  // namespace controlcommon
