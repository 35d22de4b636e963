#include "PendingIndexRebuild.h"
#include "TransferPane.h"

#include "ArchiveIndexRefresh.h"
#include "ModuleState.h"
#include "ScreenPointer.h"

namespace filemanager {

PendingIndexRebuild::PendingIndexRebuild(TransferPane& pane, bool withHourglass)
    : pane_(&pane), withHourglass_(withHourglass) {}

void PendingIndexRebuild::runIfPending() {
    if (!pending_ || moduleState().updateArchive <= 0) return;
    pending_ = false;
    if (withHourglass_) showHourglass(true);
    if (pane_) pane_->showIndexRebuild(true);
    UpdateArchiveIndex();
    // The rebuild lets the message loop run; the pane may have gone meanwhile.
    if (pane_) pane_->showIndexRebuild(false);
    if (withHourglass_) showHourglass(false);
}

}  // namespace filemanager
