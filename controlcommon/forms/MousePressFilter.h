#pragma once
#include <QWidget>

#include <functional>

namespace controlcommon {

// Hands each mouse button pressed on the widget to the handler, in place of the press
// itself (a picture that opens a menu). The handler runs guarded: nothing it throws
// reaches Qt's event code.
void onMousePress(QWidget* widget, std::function<void(Qt::MouseButton)> handler);

}  // namespace controlcommon
