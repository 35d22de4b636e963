#include "Pictures.h"

#include "PaintedPicture.h"

namespace archivectl {

QPixmap lockPicture() {
    return controlcommon::paintedPicture(16, 16, [&](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(4, 6), QPointF(4, 8));
        p.drawLine(QPointF(12, 6), QPointF(12, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(212, 160, 23));
        p.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
        p.setBrush(QColor(60, 40, 0));
        p.drawEllipse(QRectF(7, 9, 2, 2));
        p.drawRect(QRectF(7.5, 10, 1, 3));
    });
}

QPixmap functionMenuPicture() {
    return controlcommon::paintedPicture(24, 24, [&](QPainter& p) {
        p.setPen(QPen(QColor(40, 60, 110), 1));
        p.setBrush(QColor(120, 160, 220));
        p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
        p.setPen(QPen(Qt::white, 2));
        for (int y : {7, 12, 17}) p.drawLine(6, y, 18, y);
    });
}

QPixmap buttonPicture(ControlButton button) {
    return controlcommon::paintedPicture(64, 36, [&](QPainter& p) {
        QColor colour;
        QString word;
        switch (button) {
        case ControlButton::Update: colour = QColor(46, 125, 50); word = "Update"; break;
        case ControlButton::Generate: colour = QColor(21, 101, 192); word = "Pages"; break;
        case ControlButton::Create: colour = QColor(198, 40, 40); word = "Create"; break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1, 1, 62, 34), 5, 5);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.drawText(QRect(0, 0, 64, 36), Qt::AlignCenter, word);
    });
}

}  // namespace archivectl
