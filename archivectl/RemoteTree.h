#pragma once
// The remote-tree procedures of the maintenance wizard: copy a server folder tree down to the
// PC (moving it when moveFlag is set), empty or test a server folder, copy a local tree up,
// and the move-or-delete worker that runs them for one item of the site tree. They work on
// moduleState().ftpSession, poll moduleState().cancelFlag, reconnect through the library
// context's reconnect() (the status dialog) and drive the wizard's display through
// RemoteTreeProgress. Local folders are Windows paths ("C:\out\X"), mapped to the host.
#include <set>
#include <string>
#include <vector>

namespace archivectl {

// The maintenance wizard's display as these procedures drive it (frmFunctions implements it;
// tests use a recording double). Without an installed display the calls go nowhere.
class RemoteTreeProgress {
public:
    virtual ~RemoteTreeProgress() = default;
    // Busy display start: pb1.Value 0, lblFile emptied, progressMode 1, pb1.Max 10,
    // progressCount 0, Timer1 at 1000 ms and enabled.
    virtual void startBusyDisplay() = 0;
    // Busy display stop: Timer1 disabled, pb1.Value = pb1.Max.
    virtual void endBusyDisplay() = 0;
    // One more file handled: progressCount + 1, pb1.Value shows it, and the count starts
    // again from 0 once it reaches pb1.Max.
    virtual void countItem() = 0;
    // lblFile's caption, refreshed at once.
    virtual void setStatusLine(const std::string& text) = 0;
    // OK and Browse disabled while long work runs.
    virtual void disableRunButtons() = 0;
    // pb1.Value = pb1.Max, the timer left as it is (end of a tree deletion).
    virtual void showBarFull() {}
    // progressCount back to 0 (start of the worker).
    virtual void resetCount() {}
};

// What one maintenance run did, as the procedures record it. A move deletes on the server only
// the files listed in downloaded: those that this run's own transfers brought to the PC whole.
struct RemoteTreeRun {
    std::set<std::string> downloaded;     // full remote paths, "//" made "/"
    std::vector<std::string> passedOver;  // files or folders not copied, uploaded or deleted as asked
    bool connectionLost = false;          // a reconnect failed: the run stopped there

    void reset() { *this = RemoteTreeRun{}; }
    bool anyProblem() const { return connectionLost || !passedOver.empty(); }
    bool wasDownloaded(const std::string& remotePath) const;
    void noteDownloaded(const std::string& remotePath);
    void notePassedOver(const std::string& what) { passedOver.push_back(what); }
};
RemoteTreeRun& remoteTreeRun();

// The display the procedures write to; the wizard installs itself while loaded (nullptr
// removes it).
RemoteTreeProgress* remoteTreeProgress();
void setRemoteTreeProgress(RemoteTreeProgress* progress);

// Copies the remote folder (full path, or a name relative to the session's folder) with
// everything below it into localFolder (created when missing); while moveFlag is set every
// copied file is deleted on the server. Shows its own messages.
void FTPCopyDown(const std::string& remoteFolder, const std::string& localFolder);

// Deletes every file and subfolder inside remoteFolder (not the folder itself). True when
// the walk came to its end; false when cancelled or the folder could not be entered.
bool DeleteRemoteTree(const std::string& remoteFolder);

// Whether the remote folder holds a folder other than "images" (an archive, in a subject
// folder); true when it cannot be listed, so that nothing is removed on a guess.
bool RemoteFolderHoldsFolders(const std::string& remoteFolder);

// Whether the session can enter the folder; the session's folder is unchanged afterwards.
// A run-time error (no session) is shown and answers true, so settings are kept.
bool RemoteDirExists(const std::string& remoteFolder);

// Copies localFolder with everything below it into remoteFolder, creating remote folders as
// needed (blanks of created folder names become "_"; remoteFolder keeps that change).
void FTPCopyUp(const std::string& localFolder, std::string& remoteFolder);

// The worker for one item of the site tree. mode "fd" downloads (moves while moveFlag is
// set), "fr" deletes; level "" site data, "M" category/month folder, "A" archive,
// "C" subject. After a delete the settings and pages are brought up to date.
void MoveOrDeleteRemote(const std::string& remoteFolder, const std::string& localFolder, const std::string& mode,
                        const std::string& level);

// localFolder with a trailing "\" and every "\\" made one "\".
std::string NormaliseLocalFolder(const std::string& localFolder);

// Puts RemoteDirExists and MoveOrDeleteRemote into moduleState().hooks (library start-up).
void InstallRemoteTreeHooks();

}  // namespace archivectl
