#include "SystemFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace platform::ui {

namespace {

// Faces close to the system font's widths, narrowest fit first; the first one installed wins.
const char* const kFamilies[] = {"Liberation Sans", "Arimo", "DejaVu Sans Condensed", "DejaVu Sans"};
// The line height of the system font, in pixels.
constexpr int kLineHeight = 13;
// A text a list or a label must hold, and the width the system font gives it.
const char* const kSample = "Date Last Modified";
constexpr int kSampleWidth = 96;

QFont chooseFont() {
    const QStringList installed = QFontDatabase::families();
    QString family = QApplication::font().family();
    for (const char* candidate : kFamilies)
        if (installed.contains(QString::fromLatin1(candidate))) {
            family = QString::fromLatin1(candidate);
            break;
        }
    // The largest size whose lines and widths stay within those of the system font.
    for (int pixels = 12; pixels > 8; --pixels) {
        QFont font(family);
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.height() <= kLineHeight + 1 && metrics.horizontalAdvance(kSample) <= kSampleWidth) return font;
    }
    QFont font(family);
    font.setPixelSize(9);
    return font;
}

}  // namespace

QFont systemFont() {
    static const QFont font = chooseFont();
    return font;
}

void applySystemFont() { QApplication::setFont(systemFont()); }

}  // namespace platform::ui
