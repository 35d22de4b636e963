#pragma once
// The buttons that a message box style shows, in order, and the one that is the default.
// Plain C++: the scripted dialogs of the tests use it too.
#include "MessageBox.h"

#include <vector>

namespace platform::ui {

inline std::vector<int> msgBoxButtons(int style) {
    switch (style & 7) {
        case vbOKCancel: return {vbOK, vbCancel};
        case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
        case vbYesNo: return {vbYes, vbNo};
        case vbRetryCancel: return {vbRetry, vbCancel};
        default: return {vbOK};
    }
}

inline int msgBoxDefaultButton(int style) {
    const auto buttons = msgBoxButtons(style);
    const std::size_t index = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return buttons[index < buttons.size() ? index : 0];
}

// The answer when the box is closed without a button: Cancel where there is one, else OK.
inline int msgBoxEscapeAnswer(int style) {
    for (int button : msgBoxButtons(style))
        if (button == vbCancel) return vbCancel;
    const auto buttons = msgBoxButtons(style);
    return buttons.size() == 1 ? buttons[0] : 0;
}

}  // namespace platform::ui
