// The function menu's "&Web Space": logs in and connects when the control has no connection
// yet, then shows the web space report on the control's folder.
#include "ButtonPrologue.h"
#include "ConnectionCheck.h"
#include "Kestra.h"
#include "ModuleState.h"
#include "PathProcedures.h"
#include "SettingsReaders.h"
#include "frmLogin.h"
#include "frmSpace.h"

#include "Forms.h"
#include "Strings.h"
#include "cFTP.h"

#include <functional>

namespace filemanager {

namespace {

// Attempts of one step when it keeps failing with a run-time error.
constexpr int kStepAttempts = 3;

bool beginsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool connected() {
    const ModuleState& state = moduleState();
    return state.ftpSession && !state.ftpSession->GetFTPDirectory().empty();
}

// Runs the step; a run-time error gives the session a fresh client and runs it again, a
// bounded number of times. False when the step never ran through.
bool retried(const std::function<void()>& step) {
    ModuleState& state = moduleState();
    for (int attempt = 0; attempt < kStepAttempts; ++attempt) {
        try {
            step();
            return true;
        } catch (const std::exception&) {
            state.startFolder.clear();
            state.ftpSession = std::make_shared<ftpclient::cFTP>();
            state.ftpSession->SetTransferBinary();
        }
    }
    return false;
}

// The root of the site tree from the control's folder, after the connection.
void remoteRootFromFolder() {
    ModuleState& state = moduleState();
    std::string root = state.remoteBase.empty() ? state.rdirText : state.remoteBase + "/" + state.rdirText;
    root = platform::trim(root);
    if (!root.empty() && root.back() == '/') root.pop_back();
    root = FoldSlashes(root);
    const std::size_t vl = root.find("/VL/");
    if (vl != std::string::npos) root = root.substr(0, vl + 3);
    if (!beginsWith(root, state.startFolder)) root = platform::replaceAll(state.startFolder + root, "//", "/");
    state.remoteRoot = root;
}

// Everything up to the connection; false when the report is not to be shown.
bool prepareConnection(Kestra& control) {
    ModuleState& state = moduleState();
    bool go = true;
    const bool ran = retried([&] {
        state.rdirText = control.rdir();
        const bool userMode = control.userMode();
        control.setUserMode(false);
        const std::string user = control.userid();
        const std::string password = control.password();
        const std::string site = control.sitename();
        control.setUserMode(userMode);
        if (!user.empty() && !password.empty()) {
            state.siteText = site;
            state.ftpUser = user;
            state.ftpPassword = password;
        }
    });
    if (!ran) return false;
    if (!retried([&] {
            SplitRemotePath(control.rdir(), state.currentSubject, state.currentArchive, state.currentFolder,
                            state.rootPart);
            if (state.currentSubject.empty()) ButtonPrologue(control, ButtonEntry::Upload).SubjectLookup();
            if (!beginsWith(state.remoteRoot, state.startFolder))
                state.remoteRoot = FoldSlashes(state.startFolder + "/" + state.remoteRoot);
        }))
        return false;
    if (!state.loggedIn && !retried([&] {
            ReadCourseSettings(state.currentSubject);
            go = GetLogin();
        }))
        return false;
    if (!go) return false;
    if (state.loginWasReset) {
        state.loginWasReset = false;
        return false;
    }
    if (connected()) return true;
    if (!retried([&] {
            CheckConnection();
            remoteRootFromFolder();
        }))
        return false;
    state.loginSkip = !connected();
    return !state.loginSkip;
}

}  // namespace

void Kestra::showWebSpace() {
    ModuleState& state = moduleState();
    // The levels are those of this control's folder, whichever control worked last.
    if (connected())
        SplitRemotePath(rdir(), state.currentSubject, state.currentArchive, state.currentFolder, state.rootPart);
    else if (!prepareConnection(*this))
        return;
    platform::ui::Forms::get<frmSpace>().showModal();
}

}  // namespace filemanager
