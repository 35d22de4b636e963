// The local pane's batch runs: Copy Up of the checked files and their local Delete.
#include "frmServerUp.h"
#include "PaneSession.h"
#include "PendingIndexRebuild.h"
#include "frmMsg.h"

#include "ArchiveIndexRefresh.h"
#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "Forms.h"
#include "ListView.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "cFTP.h"

#include <QLabel>
#include <QPointer>

#include <filesystem>

namespace filemanager {

// Exit noticed after the attempts at a file: the index is rebuilt over what is there.
void frmServerUp::uploadCancelledAfterAttempts(const std::string& name) {
    // This function is static and uses no member of the pane, so it does not depend on the pane
    // still being open.
    reportCancelled("File '" + name + "', upload was cancelled by the user.", "Upload File");
    showHourglass(true);
    // copyUp sets updateArchive to 1 at its start; a value of 0 or less leaves the index as it is.
    if (moduleState().updateArchive > 0) UpdateArchiveIndex();
    showHourglass(false);
}

void frmServerUp::copyUp() {
    ModuleState& state = moduleState();
    QPointer<frmServerUp> self(this);
    // However the run ends, the archive index follows every file that reached the server.
    PendingIndexRebuild archive(*this, true);
    try {
        state.cancelFlag = false;
        state.updateArchive = 1;
        // The sizes are not added up again here. The test relies on the colour that the last
        // computeSize left, so that method has to run after each change of the checks.
        if (sizeColour_ == kOverCapacityColour) {
            platform::MsgBox("You cannot upload this much data.\r\nYour limit is " + std::to_string(state.uploadCapacityMB) +
                                 " meg.",
                             platform::vbCritical, kProgramTitle);
            return;
        }
        CheckConnection();
        if (!self) return;
        // The uploads below pass bare file names, so the session must stand in the target folder
        // before the first one, and after CheckConnection, which may have renewed the session.
        enterTransferFolder();

        CopySteps steps;
        steps.status = [this](const std::string& name) { return localFolder + name; };
        steps.transfer = [this, &archive](const std::string& name) {
            const bool sent = PaneSession().FTPUploadFile(localFolder + name, name);
            // Only a file that was really sent marks the index as outdated, so a run in which
            // every upload fails leaves nothing to rebuild.
            if (sent) archive.fileChanged();
            return sent;
        };
        steps.failure = [](const std::string& name) {
            return "File '" + name + "', cannot copy to the server at this time!\r\nPlease try again later.";
        };
        steps.doneImage = kSentImage;
        const CopyOutcome outcome = copyCheckedRows(steps);
        switch (outcome.end) {
        // Files sent before the cancel are already on the server, so the index is brought up to
        // date before leaving.
        case CopyOutcome::End::Cancelled: archive.runIfPending(); return;
        case CopyOutcome::End::CancelledAfterAttempts: uploadCancelledAfterAttempts(outcome.name); return;
        // The pane is gone, so nothing of it may be used here; the local archive object still goes
        // out of scope normally.
        case CopyOutcome::End::PaneClosed: return;
        case CopyOutcome::End::Finished: break;
        }

        // When no checked row was met, the rebuild and the closing message are skipped and the
        // buttons are simply enabled again.
        if (outcome.met > 0) {
            // Once any file arrived, also when a later one did not; the files that did not are named.
            archive.runIfPending();
            // The pane may have closed during the rebuild, and then the message is left out too.
            if (!self) return;
            platform::ui::Forms::unload<frmMsg>();
            showHourglass(false);
            platform::MsgBox(outcome.failed.empty()
                                 ? std::string("Copy Operation is Complete!")
                                 : "Copy Operation is Complete!\r\nThese files could not be copied: " + outcome.failed,
                             platform::vbInformation, kProgramTitle);
        }
        showHourglass(false);
        if (self) enableAllButtons();
    } catch (const std::exception&) {
        // Only Exit stays usable.
        showHourglass(false);
        // With paneBusy cleared, queryUnload lets the pane go at the first Exit instead of turning
        // it down.
        state.paneBusy = false;
        if (self) {
            ImgUpload->hide();
            Timer1->setEnabled(false);
        }
        // Files that arrived before the error still get into the index.
        archive.runIfPending();
    }
}

void frmServerUp::deleteChecked() {
    ModuleState& state = moduleState();
    showHourglass(false);
    if (platform::MsgBox("Are you sure you want to delete the checked files?",
                         platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                         kProgramTitle) != platform::vbYes)
        return;
    showHourglass(true);
    startMarker();
    state.paneBusy = true;
    bool deleted = false;
    std::string failed;
    // No row is removed inside the loop, so the row numbers stay valid; the list is renewed once
    // at the end.
    for (int row = 1; row <= lvServer->itemCount(); ++row) {
        if (!lvServer->checked(row)) continue;
        const std::string name = lvServer->text(row).toStdString();
        std::error_code error;
        // remove returns false without an error for a file that does not exist, so the return
        // value is tested as well as the error code. A file that has already vanished is thus
        // named among the failures.
        if (std::filesystem::remove(platform::hostPath(localFolder + name), error) && !error)
            deleted = true;
        else
            failed += (failed.empty() ? "" : ", ") + name;
    }
    stopMarker();
    // Cleared before RefreshList, which can unload this pane; queryUnload would turn that request
    // down while paneBusy is set.
    state.paneBusy = false;
    if (!failed.empty()) {
        // A locked, read-only or vanished file stays listed; the others are gone.
        showHourglass(false);
        // The names are joined into one text, so two failures read as "a.txt, b.txt" in a single
        // message.
        platform::MsgBox("File '" + failed + "', could not be deleted.", platform::vbCritical, kProgramTitle);
    }
    // If nothing was deleted the list still holds and no refresh is needed. When some files went
    // and others stayed, both messages appear, the failures first.
    if (deleted) {
        showHourglass(true);
        RefreshList(state.paneFolder);
        showHourglass(false);
        platform::MsgBox("Delete Operation is Complete!", platform::vbInformation, kProgramTitle);
    }
    showHourglass(false);
}

}  // namespace filemanager
