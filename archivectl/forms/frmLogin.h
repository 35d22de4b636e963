#pragma once
// The library's login dialog: FTP site, user id and password with the secure switch. OK
// hides it once all three are filled; closing it with the close box sets cancelFlag.
#include "Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace archivectl {

// Allowed characters of the login dialog's fields.
inline constexpr const char* kLoginSiteCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_-~/ .:`!@#$%^()+=[]{},;'*<>?";
inline constexpr const char* kLoginUserCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_-~/ .:`!@#$%^()+=[]{},;'*<>|?";
inline constexpr const char* kLoginPasswordCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_-~@/ .:`!@#$%^()+=[]{},;'<>?|*";

class frmLogin : public platform::ui::Form {
    Q_OBJECT
public:
    frmLogin();

    QLineEdit* txtURL;
    QLineEdit* txtUserid;
    QLineEdit* txtPassword;
    QCheckBox* chkSecure;
    QLabel* imglock;
    QPushButton* cmdOK;

    // The check a field makes when the focus leaves it; false (after the message) keeps it.
    bool field_Validate(QLineEdit* field);
    void chkSecure_Click();
    void cmdOK_Click();

protected:
    bool queryUnload(UnloadMode mode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace archivectl
