#include "frmMsg.h"
#include "PanePictures.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "Forms.h"
#include "Screen.h"
#include "Twips.h"
#include "cFTP.h"

#include <QLabel>

namespace filemanager {

frmMsg::frmMsg() : Form("frmMsg") {
    setCaption("Status");
    setClientSizeTwips(3375, 420);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(panelockPicture());
    platform::ui::placeTwips(Image1, 120, 90, 240, 240);
    Image1->hide();

    Label1 = new QLabel("  Connecting...", this);
    Label1->setObjectName("Label1");
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    Label1->setFont(font);
    platform::ui::placeTwips(Label1, 480, 90, 2775, 255);

    Timer1 = new platform::ui::FormTimer("Timer1", this);
    Timer1->setEnabled(false);
    Timer1->setInterval(0);
    Timer1->onTimer([this] { timerTick(); });
}

void frmMsg::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    ModuleState& state = moduleState();
    if (state.ftpSession) Image1->setVisible(state.ftpSession->secure());
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
}

void frmMsg::timerTick() {
    // One attempt per showing: the timer stops before the attempt, which may show a box.
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
    Label1->setText("  Connecting...");
    Label1->repaint();
    Connect();
}

void frmMsg::Connect() {
    ConnectView view;
    view.showSecure = [this](bool secure) { Image1->setVisible(secure); };
    view.showBusy = [this](bool busy) {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    };
    ConnectSession(view);
    unload();
}

void InstallConnectionDialog() {
    setConnectionDialog([] { platform::ui::Forms::get<frmMsg>().showModal(); });
    setScreenPointerHook([](bool busy) {
        platform::ui::setMousePointer(busy ? platform::ui::vbHourglass : platform::ui::vbDefault);
    });
}

}  // namespace filemanager
