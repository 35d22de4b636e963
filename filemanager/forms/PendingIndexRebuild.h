#pragma once
// The archive index page follows every file a pane's run put onto or took off the server,
// however the run ends: the run notes each such file, and each of its ways out asks for the
// rebuild, which runs once for what was noted since the last one.
#include <QPointer>

namespace filemanager {

class TransferPane;

class PendingIndexRebuild {
public:
    // withHourglass: the pointer shows the hourglass while the index is rebuilt.
    PendingIndexRebuild(TransferPane& pane, bool withHourglass);

    void fileChanged() { pending_ = true; }
    // A file changed since the last rebuild.
    bool pending() const { return pending_; }
    // Rebuilds the index when a file changed since the last rebuild and the control's press
    // asked for it; the pane, while it is there, is locked meanwhile.
    void runIfPending();

private:
    QPointer<TransferPane> pane_;
    bool withHourglass_;
    bool pending_ = false;
};

}  // namespace filemanager
