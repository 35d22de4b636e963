#include "frmMsg.h"

#include "Twips.h"

#include "MessageLoop.h"

#include <QLabel>

namespace setup {

using platform::ui::placeTwips;

frmMsg::frmMsg() : Form("frmMsg") {
    setCaption("Brumvale");
    setClientSizeTwips(4680, 1800);
    Label1 = new QLabel("Please Wait...", this);
    Label1->setObjectName("Label1");
    placeTwips(Label1, 240, 240, 4200, 360);
    Label2 = new QLabel("Installing", this);
    Label2->setObjectName("Label2");
    placeTwips(Label2, 240, 720, 4200, 360);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    placeTwips(Label3, 240, 1200, 4200, 360);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
}

void frmMsg::setInstalling(const QString& what) {
    Label3->setText(what);
    repaint();
    platform::doEvents();
}

}  // namespace setup
