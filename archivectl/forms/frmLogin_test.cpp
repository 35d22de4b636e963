#include "frmLogin.h"
#include "frmRem.h"

#include "ModuleState.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"

#include "Forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using archivectl::frmLogin;
using archivectl::moduleState;
using platform::ui::Forms;

namespace {
class LoginTest : public archivectl::test::ProgramFolderTest {};
}  // namespace

TEST_F(LoginTest, OkNeedsAllThreeFieldsInOrder) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmLogin& login = Forms::get<frmLogin>();
    EXPECT_EQ(login.caption(), "Login");
    struct Step {
        const char* url;
        const char* user;
        const char* password;
        const char* message;
    };
    // Each step leaves one field blank, by spaces or by an empty string, and expects that field's
    // own message.
    for (const Step& s : {Step{" ", "u", "p", "Ftp site URL cannot be blank."},
                          Step{"ftp.example.org", "", "p", "User ID cannot be blank."},
                          Step{"ftp.example.org", "u", "  ", "Password cannot be blank."}}) {
        login.txtURL->setText(s.url);
        login.txtUserid->setText(s.user);
        login.txtPassword->setText(s.password);
        login.cmdOK->click();
        EXPECT_EQ(dialogs->last().prompt, s.message);
        EXPECT_EQ(dialogs->last().title, "Input Error");
        EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    }
    // Set to true first so that the later check proves OK cleared it. The URL and user id still
    // hold the last step's values, so only the password needs filling.
    moduleState().cancelFlag = true;
    login.txtPassword->setText("secret");
    login.show();
    login.cmdOK->click();
    EXPECT_FALSE(moduleState().cancelFlag);
    EXPECT_FALSE(login.isVisible());
    // One box for each failed step; the successful click adds none.
    EXPECT_EQ(dialogs->boxes().size(), 3u);
}

TEST_F(LoginTest, FieldChecksAndTheSecureBox) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmLogin& login = Forms::get<frmLogin>();
    login.txtURL->setText("ftp.example.org/../www");
    EXPECT_TRUE(login.field_Validate(login.txtURL));
    EXPECT_EQ(login.txtURL->text(), "ftp.example.org//www");  // ".." is dropped first
    // The bar is in the user id set but not in the site set, so it passes here and fails in the
    // URL below.
    login.txtUserid->setText("teacher|1");
    EXPECT_TRUE(login.field_Validate(login.txtUserid));
    login.txtURL->setText("ftp.example.org|x");
    EXPECT_FALSE(login.field_Validate(login.txtURL));
    EXPECT_EQ(dialogs->last().prompt, "Bad Data.\r\nPlease check your data for valid characters.");
    EXPECT_EQ(dialogs->last().title, "Input Text Validation");
    // The letter itself is allowed, so the refusal comes from the length of 65.
    login.txtPassword->setText(QString(65, 'a'));
    EXPECT_FALSE(login.field_Validate(login.txtPassword));

    login.chkSecure->setChecked(true);
    // isHidden reads the label's own state; isVisible would also require the form to be on screen,
    // and this test doesn't show it.
    EXPECT_FALSE(login.imglock->isHidden());
    login.chkSecure->setChecked(false);
    EXPECT_TRUE(login.imglock->isHidden());
}

TEST_F(LoginTest, CloseBoxSetsTheCancelFlag) {
    frmLogin& login = Forms::get<frmLogin>();
    QTimer::singleShot(50, &login, [&login] { login.close(); });
    login.showModal();
    EXPECT_TRUE(moduleState().cancelFlag);
}

TEST_F(LoginTest, ReminderOkUnloadsIt) {
    archivectl::frmRem& reminder = Forms::get<archivectl::frmRem>();
    EXPECT_EQ(reminder.caption(), "Done");
    EXPECT_EQ(reminder.cmdOK->text(), "&OK");
    QTimer::singleShot(50, [] { Forms::get<archivectl::frmRem>().cmdOK->click(); });
    reminder.showModal();
    // Asks by type instead of using the reference, which can't be relied on after the unload.
    EXPECT_FALSE(Forms::isLoaded<archivectl::frmRem>());
}
