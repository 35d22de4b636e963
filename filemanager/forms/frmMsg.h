#pragma once
// The connection dialog ("Status"): shown modally by CheckConnection, it says
// "  Connecting..." one second after it appears, makes one connection attempt (Connect) and
// closes itself.
#include "ConnectStatusForm.h"

namespace filemanager {

// Timer1, Label1 and Image1 (the padlock while the FTP client is in secure mode) come from
// ConnectStatusForm.
class frmMsg : public controlcommon::ConnectStatusForm {
    Q_OBJECT
public:
    frmMsg();

    // One connection attempt (ConnectSession); always unloads the dialog.
    void Connect() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// Makes CheckConnection show this dialog and the engine's hourglass calls reach the screen.
// Run once by the library's start-up.
void InstallConnectionDialog();

}  // namespace filemanager
