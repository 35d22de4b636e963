#include "frmRem.h"
#include "RuntimeErrorBox.h"
#include "Pictures.h"

#include "Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace archivectl {

QPixmap reminderPicture() {
    QPixmap picture(244, 184);
    picture.fill(QColor(255, 253, 231));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont heading = p.font();
    heading.setBold(true);
    heading.setPixelSize(20);
    p.setFont(heading);
    p.setPen(QColor(150, 30, 30));
    p.drawText(QRect(0, 6, 244, 28), Qt::AlignCenter, "Remember");
    const ControlButton buttons[] = {ControlButton::Update, ControlButton::Generate, ControlButton::Create};
    for (int i = 0; i < 3; ++i) p.drawPixmap(14 + i * 74, 44, buttonPicture(buttons[i]));
    p.setPen(QPen(QColor(220, 0, 0), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(156, 36, 80, 52));
    QFont text = p.font();
    text.setBold(false);
    text.setPixelSize(12);
    p.setFont(text);
    p.setPen(Qt::black);
    p.drawText(QRect(10, 96, 224, 84), Qt::AlignCenter | Qt::TextWordWrap,
               "Press the Create Archive button and generate a file structure that reflects the changes made.");
    return picture;
}

frmRem::frmRem() : Form("frmRem") {
    setCaption("Done");
    setClientSizeTwips(4020, 3420);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(reminderPicture());
    platform::ui::placeTwips(Image1, 180, 120, 3660, 2760);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    platform::ui::placeTwips(cmdOK, 1410, 2940, 1200, 375);
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { unload(); }));
}

}  // namespace archivectl
