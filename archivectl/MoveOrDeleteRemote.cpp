// MoveOrDeleteRemote: the server work of the maintenance wizard for one item of the site tree,
// a download (copy or move) or a delete, and the settings and page updates after a delete.
#include "RemoteTree.h"
#include "RemoteTreeSupport.h"

#include "ArchivePages.h"
#include "ModuleState.h"
#include "SettingsStore.h"

#include "TrailingBackslash.h"

#include "MessageBox.h"
#include "MessageLoop.h"
#include "PathMapper.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "cFTP.h"

#include <algorithm>
#include <filesystem>

namespace archivectl {

using namespace remotetree;

namespace {

// Raised when the worker ends early (cancelled, or a run-time error already shown).
struct WorkerCancelled {};

// The n-th segment from the end of a remote path (1 = after the last "/"); "" when the path
// has fewer.
std::string segmentFromEnd(const std::string& path, int n) {
    const std::vector<std::string> parts = platform::split(path, "/");
    if (static_cast<int>(parts.size()) < n + 1) return "";
    return parts[parts.size() - n];
}

int slashCount(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '/')); }

// The settings file describes the stored subjects' sites only; a site typed into the wizard
// leaves it and the menu pages built from it alone.
bool onStoredSite() { return moduleState().typedSite.empty(); }

// Removes the folders of a tree that its move has emptied, depth first; folders still holding
// a file (one that was not copied) stay, and so does the file.
void removeEmptiedFolders(const std::string& folder) {
    const auto entries = listFolder(folder);
    if (!entries) return;
    for (const RemoteEntry& entry : *entries) {
        if (!entry.folder) continue;
        const std::string sub = remotePath(folder, entry.name);
        if (!ftp()->SetFTPDirectory(sub)) continue;
        removeEmptiedFolders(sub);
        if (cancelled()) throw WorkerCancelled{};
        ftp()->SetFTPDirectory(folder);
        ftp()->RemoveFTPDirectory(sub);
    }
}

std::string parentOf(const std::string& path) {
    const auto p = path.rfind('/');
    if (p == std::string::npos) return "..";
    return p == 0 ? "/" : path.substr(0, p);
}

// Download mode at every level: the whole tree of the item, files directly in it included, is
// copied down; in a move each file goes from the server once its own transfer has completed,
// and the folders so emptied go after it.
void downloadItem(const std::string& remoteFolder, const std::string& localFolder, bool move,
                  const std::string& savedFolder) {
    progress().startBusyDisplay();
    try {
        FTPCopyDown(remoteFolder, localFolder);
        if (cancelled()) throw WorkerCancelled{};
        if (move && ftp()->SetFTPDirectory(remoteFolder)) {
            removeEmptiedFolders(remoteFolder);
            ftp()->SetFTPDirectory(parentOf(remoteFolder));
            ftp()->RemoveFTPDirectory(remoteFolder);
        }
    } catch (const platform::RuntimeError& error) {
        if (cancelled()) throw WorkerCancelled{};
        showRuntimeError(error.number(), error.description());
        setCurrentLocalFolder(savedFolder);
        throw WorkerCancelled{};  // ends the worker
    }
    progress().endBusyDisplay();
}

// After a Move Down the delete pass takes only what this run's transfers brought to the PC.
KeepFile keepUncopied() {
    return [](const std::string& remotePath) { return !remoteTreeRun().wasDownloaded(remotePath); };
}

void deleteItem(const std::string& remoteFolder, const std::string& level) {
    const ModuleState& state = moduleState();
    const bool afterMove = state.maintOperation == 0 && state.moveFlag;
    const KeepFile keep = afterMove ? keepUncopied() : KeepFile{};
    const auto removeItemFolder = [&] {
        ftp()->SetFTPDirectory("..");
        ftp()->RemoveFTPDirectory(remoteFolder);
    };
    if (level.empty()) {
        deleteTreeKeeping(remoteFolder, keep);
        if (cancelled()) return;
        removeItemFolder();
        progress().showBarFull();
    } else if (level == "M") {
        progress().startBusyDisplay();
        progress().setStatusLine(remoteFolder);
        deleteTreeKeeping(remoteFolder, keep);
        if (cancelled()) return;
        progress().endBusyDisplay();
        removeItemFolder();
        if (slashCount(remoteFolder) >= 3 && onStoredSite())
            RebuildArchive(segmentFromEnd(remoteFolder, 1), segmentFromEnd(remoteFolder, 2),
                           segmentFromEnd(remoteFolder, 3));
    } else if (level == "A") {
        const std::string subject = segmentFromEnd(remoteFolder, 2);
        deleteTreeKeeping(remoteFolder, keep);
        platform::doEvents();
        if (cancelled()) return;
        progress().showBarFull();
        removeItemFolder();
        if (slashCount(remoteFolder) >= 1 && onStoredSite()) RemoveDirEntry(segmentFromEnd(remoteFolder, 1), subject);
    } else if (level == "C") {
        deleteTreeKeeping(remoteFolder, keep);
        if (cancelled()) return;
        progress().showBarFull();
        removeItemFolder();
        if (slashCount(remoteFolder) >= 1 && onStoredSite()) RemoveCourseEntry(segmentFromEnd(remoteFolder, 1));
    }
}

}  // namespace

std::string NormaliseLocalFolder(const std::string& localFolder) {
    return platform::replaceAll(controlcommon::withTrailingBackslash(localFolder), "\\\\", "\\");
}

void MoveOrDeleteRemote(const std::string& remoteFolder, const std::string& localFolder, const std::string& mode,
                        const std::string& level) {
    const std::string local = NormaliseLocalFolder(localFolder);
    const std::string savedFolder = currentLocalFolder();
    const std::shared_ptr<ftpclient::cFTP> session = ftp();
    // A lost session that cannot be reopened is no missing folder; the run is stopped already.
    if (session->GetFTPDirectory().empty() && !reconnect()) return;
    if (!session->SetFTPDirectory(remoteFolder)) {
        platform::MsgBox("Remote directory doesn't exist.", platform::vbOKOnly);
        return;
    }
    session->SetTransferBinary();
    const auto entries = listFolder(remoteFolder);
    if (!entries) return;
    progress().resetCount();

    const bool move = moduleState().moveFlag != 0;
    try {
        if (mode == "fr") {
            deleteItem(remoteFolder, level);
        } else if (mode == "fd") {
            if (!level.empty() && level != "M" && level != "A" && level != "C") return;
            downloadItem(remoteFolder, local, move, savedFolder);
            if (!cancelled()) setCurrentLocalFolder(savedFolder);
        }
    } catch (const WorkerCancelled&) {
    }
}

void InstallRemoteTreeHooks() {
    ModuleHooks& hooks = moduleState().hooks;
    hooks.remoteDirExists = &RemoteDirExists;
    hooks.moveOrDeleteRemote = &MoveOrDeleteRemote;
    hooks.remoteFolderHoldsFolders = &RemoteFolderHoldsFolders;
}

}  // namespace archivectl
