#include "ConnectionCheck.h"
#include "LoginFolder.h"

#include "ModuleState.h"
#include "PathProcedures.h"
#include "ScreenPointer.h"

#include "CryptClient.h"
#include "MessageBox.h"
#include "Profile.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "cFTP.h"

#include <utility>

namespace filemanager {

namespace {

std::function<void()>& connectionDialog() {
    static std::function<void()> dialog;
    return dialog;
}

void setBusy(const ConnectView& view, bool busy) {
    showHourglass(busy);
    if (view.showBusy) view.showBusy(busy);
}

// The subject's stored secure switch, decrypted; "" when absent or unreadable.
std::string storedSecureSwitch(const std::string& key) {
    ModuleState& state = moduleState();
    try {
        if (!state.cryptObject) state.cryptObject = mvcrypt::createCMVCrypt();
    } catch (const std::exception&) {
        return "";
    }
    const std::string stored = platform::cutAtNul(
        platform::GetPrivateProfileString(state.currentSubject, "secure", "", 255, kSettingsFile));
    try {
        return state.cryptObject ? state.cryptObject->DecryptText(stored, key) : "";
    } catch (const std::exception&) {
        return "";
    }
}

// Steps that only skip themselves on a failure: the secure switch and the provisional split.
void prepareSession(const ConnectView& view) {
    ModuleState& state = moduleState();
    std::string key;
    try {
        key = settingsKey();
    } catch (const std::exception&) {
    }
    const bool secure = state.typedSecure ? *state.typedSecure : platform::val(storedSecureSwitch(key)) != 0;
    if (state.ftpSession) state.ftpSession->secure(secure);
    if (view.showSecure) view.showSecure(state.ftpSession && state.ftpSession->secure());

    const HostSplit split = SplitHostPath(state.ftpHost);
    if (!split.host.empty()) {
        state.remoteRoot = split.remoteRoot;
        state.ftpHost = split.host;
        state.siteText = split.host;
    } else {
        RootInFrontOfVL(state.rdirText, state.remoteRoot);
    }
    state.remoteRoot = FoldSlashes(state.remoteRoot + "/");
}

// startFolder, remoteRoot and rdirText under the folder the login landed in.
void alignWithLoginFolder() {
    ModuleState& state = moduleState();
    state.startFolder = state.ftpSession->GetFTPDirectory();
    std::string root;
    if (!RootInFrontOfVL(state.rdirText, root))
        throw platform::RuntimeError(5, "Invalid procedure call or argument");
    state.remoteRoot = FoldSlashes(root + "/");
    state.remoteRoot = ftpclient::PathUnderLogin(state.startFolder, state.remoteRoot);
    state.rdirText = ftpclient::PathUnderLogin(state.startFolder, state.rdirText);
}

// A failed step after the split: the old session goes and a fresh one takes its place, so
// that the next attempt can connect again.
void replaceSession() {
    ModuleState& state = moduleState();
    if (state.ftpSession) state.ftpSession->CloseConnection();
    state.ftpSession = std::make_shared<ftpclient::cFTP>();
    state.ftpSession->SetTransferBinary();
}

}  // namespace

bool StoredSecureSwitch() {
    try {
        return platform::val(storedSecureSwitch(settingsKey())) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

HostSplit SplitHostPath(const std::string& ftpHost) {
    HostSplit split;
    const std::size_t slash = ftpHost.find('/');
    if (slash == std::string::npos || ftpHost.back() == '/') return split;
    const std::string path = ftpHost.substr(slash + 1);
    split.host = ftpHost.substr(0, slash);
    split.remoteRoot = path + (!path.empty() && path.back() == '/' ? "VL" : "/VL");
    return split;
}

bool RootInFrontOfVL(const std::string& rdirText, std::string& root) {
    if (rdirText.rfind("VL/", 0) == 0) {
        root.clear();
        return true;
    }
    const std::size_t at = rdirText.find("/VL/");
    if (at == std::string::npos) return false;
    root = rdirText.substr(0, at);
    return true;
}

void ConnectSession(const ConnectView& view) {
    ModuleState& state = moduleState();
    prepareSession(view);
    try {
        setBusy(view, true);
        if (!state.ftpSession) throw platform::RuntimeError(91, "Object variable or With block variable not set");
        if (state.ftpSession->OpenConnection(state.ftpHost, state.ftpUser, state.ftpPassword)) {
            alignWithLoginFolder();
        } else {
            setBusy(view, false);
            platform::MsgBox("Connection Failed.", platform::vbCritical, kProgramTitle);
        }
        setBusy(view, false);
    } catch (const std::exception& failure) {
        setBusy(view, false);
        platform::MsgBox(failure.what(), platform::vbOKOnly, kProgramTitle);
        state.startFolder.clear();
        replaceSession();
    }
}

void CheckConnection() {
    ModuleState& state = moduleState();
    if (state.ftpSession && !state.ftpSession->GetFTPDirectory().empty()) return;
    if (connectionDialog())
        connectionDialog()();
    else
        ConnectSession();
}

void setConnectionDialog(std::function<void()> showDialog) { connectionDialog() = std::move(showDialog); }

}  // namespace filemanager
