#include "ButtonPrologue.h"

#include "ConnectionCheck.h"
#include "Kestra.h"
#include "ModuleState.h"
#include "PathProcedures.h"
#include "SettingsReaders.h"
#include "StoredLogin.h"
#include "TrailingBackslash.h"
#include "frmDir.h"
#include "frmLogin.h"

#include "CS.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Screen.h"
#include "Strings.h"
#include "cFTP.h"

#include <QLineEdit>

#if __has_include("frmServer.h")
#include "frmServer.h"
#define PROLOGUE_HAS_REMOTE_PANE
#endif

namespace filemanager {

namespace {

// The login values the page gave the control. The getters refuse to show them at run time,
// so they are read as the designer would read them.
struct ControlLogin {
    std::string site, user, password;
};

ControlLogin controlLogin(Kestra& control) {
    const bool userMode = control.userMode();
    control.setUserMode(false);
    ControlLogin login{control.sitename(), control.userid(), control.password()};
    control.setUserMode(userMode);
    return login;
}

}  // namespace

std::string FirstCourse() {
    for (int i = 0; i <= 10; ++i) {
        const std::string course = ReadIniValue("Vellumo", "course" + std::to_string(i));
        if (!course.empty()) return course;
    }
    return "";
}

const char* ButtonPrologue::title() const {
    switch (entry_) {
        case ButtonEntry::Browse: return "Browse";
        case ButtonEntry::Upload: return "Upload";
        case ButtonEntry::Dnload: return "Dn Del Rn";
    }
    return kProgramTitle;
}

std::string ButtonPrologue::text() const { return control_.text(); }

void ButtonPrologue::setText(const std::string& text) {
    if (KestraFace* face = control_.faceWidget()) face->txFile->setText(QString::fromStdString(text));
}

void ButtonPrologue::hourglass() {
    platform::ui::setMousePointer(platform::ui::vbHourglass);
    if (KestraFace* face = control_.faceWidget()) face->setCursor(Qt::WaitCursor);
}

void ButtonPrologue::defaultPointers() {
    platform::ui::setMousePointer(platform::ui::vbDefault);
    if (KestraFace* face = control_.faceWidget()) face->unsetCursor();
}

void ButtonPrologue::Start() {
    ModuleState& state = moduleState();
    if (!state.csObject) state.csObject = std::make_shared<ftpclient::CS>();
    state.cancelFlag = false;
    // Browse never stops after its login step for a reset made since the last operation.
    if (entry_ == ButtonEntry::Browse) state.loginWasReset = false;
    platform::ui::setMousePointer(platform::ui::vbHourglass);
    if (entry_ == ButtonEntry::Upload)
        if (KestraFace* face = control_.faceWidget()) face->setCursor(Qt::WaitCursor);
    switch (entry_) {
        case ButtonEntry::Browse: control_.RaiseEvent("clickBrowse"); break;
        case ButtonEntry::Upload: control_.RaiseEvent("clickUpload"); break;
        case ButtonEntry::Dnload: control_.RaiseEvent("clickDnload"); break;
    }
}

void ButtonPrologue::FolderSplit() {
    ModuleState& state = moduleState();
    state.rdirText = control_.rdir();
    SplitRemotePath(control_.rdir(), state.currentSubject, state.currentArchive, state.currentFolder,
                    state.rootPart);
}

bool ButtonPrologue::ParameterCheck() {
    const ModuleState& state = moduleState();
    if (!state.currentSubject.empty() && !state.currentArchive.empty() && !state.currentFolder.empty()) return true;
    platform::ui::setMousePointer(platform::ui::vbDefault);
    platform::MsgBox("You have bad data in you varables.\r\nResetting Login variables.", platform::vbCritical,
                     "Parameter Error");
    return false;
}

void ButtonPrologue::LastLocalFolder() {
    ModuleState& state = moduleState();
    std::string folder = ReadIniValue(state.currentSubject, "lldir");
    if (folder.empty()) folder = state.programDrive + ":\\";
    state.lastLocalDir = controlcommon::withTrailingBackslash(folder);
    if (text().empty()) setText(state.lastLocalDir);
    if (platform::trim(text()).empty()) {
        // Only blanks: the root of the program drive, where the local file browser moves too.
        const std::string root = state.programDrive + ":\\";
        setText(root);
        platform::ui::Forms::get<frmDir>().setFolder(root);
    }
}

bool ButtonPrologue::LocalPathCheck() {
    if (!control_.checkLocalPath(text())) {
        if (KestraFace* face = control_.faceWidget()) {
            face->txFile->setFocus();
            face->txFile->selectAll();
        }
        return false;
    }
    std::string path = text();
    if (!ConfirmLocalPath(path)) {
        platform::ui::setMousePointer(platform::ui::vbDefault);
        return false;
    }
    return true;
}

void ButtonPrologue::SubjectLookup() {
    ModuleState& state = moduleState();
    const std::string& rdirText = state.rdirText;
    const std::size_t vl = rdirText.find("VL");
    if (rdirText.size() < 4 || vl == std::string::npos) {
        state.currentSubject = FirstCourse();
        return;
    }
    state.remoteRoot = "/" + rdirText.substr(0, vl + 2);
    const std::size_t start = vl + 3;
    const std::size_t slash = start < rdirText.size() ? rdirText.find('/', start) : std::string::npos;
    state.currentSubject = slash == std::string::npos ? FirstCourse() : rdirText.substr(start, slash - start);
}

bool ButtonPrologue::LoginStep() {
    ModuleState& state = moduleState();
    if (state.loggedIn) return true;
    if (entry_ != ButtonEntry::Browse) {
        const ControlLogin login = controlLogin(control_);
        state.siteText = login.site;
        state.ftpUser = login.user;
        state.ftpPassword = login.password;
    }
    ReadCourseSettings(state.currentSubject);
    if (!GetLogin()) return false;
    if (entry_ != ButtonEntry::Browse && state.loginWasReset) {
        state.loginWasReset = false;
        return false;
    }
    return true;
}

bool ButtonPrologue::FolderCheck() {
    ModuleState& state = moduleState();
    const bool noFolder = !state.ftpSession || state.ftpSession->GetFTPDirectory().empty();
    if (entry_ != ButtonEntry::Browse || noFolder) CheckConnection();
    bool entered = GotoArchiveDir();
    if (entry_ == ButtonEntry::Dnload)
        entered = state.ftpSession && state.ftpSession->GetFTPDirectory() == state.remoteDir;
    if (entered) return true;
    platform::ui::setMousePointer(platform::ui::vbDefault);
    platform::MsgBox("Bad directory passed.\r\nYour login data has been reset.", platform::vbCritical, title());
    bool quiet = true;
    ResetLogin(quiet);
    if (entry_ == ButtonEntry::Browse) state.ftpUser.clear();
    return false;
}

bool ButtonPrologue::LoginAndFolderSteps() {
    bool go = true;
    run([&] { go = LoginStep(); });
    if (go) run([&] { go = FolderCheck(); });
    if (!go) defaultPointers();
    return go;
}

bool ButtonPrologue::run(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception&) {
        errorRoute();
        return entry_ != ButtonEntry::Browse;
    }
}

void ButtonPrologue::errorRoute() {
    if (entry_ == ButtonEntry::Browse) {
        defaultPointers();
        return;
    }
    ModuleState& state = moduleState();
    try {
        state.paneLoading = true;
#ifdef PROLOGUE_HAS_REMOTE_PANE
        platform::ui::Forms::unload<frmServer>();
#endif
    } catch (const std::exception&) {
    }
    state.startFolder.clear();
    if (state.ftpSession) state.ftpSession->CloseConnection();
    state.ftpSession = std::make_shared<ftpclient::cFTP>();
    state.ftpSession->SetTransferBinary();
    state.csObject = std::make_shared<ftpclient::CS>();
}

}  // namespace filemanager
