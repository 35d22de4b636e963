#include "frmLogin.h"
#include "RuntimeErrorBox.h"
#include "PanePictures.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "StoredLogin.h"

#include "SecureSwitch.h"

#include "Forms.h"
#include "MessageBox.h"
#include "Screen.h"
#include "Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace filemanager {

namespace {

QLineEdit* field(QWidget* parent, const char* name, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    platform::ui::placeTwips(edit, 1320, top, 2775, 315);
    return edit;
}

QLabel* captionLabel(QWidget* parent, const char* text, int top, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    platform::ui::placeTwips(label, 120, top + 45, 1140, 255);
    return label;
}

}  // namespace

frmLogin::frmLogin() : Form("frmLogin") {
    setCaption("Login");
    setClientSizeTwips(4260, 2250);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    txtSiteName = field(this, "txtSiteName", 120);
    Label1 = captionLabel(this, "&Site ", 120, txtSiteName);
    txtUserName = field(this, "txtUserName", 540);
    lblLabels[0] = captionLabel(this, "&User Name:", 540, txtUserName);
    txtPassword = field(this, "txtPassword", 960);
    lblLabels[1] = captionLabel(this, "&Password:", 960, txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);

    std::tie(chkSecure, Image1) = controlcommon::secureSwitch(this, "Image1", panelockPicture(), 1320, 1380);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    platform::ui::placeTwips(cmdOK, 1320, 1740, 1140, 390);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    platform::ui::placeTwips(cmdCancel, 2955, 1740, 1140, 390);
    setCancelButton(cmdCancel);

    connect(chkSecure, &QCheckBox::toggled, this, platform::ui::guard([this] { chkSecure_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::ui::guard([this] { cmdCancel_Click(); }));
}

void frmLogin::chkSecure_Click() { Image1->setVisible(chkSecure->isChecked()); }

void frmLogin::cmdOK_Click() {
    moduleState().loginCancelled = false;
    hide();
}

void frmLogin::cmdCancel_Click() {
    moduleState().loginCancelled = true;
    hide();
}

bool frmLogin::queryUnload(UnloadMode mode) {
    // Closed from its frame: a cancel. An unload by the program leaves the flag alone.
    if (mode == UnloadMode::FromControlMenu) moduleState().loginCancelled = true;
    return true;
}

bool GetLogin() {
    ModuleState& state = moduleState();
    if (!LoginAtHand()) {
        platform::ui::setMousePointer(platform::ui::vbDefault);
        frmLogin& dialog = platform::ui::Forms::get<frmLogin>();
        dialog.txtSiteName->setText(QString::fromStdString(state.siteText));
        dialog.txtPassword->setText(QString::fromStdString(state.ftpPassword));
        dialog.txtUserName->setText(QString::fromStdString(state.ftpUser));
        // A secure subject stays secure unless the teacher unticks the box.
        dialog.chkSecure->setChecked(StoredSecureSwitch());
        dialog.showModal();
        if (state.loginCancelled) {
            state.loginCancelled = false;
            return false;
        }
        // Unloaded meanwhile by someone else: nothing typed to take.
        if (!platform::ui::Forms::isLoaded<frmLogin>()) return false;
        LoginFields typed;
        typed.txtSiteName = dialog.txtSiteName->text().toStdString();
        typed.txtUserName = dialog.txtUserName->text().toStdString();
        typed.txtPassword = dialog.txtPassword->text().toStdString();
        typed.chkSecure = dialog.chkSecure->isChecked();
        // After a reset the standing connection says nothing about the typed login.
        const bool checked = state.loginToBeChecked;
        if (checked && !ConnectWithLogin(typed)) return false;
        try {
            StoreLogin(typed);
        } catch (const std::exception& failure) {
            if (checked) state.ftpPassword.clear();
            platform::MsgBox(std::string("The login could not be stored.\r\n") + failure.what(), platform::vbCritical,
                             "Login");
            return false;
        }
        state.loginToBeChecked = false;
        // The connection dialog may have run in between; the login dialog may be gone.
        if (platform::ui::Forms::isLoaded<frmLogin>()) {
            dialog.txtSiteName->clear();
            dialog.txtPassword->clear();
            dialog.txtUserName->clear();
            dialog.chkSecure->setChecked(false);
            dialog.unload();
        }
    }
    ApplyLoginLimits();
    return true;
}

}  // namespace filemanager
