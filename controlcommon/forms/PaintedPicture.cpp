/*
 * Prepares a pixmap and lends a painter on it to the callback.
 */
#include "PaintedPicture.h"

namespace controlcommon {

QPixmap paintedPicture(int width, int height, const std::function<void(QPainter&)>& paint, Edges edges) {
    QPixmap picture(width, height);
    // A new QPixmap has undefined content, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (edges == Edges::Smooth) painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}

}  // namespace controlcommon
