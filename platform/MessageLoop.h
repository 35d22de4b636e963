#pragma once
// Giving the message loop a turn from engine code that runs on the user interface thread.
// The window layer installs the real turn; without one a turn does nothing.
#include <functional>

namespace platform {

void doEvents();
void setMessageLoopTurn(std::function<void()> turn);

}  // namespace platform
