#include "Twips.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace platform::ui {

namespace {
const char* const kTwipsProperty = "vellumoTwips";

QRect toPixels(const QRect& twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}
}  // namespace

int twipsToPixels(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }
int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    const QRect twips(left, top, std::max(0, width), std::max(0, height));
    control->setProperty(kTwipsProperty, twips);
    control->setGeometry(toPixels(twips));
}

QRect twipsGeometry(const QWidget* control) {
    const QVariant stored = control->property(kTwipsProperty);
    // The stored twips hold only while nobody moved the control by pixels since.
    if (stored.isValid() && toPixels(stored.toRect()) == control->geometry()) return stored.toRect();
    const QRect px = control->geometry();
    return {pixelsToTwips(px.x()), pixelsToTwips(px.y()), pixelsToTwips(px.width()), pixelsToTwips(px.height())};
}

void setLeftTwips(QWidget* c, int left) {
    QRect t = twipsGeometry(c);
    placeTwips(c, left, t.y(), t.width(), t.height());
}
void setTopTwips(QWidget* c, int top) {
    QRect t = twipsGeometry(c);
    placeTwips(c, t.x(), top, t.width(), t.height());
}
void setWidthTwips(QWidget* c, int width) {
    QRect t = twipsGeometry(c);
    placeTwips(c, t.x(), t.y(), width, t.height());
}
void setHeightTwips(QWidget* c, int height) {
    QRect t = twipsGeometry(c);
    placeTwips(c, t.x(), t.y(), t.width(), height);
}

QColor vbColor(unsigned value) {
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
            case 0x05: return palette.color(QPalette::Base);        // window background
            case 0x08: return palette.color(QPalette::Text);        // window text
            case 0x0D: return palette.color(QPalette::Highlight);   // highlight
            case 0x12: return palette.color(QPalette::ButtonText);  // button text
            default: return palette.color(QPalette::Button);        // button face and the rest
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void setBackColor(QWidget* control, unsigned value) {
    QPalette palette = control->palette();
    const QColor colour = vbColor(value);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void setForeColor(QWidget* control, unsigned value) {
    QPalette palette = control->palette();
    const QColor colour = vbColor(value);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

}  // namespace platform::ui
