#include "MessageLoop.h"

namespace platform {

namespace {
std::function<void()>& currentTurn() {
    static std::function<void()> turn;
    return turn;
}
}  // namespace

void doEvents() {
    if (auto& turn = currentTurn()) turn();
}

void setMessageLoopTurn(std::function<void()> turn) { currentTurn() = std::move(turn); }

}  // namespace platform
