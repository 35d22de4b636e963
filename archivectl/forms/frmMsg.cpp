#include "frmMsg.h"
#include "Pictures.h"

#include "ModuleState.h"
#include "SettingsStore.h"

#include "LockLabel.h"

#include "CryptClient.h"
#include "MessageBox.h"
#include "Profile.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "Strings.h"
#include "Twips.h"
#include "LoginFolder.h"
#include "cFTP.h"

#include <QLabel>

namespace archivectl {

namespace {

const char* const kConnectionFailed = "Connection Failed.\r\nPlease try again later.";
const char* const kRootInvalid = "The root directory is invalid.\r\nPlease change the Ftpsite value.";

// "//" made "/" in two passes, as a path is normalised here.
std::string collapseSlashes(std::string path) {
    for (int pass = 0; pass < 2; ++pass) path = platform::replaceAll(path, "//", "/");
    return path;
}

void pointersToDefault(QWidget* dialog) {
    platform::ui::setMousePointer(platform::ui::vbDefault);
    dialog->unsetCursor();
}

// The site text stored for the subject, decrypted; "" when none is stored or it cannot be read.
std::string storedSiteText(const std::string& subject, const std::string& key) {
    const std::string stored =
        platform::GetPrivateProfileString(subject, "ftpSite", "--", 255, kSettingsFile);
    if (stored == "--" || stored.empty()) return "";
    ModuleState& state = moduleState();
    try {
        if (!state.cryptObject) state.cryptObject = mvcrypt::createCMVCrypt();
        return state.cryptObject->DecryptText(stored, key);
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

SiteSplit SplitSiteText(const std::string& siteText) {
    SiteSplit split;
    std::string text = siteText;
    const bool hasSlash = text.find('/') != std::string::npos;
    // "H/www/" names the same site as "H/www", and "H/" the same as "H".
    while (!text.empty() && text.back() == '/') text.pop_back();
    const std::size_t slash = text.find('/');
    std::string root;
    if (slash != std::string::npos) {
        split.host = text.substr(0, slash);
        root = text.substr(slash + 1) + "/VL";
    } else {
        if (hasSlash) split.host = text;
        root = "VL";
    }
    split.remoteRoot = collapseSlashes("/" + root);
    return split;
}

std::string FolderAboveRoot(const std::string& remoteRoot) {
    const std::size_t at = remoteRoot.rfind("/VL");
    if (at == std::string::npos) return "";
    // VL directly in the server's root folder.
    if (at == 0) return "/";
    return remoteRoot.substr(0, remoteRoot.size() - 3);
}

frmMsg::frmMsg() : ConnectStatusForm("frmMsg") {
    setCaption("Status");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setClientSizeTwips(3780, 300);
    setCursor(Qt::WaitCursor);

    Label1 = new QLabel("     Busy...", this);
    Label1->setObjectName("Label1");
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setBold(true);
    Label1->setFont(font);
    platform::ui::setForeColor(Label1, 0x000000FF);
    platform::ui::placeTwips(Label1, 30, 30, 3720, 240);

    Image1 = controlcommon::lockLabel(this, "Image1", lockPicture(), 1440, 0);
}

void frmMsg::beforeConnecting() { Image1->setVisible(moduleState().secureFtp); }

void frmMsg::Connect() {
    ModuleState& state = moduleState();
    std::string key;
    try {
        key = settingsKey();
    } catch (const std::exception&) {
    }
    Image1->setVisible(state.secureFtp);

    // A site typed into the maintenance wizard is used exactly as typed.
    std::string site = state.typedSite;
    if (site.empty() && !state.currentSubject.empty()) site = storedSiteText(state.currentSubject, key);
    if (site.empty()) site = state.ftpHost;

    const SiteSplit split = SplitSiteText(site);
    if (!split.host.empty()) {
        state.ftpHost = split.host;
        state.siteText = split.host;
    }
    std::string root = split.remoteRoot;

    // The client stays alive for this call even when the library lets go of it: Connect may
    // run as the reconnect inside one of the client's own transfers.
    const std::shared_ptr<ftpclient::cFTP> session = state.ftpSession;
    try {
        platform::ui::setMousePointer(platform::ui::vbHourglass);
        setCursor(Qt::WaitCursor);
        if (!session) throw platform::RuntimeError(91, "Object variable or With block variable not set");
        session->secure(state.secureFtp);
        if (!session->OpenConnection(state.ftpHost, state.ftpUser, state.ftpPassword)) {
            pointersToDefault(this);
            platform::MsgBox(kConnectionFailed, platform::vbCritical, "Login Error");
            state.connectFailed = true;
            unload();
            return;
        }
        state.ftpHome = session->GetFTPDirectory();
        root = ftpclient::PathUnderLogin(state.ftpHome, root);
        state.remoteRoot = root;
        state.connectFailed = false;

        const std::string above = FolderAboveRoot(root);
        session->SetFTPDirectory(above);
        if (above.empty() || session->GetFTPDirectory() != above) {
            pointersToDefault(this);
            platform::MsgBox(kRootInvalid, platform::vbCritical, "Ftpsite Parameter Error");
            state.connectFailed = true;
            dropSession();
            unload();
            return;
        }
        pointersToDefault(this);
        unload();
    } catch (const std::exception& failure) {
        pointersToDefault(this);
        platform::MsgBox(failure.what(), platform::vbOKOnly, "");
        state.connectFailed = true;
        dropSession();
        unload();
    }
}

// The library lets go of the client after a failed check: it holds a fresh one without a
// connection, so every later caller finds "no connection" rather than no object. The old
// client lives on for whoever still runs a call on it.
void frmMsg::dropSession() {
    auto fresh = std::make_shared<ftpclient::cFTP>();
    fresh->SetTransferBinary();
    moduleState().ftpSession = std::move(fresh);
}

}  // namespace archivectl
