#include "ScreenPointer.h"

#include <utility>

namespace filemanager {

namespace {

std::function<void(bool)>& pointerHook() {
    static std::function<void(bool)> hook;
    return hook;
}

}  // namespace

void showHourglass(bool busy) {
    if (pointerHook()) pointerHook()(busy);
}

void setScreenPointerHook(std::function<void(bool busy)> hook) { pointerHook() = std::move(hook); }

}  // namespace filemanager
