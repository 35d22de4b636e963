/*
 * Builds the login dialog, checks what is typed and records how the dialog ended. As focus leaves
 * a text field, the event filter runs the character check on it; OK runs a separate blank check
 * and then hides the form, so the typed values stay in the widgets. The outcome travels through
 * cancelFlag in the shared module state, which OK clears and the close box sets.
 */
#include "frmLogin.h"
#include "RuntimeErrorBox.h"
#include "Pictures.h"

#include "ListHelpers.h"
#include "ModuleState.h"

#include "SecureSwitch.h"

#include "MessageBox.h"
#include "Strings.h"
#include "Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <tuple>

namespace archivectl {

namespace {

// Positions are in twips: the edit ends at 1260 + 2895 = 4155, the same right edge as the OK
// button (2955 + 1200).
QLineEdit* field(QWidget* parent, const char* name, const char* caption, int top) {
    auto* label = new QLabel(caption, parent);
    platform::ui::placeTwips(label, 120, top + 45, 1100, 255);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    platform::ui::placeTwips(edit, 1260, top, 2895, 315);
    return edit;
}

}  // namespace

frmLogin::frmLogin() : Form("frmLogin") {
    setCaption("Login");
    setClientSizeTwips(4335, 2130);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    txtURL = field(this, "txtURL", "Ftp URL:", 120);
    txtUserid = field(this, "txtUserid", "UserID:", 540);
    txtPassword = field(this, "txtPassword", "Password:", 960);
    txtPassword->setEchoMode(QLineEdit::Password);
    std::tie(chkSecure, imglock) = controlcommon::secureSwitch(this, "imglock", lockPicture(), 1260, 1440);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    platform::ui::placeTwips(cmdOK, 2955, 1680, 1200, 345);

    for (QLineEdit* edit : {txtURL, txtUserid, txtPassword}) edit->installEventFilter(this);
    connect(chkSecure, &QCheckBox::toggled, this, platform::ui::guard([this] { chkSecure_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { cmdOK_Click(); }));
}

bool frmLogin::field_Validate(QLineEdit* edit) {
    // The password set is the default, so an edit that is neither txtURL nor txtUserid is checked
    // against it.
    std::string allowed = kLoginPasswordCharacters;
    if (edit == txtURL) {
        // The shortened text is written back before the check, so it stays in the field even if
        // the check then fails.
        edit->setText(QString::fromStdString(platform::replaceAll(edit->text().toStdString(), "..", "")));
        allowed = kLoginSiteCharacters;
    } else if (edit == txtUserid) {
        allowed = kLoginUserCharacters;
    }
    if (ValidName(edit->text().toStdString(), allowed)) return true;
    platform::MsgBox("Bad Data.\r\nPlease check your data for valid characters.", platform::vbCritical,
                     "Input Text Validation");
    return false;
}

void frmLogin::chkSecure_Click() { imglock->setVisible(chkSecure->isChecked()); }

void frmLogin::cmdOK_Click() {
    struct Required {
        QLineEdit* edit;
        const char* message;
    };
    // The first blank field stops the loop, so one click shows at most one message. Trimming
    // affects only the test: spaces alone count as blank, but the stored text is left as typed.
    for (const Required& required : {Required{txtURL, "Ftp site URL cannot be blank."},
                                     Required{txtUserid, "User ID cannot be blank."},
                                     Required{txtPassword, "Password cannot be blank."}}) {
        if (platform::trim(required.edit->text().toStdString()).empty()) {
            platform::MsgBox(required.message, platform::vbCritical, "Input Error");
            required.edit->setFocus();
            return;
        }
    }
    // Cleared here because a true value left by an earlier cancel would otherwise outlast a
    // successful OK.
    moduleState().cancelFlag = false;
    hide();
}

bool frmLogin::queryUnload(UnloadMode mode) {
    if (mode == UnloadMode::FromControlMenu) moduleState().cancelFlag = true;
    return true;
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Hiding the form can itself move the focus, hence the isVisible test. The zero timer puts
        // off setFocus until the current focus change has finished, and having edit as its context
        // drops the call if the widget is destroyed first.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // The check runs once per leave; a failed one takes the focus back.
        if (edit && isVisible() && !field_Validate(edit)) QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    }
    return Form::eventFilter(watched, event);
}

}  // namespace archivectl
