#pragma once
// The boundary between the message loop and the code of forms and controls: a run-time
// error that no handler trapped stops at the slot, timer or event handler it escaped from
// and is shown in the run-time error box ("Run-time error '91':" and its description), as
// the Basic run time shows it; the form stays, and no exception crosses Qt's event code.
// Every form, control and program hooks its handlers up through guard() or guarded().
#include <concepts>
#include <exception>
#include <utility>

namespace platform::ui {

// The run-time error box for an error that reached a handler's boundary.
void showRuntimeErrorBox(const std::exception& error);
// The same for something thrown that is no std::exception.
void showUnknownRuntimeErrorBox();

// Runs the handler; a run-time error it raises is shown in the box and goes no further.
template <typename F>
void guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& error) {
        showRuntimeErrorBox(error);
    } catch (...) {
        showUnknownRuntimeErrorBox();
    }
}

// A handler for connect() and the controls' callbacks that runs the given one guarded. It
// takes exactly the arguments the given handler takes, so connect() passes it as many.
template <typename F>
auto guard(F handler) {
    return [handler = std::move(handler)](auto&&... args) mutable noexcept
               requires std::invocable<F&, decltype(args)...>
    {
        guarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace platform::ui
