// The upload picture imgUp of the local file browser and the module procedure behind it.
#include "UploadOneFile.h"

#include "ArchiveIndexRefresh.h"
#include "ConnectionCheck.h"
#include "FileTypes.h"
#include "ModuleState.h"
#include "PathProcedures.h"
#include "RemoteDirSize.h"
#include "frmDir.h"

#include "FileSystemObject.h"
#include "Forms.h"
#include "MessageBox.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "Strings.h"
#include "cFTP.h"

#include <QPushButton>

#include <cmath>
#include <cstdint>

namespace filemanager {

namespace {

using platform::ui::Forms;

void pointer(bool busy) { platform::ui::setMousePointer(busy ? platform::ui::vbHourglass : platform::ui::vbDefault); }

std::string foldOnce(const std::string& path) { return platform::replaceAll(path, "//", "/"); }

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += "/";
    return path;
}

frmDir* loadedBrowser() { return Forms::isLoaded<frmDir>() ? &Forms::get<frmDir>() : nullptr; }

}  // namespace

std::string AllowedExtensionsText() {
    const std::vector<std::string>& entries = moduleState().extFilterList;
    std::string text = "Please choose one of:\r\n";
    // The last entry is the empty text after the closing ";".
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        text += entries[i] + ", ";
        if ((i + 1) % 8 == 0) text += "\r\n";
    }
    const std::size_t comma = text.rfind(',');
    if (comma != std::string::npos) text[comma] = '.';
    return text;
}

std::string UploadTarget(const std::string& localPath) {
    const ModuleState& state = moduleState();
    const std::size_t slash = localPath.rfind('\\');
    const std::string name = slash == std::string::npos ? "" : localPath.substr(slash + 1);
    std::string remote = withSlash(foldOnce(withSlash(state.remoteBase) + state.rdirText)) + name;
    if (remote.compare(0, state.startFolder.size(), state.startFolder) != 0)
        remote = foldOnce(state.startFolder + remote);
    return remote;
}

bool UploadOneFile(const std::string& localPath) {
    ModuleState& state = moduleState();
    pointer(false);
    if (frmDir* browser = loadedBrowser()) {
        browser->EnableControls(false);
        // Exit stays usable to cancel the transfer.
        browser->cmdCancel->setEnabled(true);
    }
    state.paneFolder = localPath;
    if (!platform::FileSystemObject::FileExists(localPath)) return false;
    CheckConnection();
    if (!state.ftpSession) return false;
    const std::string remote = UploadTarget(localPath);
    const std::string name = remote.substr(remote.rfind('/') + 1);
    if (!ExtInFilter(FileExt(name))) {
        platform::MsgBox("Invalid Filename to upload.\r\n\r\n" + AllowedExtensionsText(), platform::vbCritical,
                         "Upload File");
        return false;
    }
    pointer(true);
    const bool ok = state.ftpSession->FTPUploadFile(localPath, remote);
    // A cancelled transfer removed its partial file; the page is rebuilt over what is there.
    if ((ok || state.cancelFlag) && state.updateArchive > 0) {
        frmDir* browser = loadedBrowser();
        const bool visible = browser && browser->isVisible();
        if (visible) {
            browser->EnableControls(false);
            showArchiveUpdate(*browser, true);
        }
        UpdateArchiveIndex();
        if ((browser = loadedBrowser()) && visible) {
            showArchiveUpdate(*browser, false);
            browser->cmdCancel->setText("&Exit");
            browser->EnableControls(true);
        }
    }
    pointer(false);
    if (ok)
        platform::MsgBox("File: " + localPath + "\r\nwas successfully uploaded\r\nto the website.",
                         platform::vbInformation, "Upload File");
    state.cancelFlag = false;
    return ok;
}

void frmDir::imgUp_Click() {
    ModuleState& state = moduleState();
    try {
        state.updateArchive = 1;
        EnableControls(false);
        const std::string name = selectedEntry();
        if (name.empty()) {
            platform::MsgBox("Cannot upload file.\r\nNo file was selected.", platform::vbCritical,
                             "Error in File Upload");
            EnableControls(true);
            return;
        }
        cmdCancel->setText("&Cancel");
        if (!state.ftpSession || state.ftpSession->GetFTPDirectory().empty()) {
            pointer(true);
            CheckConnection();
            GotoArchiveDir();
        }
        pointer(true);
        const double used = RemoteDirSize(state.remoteDir);
        if (used < 0) {
            // The folder was reported and the login reset.
            pointer(false);
            EnableControls(true);
            unload();
            return;
        }
        const double megabytes = (used + state.selectedFileSize) / 1000000.0;
        if (megabytes <= state.uploadCapacityMB) {
            state.paneBusy = true;
            if (state.ftpSession) state.ftpSession->SetTransferBinary();
            const std::string localPath = folderText() + name;
            if (!UploadOneFile(localPath))
                platform::MsgBox("Upload of file '" + localPath + "' failed.", platform::vbCritical,
                                 "Upload File Status");
            state.paneBusy = false;
            pointer(false);
            if (Forms::isLoaded<frmDir>()) unsetCursor();
        } else {
            pointer(false);
            const std::string capacity = std::to_string(state.uploadCapacityMB);
            platform::MsgBox("You have reached your assigned capacity of " + capacity + " MB of disk space.\r\n" +
                                 "You should delete some files on the website or upload a smaller file.\r\n" +
                                 "Assigned Capacity: " + capacity + " MB\r\n" + "Attempted Capacity: " +
                                 platform::formatGrouped(std::llround(megabytes)) + " MB",
                             platform::vbInformation, "Capacity Exceeded");
        }
        // The run is over, whatever became of it: the button closes the window again.
        cmdCancel->setText("&Exit");
        EnableControls(true);
    } catch (const std::exception& error) {
        const auto* runtime = dynamic_cast<const platform::RuntimeError*>(&error);
        pointer(false);
        platform::MsgBox("Error: " + std::to_string(runtime ? runtime->number() : 0) + "\r\n" + error.what(),
                         platform::vbCritical, "Error Upload from Browse");
        EnableControls(true);
    }
}

}  // namespace filemanager
