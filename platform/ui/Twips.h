#pragma once
// Design units of the forms: places and sizes in twips, laid out at 15 twips per pixel,
// and colours written as the system writes them (&H00BBGGRR&).
#include <QColor>
#include <QRect>

class QWidget;

namespace platform::ui {

inline constexpr int kTwipsPerPixel = 15;

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// Places a control at left, top, width, height in twips. The twips are kept with the
// control, so reading them back gives the designed numbers, not a rounded pixel value.
void placeTwips(QWidget* control, int left, int top, int width, int height);
// The control's place in twips (x = Left, y = Top, width = Width, height = Height).
QRect twipsGeometry(const QWidget* control);
void setLeftTwips(QWidget* control, int left);
void setTopTwips(QWidget* control, int top);
void setWidthTwips(QWidget* control, int width);
void setHeightTwips(QWidget* control, int height);
inline int leftTwips(const QWidget* c) { return twipsGeometry(c).x(); }
inline int topTwips(const QWidget* c) { return twipsGeometry(c).y(); }
inline int widthTwips(const QWidget* c) { return twipsGeometry(c).width(); }
inline int heightTwips(const QWidget* c) { return twipsGeometry(c).height(); }

// A colour value &H00BBGGRR& (red in the low byte). System colours (&H80000000& and up)
// give the matching colour of the application's palette.
QColor vbColor(unsigned value);
void setBackColor(QWidget* control, unsigned value);
void setForeColor(QWidget* control, unsigned value);

}  // namespace platform::ui
