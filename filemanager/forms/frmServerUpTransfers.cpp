// The local pane's batch runs: Copy Up of the checked files and their local Delete.
#include "frmServerUp.h"
#include "frmMsg.h"

#include "ArchiveIndexRefresh.h"
#include "ConnectionCheck.h"
#include "FileTypes.h"
#include "ModuleState.h"
#include "PageScroller.h"
#include "PaneFormat.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "Forms.h"
#include "ListView.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "RuntimeError.h"
#include "Toolbar.h"
#include "cFTP.h"

#include <QLabel>
#include <QPointer>

#include <filesystem>

namespace filemanager {

namespace {

constexpr int kMaxRetries = 5;

ftpclient::cFTP& session() {
    ModuleState& state = moduleState();
    if (!state.ftpSession) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return *state.ftpSession;
}

void uploadCancelledBeforeAttempt(const std::string& name) {
    ModuleState& state = moduleState();
    state.paneBusy = false;
    showHourglass(false);
    platform::MsgBox("File '" + name + "', copy was cancelled by user!", platform::vbExclamation, kProgramTitle);
    state.cancelFlag = false;
}

void uploadCancelledAfterAttempts(const std::string& name) {
    ModuleState& state = moduleState();
    state.paneBusy = false;
    showHourglass(false);
    state.cancelFlag = false;
    platform::MsgBox("File '" + name + "', upload was cancelled by the user.", platform::vbExclamation, "Upload File");
    showHourglass(true);
    if (state.updateArchive > 0) UpdateArchiveIndex();
    showHourglass(false);
}

}  // namespace

// The control's remote folder below the login folder; the result of entering it is not
// tested here: a folder that cannot be entered makes the uploads fail.
void frmServerUp::setRemoteFolder() {
    ModuleState& state = moduleState();
    session().SetFTPDirectory(TransferFolder(state.remoteBase, state.rdirText, state.startFolder));
}

void frmServerUp::copyUp() {
    ModuleState& state = moduleState();
    QPointer<frmServerUp> self(this);
    auto running = [&] { return self && Timer1->enabled(); };
    // However the run ends, the archive index follows every file that reached the server.
    bool sentAny = false;
    std::string failed;
    auto refreshArchive = [&] {
        if (!sentAny || state.updateArchive <= 0) return;
        sentAny = false;
        showHourglass(true);
        if (self) {
            setPaneEnabled(false);
            showArchiveWait(true);
        }
        UpdateArchiveIndex();
        if (self) {
            showArchiveWait(false);
            setPaneEnabled(true);
        }
        showHourglass(false);
    };
    try {
        state.cancelFlag = false;
        state.updateArchive = 1;
        if (sizeColour_ == kOverCapacityColour) {
            platform::MsgBox("You cannot upload this much data.\r\nYour limit is " + std::to_string(state.uploadCapacityMB) +
                                 " meg.",
                             platform::vbCritical, kProgramTitle);
            return;
        }
        CheckConnection();
        if (!self) return;
        setRemoteFolder();

        lockButtonsForRun();
        showHourglass(true);
        startMarker();
        state.paneBusy = true;
        const bool perFile = !selectRunTransferType();

        bool lastResult = false;
        int met = 0;
        const int rows = lvServer->itemCount();
        PageScroller pages(rows);
        if (rows > 0) scrollToRow(1);
        clearSelection();

        for (int row = 1; row <= rows; ++row) {
            if (!lvServer->checked(row)) continue;
            ++met;
            const std::string name = lvServer->text(row).toStdString();
            for (int tries = 0;;) {
                if (!running()) {
                    uploadCancelledBeforeAttempt(name);
                    refreshArchive();
                    return;
                }
                lbout->setText(QString::fromStdString(localFolder + name));
                lvServer->setSmallIcon(row, kInTransferImage);
                selectRow(row);
                if (const int target = pages.scrollTargetFor(row)) scrollToRow(target);
                if (perFile) SetTransferByExt(name);
                if (session().GetFTPDirectory().empty()) {
                    CheckConnection();
                    if (!self) {
                        uploadCancelledBeforeAttempt(name);
                        refreshArchive();
                        return;
                    }
                    setRemoteFolder();
                }
                lastResult = session().FTPUploadFile(localFolder + name, name);
                if (lastResult && self) {
                    lvServer->setSmallIcon(row, kSentImage);
                    lvServer->setChecked(row, false);
                    lvServer->topLevelItem(row - 1)->setSelected(false);
                    computeSize();
                }
                if (lastResult || ++tries > kMaxRetries || state.cancelFlag) break;
            }
            if (lastResult) {
                sentAny = true;
                continue;
            }
            failed += (failed.empty() ? "" : ", ") + name;
            if (!running()) {
                uploadCancelledAfterAttempts(name);
                return;
            }
            ImgUpload->hide();
            showHourglass(false);
            platform::MsgBox("File '" + name + "', cannot copy to the server at this time!\r\nPlease try again later.",
                             platform::vbCritical, kProgramTitle);
            if (running()) {
                ImgUpload->show();
                showHourglass(true);
            }
        }

        if (!self) return;
        stopMarker();
        state.paneBusy = false;
        lbout->clear();
        if (met > 0) {
            restoreTypeIcons();
            // Once any file arrived, also when a later one did not; the files that did not are named.
            refreshArchive();
            if (!self) return;
            platform::ui::Forms::unload<frmMsg>();
            showHourglass(false);
            platform::MsgBox(failed.empty() ? std::string("Copy Operation is Complete!")
                                            : "Copy Operation is Complete!\r\nThese files could not be copied: " + failed,
                             platform::vbInformation, kProgramTitle);
        }
        showHourglass(false);
        if (self) enableAllButtons();
    } catch (const std::exception&) {
        // Only Exit stays usable.
        showHourglass(false);
        state.paneBusy = false;
        if (self) {
            ImgUpload->hide();
            Timer1->setEnabled(false);
        }
        refreshArchive();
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
    for (int row = 1; row <= lvServer->itemCount(); ++row) {
        if (!lvServer->checked(row)) continue;
        const std::string name = lvServer->text(row).toStdString();
        std::error_code error;
        if (std::filesystem::remove(platform::hostPath(localFolder + name), error) && !error)
            deleted = true;
        else
            failed += (failed.empty() ? "" : ", ") + name;
    }
    stopMarker();
    state.paneBusy = false;
    if (!failed.empty()) {
        // A locked, read-only or vanished file stays listed; the others are gone.
        showHourglass(false);
        platform::MsgBox("File '" + failed + "', could not be deleted.", platform::vbCritical, kProgramTitle);
    }
    if (deleted) {
        showHourglass(true);
        RefreshList(state.paneFolder);
        showHourglass(false);
        platform::MsgBox("Delete Operation is Complete!", platform::vbInformation, kProgramTitle);
    }
    showHourglass(false);
}

}  // namespace filemanager
