#include "PanePictures.h"

#include "PaintedPicture.h"

#include <QFont>
#include <QPolygon>

namespace filemanager {

QStringList fileTypeKeys(bool localPane) {
    return {"file", "pdf", "gif", "swf", localPane ? "wav" : "avi", "htm", "txt", "doc", "xls",
            "mdb",  "ppt", "zip", "jar", "bat", "bmp", "cdr", "asf", "xml", "css",
            "exe",  "dll", "asp", "aspx", "php", "pl", "class", "cgi"};
}

QPixmap fileTypePicture(int index, const QString& key) {
    return controlcommon::paintedPicture(16, 16, [&](QPainter& p) {
        // A folded page, its band coloured by the icon's place in the list.
        const QColor band = QColor::fromHsv((index * 47) % 360, 190, 200);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(2, 0), QPoint(10, 0), QPoint(14, 4), QPoint(14, 15), QPoint(2, 15)}));
        p.fillRect(QRect(3, 9, 11, 6), band);
        QFont font = p.font();
        font.setPixelSize(6);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(2, 9, 13, 6), Qt::AlignCenter, key.left(3).toUpper());
    }, controlcommon::Edges::Sharp);
}

QPixmap toolbarPicture(int index) {
    return controlcommon::paintedPicture(16, 16, [&](QPainter& p) {
        p.setPen(QPen(QColor(20, 60, 150), 2));
        switch (index) {
        case 1:  // copy: an arrow
            p.drawLine(8, 2, 8, 13);
            p.drawLine(4, 9, 8, 13);
            p.drawLine(12, 9, 8, 13);
            break;
        case 2:  // rename: a pencil stroke
            p.drawLine(3, 13, 13, 3);
            p.drawLine(3, 13, 6, 13);
            break;
        case 3:  // delete: a cross
            p.setPen(QPen(QColor(190, 20, 20), 2));
            p.drawLine(3, 3, 13, 13);
            p.drawLine(13, 3, 3, 13);
            break;
        case 4:  // check all: a tick
            p.setPen(QPen(QColor(20, 130, 40), 2));
            p.drawLine(3, 8, 7, 12);
            p.drawLine(7, 12, 13, 3);
            break;
        case 5:  // exit: a door
            p.drawRect(4, 2, 8, 12);
            p.drawPoint(10, 8);
            break;
        case 6:  // view: an eye
            p.drawEllipse(2, 5, 12, 6);
            p.drawEllipse(7, 7, 2, 2);
            break;
        default:  // about: an "i"
            p.drawEllipse(2, 2, 12, 12);
            p.drawLine(8, 7, 8, 11);
            p.drawPoint(8, 5);
            break;
        }
    });
}

QPixmap panelockPicture() {
    return controlcommon::paintedPicture(16, 16, [&](QPainter& p) {
        p.setPen(QPen(QColor(120, 100, 20), 2));
        p.drawArc(QRect(4, 1, 8, 9), 0, 180 * 16);
        p.fillRect(QRect(3, 7, 10, 8), QColor(220, 180, 40));
    });
}

}  // namespace filemanager
