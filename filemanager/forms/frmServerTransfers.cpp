// The remote pane's batch runs: Copy Down and Delete of the checked rows.
#include "frmServer.h"

#include "ArchiveIndexRefresh.h"
#include "ConnectionCheck.h"
#include "FileTypes.h"
#include "LocalFolderListing.h"
#include "ModuleState.h"
#include "PageScroller.h"
#include "PaneFormat.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "ListView.h"
#include "MessageBox.h"
#include "RuntimeError.h"
#include "ServerNames.h"
#include "Toolbar.h"
#include "cFTP.h"

#include <QLabel>
#include <QPointer>

namespace filemanager {

namespace {

// Each checked file gets this many attempts.
constexpr int kMaxRetries = 5;

ftpclient::cFTP& session() {
    ModuleState& state = moduleState();
    if (!state.ftpSession) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return *state.ftpSession;
}

void anchorToStart(std::string& folder) {
    const std::string& start = moduleState().startFolder;
    if (folder.compare(0, start.size(), start) != 0) folder = collapseSlashes(start + "/" + folder);
}

// The errors of a local file that cannot be created or written.
bool isPathAccessError(int number) { return number == 75 || number == 70; }

void setRemoteFolderAgain() {
    ModuleState& state = moduleState();
    CheckConnection();
    session().SetFTPDirectory(TransferFolder(state.remoteBase, state.rdirText, state.startFolder));
}

// Exit noticed before an attempt.
void copyCancelledBeforeAttempt(const std::string& name) {
    ModuleState& state = moduleState();
    state.paneBusy = false;
    showHourglass(false);
    platform::MsgBox("File '" + name + "', copy was cancelled by user!", platform::vbExclamation, kProgramTitle);
    state.cancelFlag = false;
}

// Exit noticed after the attempts at a file.
void copyCancelledAfterAttempts(const std::string& name) {
    ModuleState& state = moduleState();
    state.paneBusy = false;
    showHourglass(false);
    platform::MsgBox("File, '" + name + "', was cancelled by the user.", platform::vbExclamation, "Download File");
    state.cancelFlag = false;
}

// The checked files whose names cannot be local file names.
void showPassedOver(const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string list;
    for (const std::string& name : names) list += "\n" + platform::printableName(name);
    platform::MsgBox("These files were not copied, because their names cannot be used for a file on the local PC:" +
                         list,
                     platform::vbExclamation, "Download File");
}

}  // namespace

void frmServer::copyDown() {
    ModuleState& state = moduleState();
    QPointer<frmServer> self(this);
    // Exit during a transfer disables the timer and may unload the pane.
    auto running = [&] { return self && Timer1->enabled(); };
    try {
        state.cancelFlag = false;
        state.updateArchive = 1;
        anchorToStart(state.remoteRoot);
        anchorToStart(state.rdirText);
        session().SetFTPDirectory(state.rdirText);

        lockButtonsForRun();
        startMarker();
        state.paneBusy = true;
        const bool perFile = !selectRunTransferType();

        clearSelection();
        showHourglass(true);
        const int rows = lvServer->itemCount();
        PageScroller pages(rows);
        if (rows > 0) scrollToRow(1);

        int met = 0;
        std::vector<std::string> passedOver;
        for (int row = 1; row <= rows; ++row) {
            if (!lvServer->checked(row)) continue;
            ++met;
            const std::string name = lvServer->text(row).toStdString();
            // Shown because it is on the server, but never written outside the local folder.
            if (!platform::localNameAllowed(name)) {
                passedOver.push_back(name);
                continue;
            }
            bool received = false;
            for (int tries = 0;;) {
                if (!running()) {
                    copyCancelledBeforeAttempt(name);
                    return;
                }
                lbout->setText(QString::fromStdString(RemoteWorkText(state.rdirText, name)));
                lvServer->setSmallIcon(row, kInTransferImage);
                selectRow(row);
                if (const int target = pages.scrollTargetFor(row)) scrollToRow(target);
                if (perFile) SetTransferByExt(name);
                if (session().GetFTPDirectory().empty()) setRemoteFolderAgain();
                if (!self) {
                    copyCancelledBeforeAttempt(name);
                    return;
                }
                const std::string target = localFolder + name;
                switch (CheckDownloadTarget(target)) {
                case DownloadTarget::FolderMissing: throw platform::RuntimeError(76, "Path not found");
                case DownloadTarget::NotWritable: throw platform::RuntimeError(75, "Path/File access error");
                case DownloadTarget::Writable: break;
                }
                received = session().FTPDownloadFile(target, name);
                if (received && self) {
                    lvServer->setSmallIcon(row, kReceivedImage);
                    lvServer->setChecked(row, false);
                    lvServer->topLevelItem(row - 1)->setSelected(false);
                    computeSize();
                }
                if (received || ++tries > kMaxRetries || state.cancelFlag) break;
            }
            if (received) continue;
            showHourglass(false);
            if (!running()) {
                copyCancelledAfterAttempts(name);
                return;
            }
            ImgUpload->hide();
            platform::MsgBox("File, '" + name +
                                 "', cannot be downloaded to the local PC!\r\nPlease verify the drive and directory are "
                                 "correct.",
                             platform::vbCritical, kProgramTitle);
            if (running()) {
                showHourglass(true);
                ImgUpload->show();
            }
        }

        if (!self) return;
        stopMarker();
        state.paneBusy = false;
        showHourglass(false);
        enableAllButtons();
        lbout->clear();
        if (met == 0) return;
        restoreTypeIcons();
        showPassedOver(passedOver);
        platform::MsgBox("Copy Operation is Complete!", platform::vbInformation, kProgramTitle);
    } catch (const std::exception& error) {
        // The run ends here with only Exit usable; paneBusy stays, the marker stays put.
        showHourglass(false);
        const auto* runtime = dynamic_cast<const platform::RuntimeError*>(&error);
        if (runtime && isPathAccessError(runtime->number()))
            platform::MsgBox("Invalid Destination Path.", platform::vbCritical, "Error");
        else
            platform::MsgBox("Download Error.", platform::vbCritical, "Error");
        if (self) Timer1->setEnabled(false);
    }
}

void frmServer::deleteChecked() {
    ModuleState& state = moduleState();
    QPointer<frmServer> self(this);
    auto running = [&] { return self && Timer1->enabled(); };
    // However the run ends, the archive index follows every file that went from the server.
    bool deletedAny = false;
    std::string failed;
    auto refreshArchive = [&] {
        if (!deletedAny || state.updateArchive <= 0) return;
        deletedAny = false;
        if (self) {
            Toolbar1->setEnabled(false);
            lvServer->setEnabled(false);
            showArchiveWait(true);
        }
        UpdateArchiveIndex();
        if (self) {
            showArchiveWait(false);
            Toolbar1->setEnabled(true);
            lvServer->setEnabled(true);
        }
    };
    try {
        anchorToStart(state.rdirText);
        session().SetFTPDirectory(state.rdirText);
        if (platform::MsgBox("Are you sure you want to delete the checked files?",
                             platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                             kProgramTitle) != platform::vbYes)
            return;

        lockButtonsForRun();
        showHourglass(true);
        state.paneBusy = true;
        startMarker();
        bool lastResult = false;
        const int rows = lvServer->itemCount();
        for (int row = 1; row <= rows; ++row) {
            if (state.cancelFlag) break;
            if (!self || !lvServer->checked(row)) continue;
            const std::string name = lvServer->text(row).toStdString();
            for (int tries = 0;;) {
                if (!running()) {
                    state.paneBusy = false;
                    showHourglass(false);
                    platform::MsgBox("File '" + name + "', delete was cancelled by user!", platform::vbExclamation,
                                     kProgramTitle);
                    state.cancelFlag = false;
                    if (self) RefreshList(state.paneFolder);
                    refreshArchive();
                    return;
                }
                lbout->setText(QString::fromStdString(RemoteWorkText(state.rdirText, name)));
                if (session().GetFTPDirectory().empty()) {
                    CheckConnection();
                    session().SetFTPDirectory(state.rdirText);
                }
                lastResult = session().DeleteFTPFile(name);
                if (lastResult || ++tries > kMaxRetries || state.cancelFlag) break;
            }
            if (lastResult) {
                deletedAny = true;
                continue;
            }
            failed += (failed.empty() ? "" : ", ") + name;
            showHourglass(false);
            platform::MsgBox("File '" + name + "', could not be deleted.  Please try again later.", platform::vbCritical,
                             kProgramTitle);
            showHourglass(true);
        }

        if (!self) return;
        stopMarker();
        state.paneBusy = false;
        state.cancelFlag = false;
        showHourglass(false);
        // The list and the index follow the server once any file went, also when a later one
        // could not go; the files that stayed are named.
        if (deletedAny) {
            showHourglass(true);
            RefreshList(state.paneFolder);
            refreshArchive();
            if (!self) return;
            showHourglass(false);
            platform::MsgBox(failed.empty()
                                 ? std::string("Delete Operation is Complete!")
                                 : "Delete Operation is Complete!\r\nThese files could not be deleted: " + failed,
                             platform::vbInformation, kProgramTitle);
        }
        if (self) enableAllButtons();
    } catch (const std::exception&) {
        // Buttons, marker and paneBusy stay: the user leaves the pane with Exit.
        showHourglass(false);
        refreshArchive();
        showHourglass(false);
    }
}

}  // namespace filemanager
