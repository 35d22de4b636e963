#pragma once
// What the remote and the local pane do alike around their batch runs: the Copy run over the
// checked rows, Exit while a run is busy, the pane locked while the archive index is rebuilt,
// and the activation hook. Each pane gives the run its own direction: the status text, the
// transfer of one file and the report of a file that did not arrive.
#include "FilePane.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace filemanager {

class PageScroller;

class TransferPane : public FilePane {
    Q_OBJECT
public:
    using FilePane::FilePane;

    // The toolbar and the list together.
    void setPaneEnabled(bool enabled);
    // The pane locked with the status line saying so while the archive index is rebuilt.
    void showIndexRebuild(bool rebuilding);
    // Copy, Rename and View off: for a pane opened on top of the other one, or one without a
    // local folder.
    void disableCopyRenameView();
    // Each activation of the window.
    virtual void activatePane() = 0;

protected:
    // Each checked file gets this many attempts after its first.
    static constexpr int kMaxRetries = 5;

    // The direction of a Copy run.
    struct CopySteps {
        // Unset, or true for a listed file that is never transferred (its name is collected).
        std::function<bool(const std::string& name)> passOver;
        // The status line while the file is worked on.
        std::function<std::string(const std::string& name)> status;
        // One attempt at the file, with the remote folder current; true when it arrived. An
        // exception ends the run and reaches the pane.
        std::function<bool(const std::string& name)> transfer;
        // The message of a file that did not arrive after all its attempts.
        std::function<std::string(const std::string& name)> failure;
        // The row's picture once its file arrived.
        int doneImage = 0;
    };
    struct CopyOutcome {
        enum class End {
            Finished,                // every checked row was met; the marker is stopped
            PaneClosed,              // the pane went during the run
            Cancelled,               // Exit before an attempt; the cancel was reported
            CancelledAfterAttempts,  // Exit while the file failed; the pane reports it
        };
        End end = End::Finished;
        int met = 0;         // checked rows met
        std::string name;    // the file in work when the run was cancelled
        std::string failed;  // the files that did not arrive, ", " between them
        std::vector<std::string> passedOver;
    };
    // Each checked row in list order gets its attempts; a file that keeps failing is reported
    // and the run goes on. Exit (the marker's timer off) ends the run at the next check.
    CopyOutcome copyCheckedRows(const CopySteps& steps);

    // Exit noticed during a run: the pane is no longer busy, the message says what was
    // cancelled, and the cancel flag is cleared for the next run.
    static void reportCancelled(const std::string& prompt, const char* title);
    // The control's remote folder below the login folder, where the transfers work.
    static void enterTransferFolder();

    // Exit: a busy run stops at its next block and the plain session closes after it; the
    // pane unloads either way.
    void unloadStoppingRun();

    bool event(QEvent* event) override;

private:
    // The run's start: only Exit usable, the marker running, the pane busy. True when the
    // transfer type follows each file's extension.
    bool startRun();
    // A file that did not arrive; the run goes on unless Exit came meanwhile.
    void reportFailedFile(const std::string& prompt);

    enum class Attempts { Arrived, Failed, Cancelled };
    // The checked row a Copy run works on.
    struct RowInWork {
        int row;
        const std::string& name;
        bool perFile;  // the transfer type follows each file's extension
        PageScroller& pages;
    };
    // The attempts at one file, each shown in its row and the status line; Cancelled when
    // Exit came before an attempt.
    Attempts attemptFile(const RowInWork& work, const CopySteps& steps);
    // A lost connection (no current folder) is made again before an attempt; false when the
    // pane went while the connection dialog was up.
    static bool reconnectIfLost(const QPointer<TransferPane>& pane);
    void markArrived(int row, int image);
};

}  // namespace filemanager
