#pragma once
#include <QLabel>
#include <QPixmap>

namespace controlcommon {

// The padlock a window shows while its connection is secure: a 240 x 240 twips picture at
// left, top, hidden until the window shows it.
QLabel* lockLabel(QWidget* parent, const char* name, const QPixmap& lock, int left, int top);

}  // namespace controlcommon
