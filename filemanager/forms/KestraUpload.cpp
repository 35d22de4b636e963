// The Upload button: a local file goes into the control's remote folder (and the archive
// index page is rebuilt), a local folder opens the local pane on it, and a single file of a
// secure batch subject is handed to the batch secure-FTP program. Also showRemote, with
// which Dn Del Rn opens the remote pane.
#include "ArchiveIndexRefresh.h"
#include "ButtonPrologue.h"
#include "ConnectionCheck.h"
#include "FolderAndPathSteps.h"
#include "Kestra.h"
#include "ModuleState.h"
#include "SecureBatchUpload.h"
#include "SettingsReaders.h"

#include "FileSystemObject.h"
#include "Forms.h"
#include "MessageBox.h"
#include "cFTP.h"

#if __has_include("frmServer.h")
#include "frmServer.h"
#define UPLOAD_HAS_REMOTE_PANE
#endif
#if __has_include("frmServerUp.h")
#include "frmServerUp.h"
#define UPLOAD_HAS_LOCAL_PANE
#endif

namespace filemanager {

namespace {

using platform::FileSystemObject;

std::string nameAfterLastBackslash(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? "" : path.substr(slash + 1);
}

// Opens the local pane on the folder; the pane's listing may find the server gone.
void openLocalPane(ButtonPrologue& prologue, const std::string& path) {
#ifdef UPLOAD_HAS_LOCAL_PANE
    ModuleState& state = moduleState();
    if (!platform::ui::Forms::get<frmServerUp>().RefreshList(path)) return;
    if (!state.loginSkip) {
        prologue.defaultPointers();
        platform::ui::Forms::get<frmServerUp>().showModal();
        state.loggedIn = true;
    } else {
        state.loggedIn = false;
    }
    state.loginSkip = false;
#else
    (void)prologue;
    (void)path;
#endif
}

// The control does not learn how the program fares once it runs; that it could not be
// started is said, not reported as a launch.
void secureBatchUpload(ButtonPrologue& prologue, const std::string& path) {
    std::string scriptPath;
    BatchLaunch launched = BatchLaunch::NotStarted;
    prologue.run([&] { launched = LaunchSecureBatchUpload(path, scriptPath); });
    prologue.defaultPointers();
    switch (launched) {
    case BatchLaunch::Launched:
        platform::MsgBox("Batch Secure Ftp website update has been launched.", platform::vbInformation,
                         "Batch Secure Ftp");
        break;
    case BatchLaunch::BadName:
        platform::MsgBox("A folder or file name holding a line break cannot be uploaded.\r\nNothing was sent to "
                         "the website.",
                         platform::vbCritical, "Batch Secure Ftp");
        break;
    case BatchLaunch::NotWritten:
    case BatchLaunch::NotStarted:
        platform::MsgBox("Batch Secure Ftp website update could not be launched.\r\nFile '" + path +
                             "' failed to upload.",
                         platform::vbCritical, "Batch Secure Ftp");
        break;
    }
}

// Uploads the local file into the control's remote folder (then rebuilds the archive index
// when the page passed its window object), or opens the local pane on a local folder. True
// when a file arrived.
bool UploadOrOpenLocal(ButtonPrologue& prologue, const std::string& path) {
    ModuleState& state = moduleState();
    state.paneFolder = path;
    if (!FileSystemObject::FileExists(path)) {
        if (!state.loginSkip) openLocalPane(prologue, path);
        return false;
    }
    prologue.hourglass();
    CheckConnection();
    if (!state.ftpSession) return false;
    const std::string name = nameAfterLastBackslash(path);
    const bool ok = state.ftpSession->FTPUploadFile(path, state.remoteDir + "/" + name);
    if (!ok) {
        prologue.defaultPointers();
        return false;
    }
    // The page shows the folder's documents only once its index is rebuilt, which needs the
    // page's window object; the file has arrived either way.
    if (state.hostObject) UpdateArchiveIndex();
    prologue.defaultPointers();
    platform::MsgBox("File: \"" + path + "\"\r\nwas successfully uploaded to the webserver.", platform::vbInformation,
                     "Upload File");
    return true;
}

}  // namespace

void Kestra::uploadOrOpenLocal() {
    ButtonPrologue prologue(*this, ButtonEntry::Upload);
    UploadOrOpenLocal(prologue, text());
}

void Kestra::cmdUpload_Click() {
    ButtonPrologue prologue(*this, ButtonEntry::Upload);
    ModuleState& state = moduleState();
    prologue.Start();
    if (!FolderAndPathSteps(prologue)) return;
    prologue.run([&] { ReadCourseSettings(state.currentSubject); });
    const std::string path = text();
    if (state.secureFtp && state.batchUpload && !FileSystemObject::FolderExists(path)) {
        secureBatchUpload(prologue, path);
        return;
    }
    prologue.run([&] {
        if (!state.ftpSession || state.ftpSession->GetFTPDirectory().empty()) {
            state.ftpPassword.clear();
            state.loggedIn = false;
        }
    });
    if (!prologue.LoginAndFolderSteps()) return;
    if (!state.loginCancelled) {
        bool ok = false;
        prologue.run([&] { ok = UploadOrOpenLocal(prologue, path); });
        // A folder opened the local pane; only a file that did not arrive is a failure.
        if (!ok && FileSystemObject::FileExists(path)) {
            prologue.defaultPointers();
            platform::MsgBox("File '" + path + "' failed to upload.", platform::vbCritical, "File Upload Status");
        }
    }
    prologue.defaultPointers();
}

void Kestra::showRemote() {
    ModuleState& state = moduleState();
    const std::string path = text();
    state.rdirText = rdir();
    state.paneFolder = path;
#ifdef UPLOAD_HAS_REMOTE_PANE
    if (!state.loginSkip && platform::ui::Forms::get<frmServer>().RefreshList(path)) {
        ButtonPrologue(*this, ButtonEntry::Dnload).defaultPointers();
        platform::ui::Forms::get<frmServer>().showModal();
    }
#endif
}

}  // namespace filemanager
