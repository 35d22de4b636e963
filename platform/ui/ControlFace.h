#pragma once
// What a control shows of itself in a container: its face, a widget that the control owns.
// A container asks for it with Dispatch::queryInterface(kControlFace), reparents the
// widget into its own window while it hosts the control and gives it back (parent
// nullptr) before it releases the control. The face's size when asked is the control's
// extent; a container may resize it to the place the page gives it.
class QWidget;

namespace platform::ui {

inline constexpr const char* kControlFace = "{6F3C2A1E-8B4D-4E2F-9A61-0C5D7E3B9F12}";

class ControlFace {
public:
    virtual ~ControlFace() = default;
    virtual QWidget* face() = 0;
};

}  // namespace platform::ui
