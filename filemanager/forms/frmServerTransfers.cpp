// The remote pane's batch runs: Copy Down and Delete of the checked rows.
#include "frmServer.h"
#include "PaneSession.h"
#include "PendingIndexRebuild.h"

#include "ConnectionCheck.h"
#include "LocalFolderListing.h"
#include "ModuleState.h"
#include "PaneFormat.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "ListView.h"
#include "MessageBox.h"
#include "RuntimeError.h"
#include "ServerNames.h"
#include "cFTP.h"

#include <QLabel>
#include <QPointer>

namespace filemanager {

namespace {

void anchorToStart(std::string& folder) {
    const std::string& start = moduleState().startFolder;
    if (folder.compare(0, start.size(), start) != 0) folder = collapseSlashes(start + "/" + folder);
}

// The errors of a local file that cannot be created or written.
bool isPathAccessError(int number) { return number == 75 || number == 70; }

// The checked files whose names cannot be local file names.
void showPassedOver(const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string list;
    for (const std::string& name : names) list += "\n" + platform::printableName(name);
    platform::MsgBox("These files were not copied, because their names cannot be used for a file on the local PC:" +
                         list,
                     platform::vbExclamation, "Download File");
}

// One download into the local folder; a target that cannot take the file ends the run.
bool downloadFile(const std::string& localFolder, const std::string& name) {
    const std::string target = localFolder + name;
    switch (CheckDownloadTarget(target)) {
    case DownloadTarget::FolderMissing: throw platform::RuntimeError(76, "Path not found");
    case DownloadTarget::NotWritable: throw platform::RuntimeError(75, "Path/File access error");
    case DownloadTarget::Writable: break;
    }
    return PaneSession().FTPDownloadFile(target, name);
}

}  // namespace

void frmServer::copyDown() {
    ModuleState& state = moduleState();
    QPointer<frmServer> self(this);
    try {
        state.cancelFlag = false;
        state.updateArchive = 1;
        anchorToStart(state.remoteRoot);
        anchorToStart(state.rdirText);
        PaneSession().SetFTPDirectory(state.rdirText);

        CopySteps steps;
        // Shown because it is on the server, but never written outside the local folder.
        steps.passOver = [](const std::string& name) { return !platform::localNameAllowed(name); };
        steps.status = [&state](const std::string& name) { return RemoteWorkText(state.rdirText, name); };
        steps.transfer = [this](const std::string& name) { return downloadFile(localFolder, name); };
        steps.failure = [](const std::string& name) {
            return "File, '" + name +
                   "', cannot be downloaded to the local PC!\r\nPlease verify the drive and directory are correct.";
        };
        steps.doneImage = kReceivedImage;
        const CopyOutcome outcome = copyCheckedRows(steps);
        if (outcome.end == CopyOutcome::End::CancelledAfterAttempts)
            reportCancelled("File, '" + outcome.name + "', was cancelled by the user.", "Download File");
        if (outcome.end != CopyOutcome::End::Finished) return;

        showHourglass(false);
        enableAllButtons();
        if (outcome.met == 0) return;
        showPassedOver(outcome.passedOver);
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
    PendingIndexRebuild archive(*this, false);
    std::string failed;
    try {
        anchorToStart(state.rdirText);
        PaneSession().SetFTPDirectory(state.rdirText);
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
                    reportCancelled("File '" + name + "', delete was cancelled by user!", kProgramTitle);
                    if (self) RefreshList(state.paneFolder);
                    archive.runIfPending();
                    return;
                }
                lbout->setText(QString::fromStdString(RemoteWorkText(state.rdirText, name)));
                if (PaneSession().GetFTPDirectory().empty()) {
                    CheckConnection();
                    PaneSession().SetFTPDirectory(state.rdirText);
                }
                lastResult = PaneSession().DeleteFTPFile(name);
                if (lastResult || ++tries > kMaxRetries || state.cancelFlag) break;
            }
            if (lastResult) {
                archive.fileChanged();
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
        if (archive.pending()) {
            showHourglass(true);
            RefreshList(state.paneFolder);
            archive.runIfPending();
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
        archive.runIfPending();
        showHourglass(false);
    }
}

}  // namespace filemanager
