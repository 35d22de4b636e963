#pragma once
// The login dialog ("Login"): FTP site, user name, password and the secure switch of the
// current subject. OK and Cancel hide it; GetLogin shows it when the login is incomplete and
// stores what was typed, encrypted, in Vellumo.ini.
#include "Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace filemanager {

class frmLogin : public platform::ui::Form {
    Q_OBJECT
public:
    frmLogin();

    QLabel* Label1;
    QLineEdit* txtSiteName;
    QLabel* lblLabels[2];
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QCheckBox* chkSecure;
    QLabel* Image1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void chkSecure_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool queryUnload(UnloadMode mode) override;
};

// True when a login is at hand (asked for and stored when it was incomplete); false when the
// teacher cancelled the dialog, or when what was typed could not be stored (after a message).
bool GetLogin();

}  // namespace filemanager
