#pragma once
// The boundary between Qt's event delivery and a handler of the library: a run-time error
// that a handler let through ends that handler here instead of unwinding through Qt.
#include <exception>
#include <utility>

namespace filemanager {

template <class Handler>
void guardedSlot(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

}  // namespace filemanager
