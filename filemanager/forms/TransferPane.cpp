#include "TransferPane.h"
#include "PaneSession.h"

#include "ConnectionCheck.h"
#include "FileTypes.h"
#include "ModuleState.h"
#include "PageScroller.h"
#include "PaneFormat.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "ListView.h"
#include "MessageBox.h"
#include "Toolbar.h"
#include "cFTP.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace filemanager {

void TransferPane::reportCancelled(const std::string& prompt, const char* title) {
    ModuleState& state = moduleState();
    state.paneBusy = false;
    showHourglass(false);
    platform::MsgBox(prompt, platform::vbExclamation, title);
    state.cancelFlag = false;
}

// Whether the folder could be entered is not tested here: a folder that cannot be entered
// makes the transfers fail.
void TransferPane::enterTransferFolder() {
    const ModuleState& state = moduleState();
    PaneSession().SetFTPDirectory(TransferFolder(state.remoteBase, state.rdirText, state.startFolder));
}

bool TransferPane::reconnectIfLost(const QPointer<TransferPane>& pane) {
    if (PaneSession().GetFTPDirectory().empty()) {
        CheckConnection();
        if (!pane) return false;
        enterTransferFolder();
    }
    return !pane.isNull();
}

void TransferPane::setPaneEnabled(bool enabled) {
    Toolbar1->setEnabled(enabled);
    lvServer->setEnabled(enabled);
}

void TransferPane::showIndexRebuild(bool rebuilding) {
    if (rebuilding) {
        setPaneEnabled(false);
        showArchiveWait(true);
    } else {
        showArchiveWait(false);
        setPaneEnabled(true);
    }
}

void TransferPane::disableCopyRenameView() {
    for (int i : {kCopy, kRename, kView}) setButtonEnabled(i, false);
}

bool TransferPane::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) activatePane();
    return FilePane::event(event);
}

void TransferPane::unloadStoppingRun() {
    ModuleState& state = moduleState();
    if (Timer1->enabled()) {
        ImgUpload->hide();
        Timer1->setEnabled(false);
        // The transfer in progress stops at its next block; the plain session closes after it.
        state.cancelFlag = true;
        closeSessionAfterTransfer();
        unload();
    } else {
        state.paneBusy = false;
        state.cancelFlag = true;
        unload();
    }
    state.paneBusy = false;
}

TransferPane::CopyOutcome TransferPane::copyCheckedRows(const CopySteps& steps) {
    ModuleState& state = moduleState();
    QPointer<TransferPane> self(this);
    // Exit during a transfer disables the timer and may unload the pane.
    auto running = [&] { return self && Timer1->enabled(); };
    CopyOutcome outcome;
    auto ended = [&](CopyOutcome::End end, const std::string& name) {
        outcome.end = end;
        outcome.name = name;
        return outcome;
    };

    const bool perFile = startRun();
    const int rows = lvServer->itemCount();
    PageScroller pages(rows);
    if (rows > 0) scrollToRow(1);

    for (int row = 1; row <= rows; ++row) {
        if (!lvServer->checked(row)) continue;
        ++outcome.met;
        const std::string name = lvServer->text(row).toStdString();
        if (steps.passOver && steps.passOver(name)) {
            outcome.passedOver.push_back(name);
            continue;
        }
        const Attempts result = attemptFile(RowInWork{row, name, perFile, pages}, steps);
        if (result == Attempts::Arrived) continue;
        if (result == Attempts::Cancelled) {
            reportCancelled("File '" + name + "', copy was cancelled by user!", kProgramTitle);
            return ended(CopyOutcome::End::Cancelled, name);
        }
        outcome.failed += (outcome.failed.empty() ? "" : ", ") + name;
        if (!running()) return ended(CopyOutcome::End::CancelledAfterAttempts, name);
        reportFailedFile(steps.failure(name));
    }

    if (!self) return ended(CopyOutcome::End::PaneClosed, std::string());
    stopMarker();
    state.paneBusy = false;
    lbout->clear();
    if (outcome.met > 0) restoreTypeIcons();
    return outcome;
}

bool TransferPane::startRun() {
    lockButtonsForRun();
    showHourglass(true);
    startMarker();
    moduleState().paneBusy = true;
    const bool perFile = !selectRunTransferType();
    clearSelection();
    return perFile;
}

void TransferPane::reportFailedFile(const std::string& prompt) {
    QPointer<TransferPane> self(this);
    ImgUpload->hide();
    showHourglass(false);
    platform::MsgBox(prompt, platform::vbCritical, kProgramTitle);
    // Exit may have come while the message was up.
    if (self && Timer1->enabled()) {
        ImgUpload->show();
        showHourglass(true);
    }
}

TransferPane::Attempts TransferPane::attemptFile(const RowInWork& work, const CopySteps& steps) {
    QPointer<TransferPane> self(this);
    for (int tries = 0;;) {
        if (!self || !Timer1->enabled()) return Attempts::Cancelled;
        lbout->setText(QString::fromStdString(steps.status(work.name)));
        lvServer->setSmallIcon(work.row, kInTransferImage);
        selectRow(work.row);
        if (const int target = work.pages.scrollTargetFor(work.row)) scrollToRow(target);
        if (work.perFile) SetTransferByExt(work.name);
        if (!reconnectIfLost(self)) return Attempts::Cancelled;
        const bool arrived = steps.transfer(work.name);
        if (arrived && self) markArrived(work.row, steps.doneImage);
        if (arrived) return Attempts::Arrived;
        if (++tries > kMaxRetries || moduleState().cancelFlag) return Attempts::Failed;
    }
}

// The row is done: its picture says so, its check and selection go, the totals follow.
void TransferPane::markArrived(int row, int image) {
    lvServer->setSmallIcon(row, image);
    lvServer->setChecked(row, false);
    lvServer->topLevelItem(row - 1)->setSelected(false);
    computeSize();
}

}  // namespace filemanager
