#include "frmMsg.h"
#include "PanePictures.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "ScreenPointer.h"

#include "LockLabel.h"

#include "Forms.h"
#include "Screen.h"
#include "Twips.h"
#include "cFTP.h"

#include <QLabel>

namespace filemanager {

frmMsg::frmMsg() : ConnectStatusForm("frmMsg") {
    setCaption("Status");
    setClientSizeTwips(3375, 420);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Image1 = controlcommon::lockLabel(this, "Image1", panelockPicture(), 120, 90);

    Label1 = new QLabel("  Connecting...", this);
    Label1->setObjectName("Label1");
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    Label1->setFont(font);
    platform::ui::placeTwips(Label1, 480, 90, 2775, 255);
}

void frmMsg::showEvent(QShowEvent* event) {
    ConnectStatusForm::showEvent(event);
    ModuleState& state = moduleState();
    if (state.ftpSession) Image1->setVisible(state.ftpSession->secure());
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
