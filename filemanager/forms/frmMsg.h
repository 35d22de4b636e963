#pragma once
// The connection dialog ("Status"): shown modally by CheckConnection, it says
// "  Connecting..." one second after it appears, makes one connection attempt (Connect) and
// closes itself.
#include "Form.h"

class QLabel;

namespace platform::ui {
class FormTimer;
}

namespace filemanager {

class frmMsg : public platform::ui::Form {
    Q_OBJECT
public:
    frmMsg();

    QLabel* Image1;  // the padlock while the FTP client is in secure mode
    QLabel* Label1;
    platform::ui::FormTimer* Timer1;

    // One connection attempt (ConnectSession); always unloads the dialog.
    void Connect();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void timerTick();
};

// Makes CheckConnection show this dialog and the engine's hourglass calls reach the screen.
// Run once by the library's start-up.
void InstallConnectionDialog();

}  // namespace filemanager
