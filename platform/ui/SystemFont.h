#pragma once
// The font of every window. The forms place their controls in twips for the Windows system
// font (8-point MS Sans Serif at 96 dots per inch: 13-pixel lines, about 5 pixels a
// character), so texts fit only in a font of those metrics; this is the one place that
// chooses it from the fonts installed.
#include <QFont>

namespace platform::ui {

QFont systemFont();
// Makes systemFont the application's default font; call once the QApplication exists.
void applySystemFont();

}  // namespace platform::ui
