#pragma once
// The screen's mouse pointer as the engine side sets it around long operations. The windows
// side installs the real pointer switch at start-up; until then the calls do nothing.
#include <functional>

namespace filemanager {

// True: the hourglass; false: the normal pointer.
void showHourglass(bool busy);
void setScreenPointerHook(std::function<void(bool busy)> hook);

}  // namespace filemanager
