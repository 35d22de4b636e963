// MoveOrDeleteRemote: the server work of the maintenance wizard for one item of the site tree,
// a download (copy or move) or a delete, and the settings and page updates after a delete.
#include "RemoteTree.h"
#include "RemoteTreeSupport.h"

#include "ArchivePages.h"
#include "ModuleState.h"
#include "SettingsStore.h"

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

// Raised inside a download walk when a cancel check finds the flag set.
struct WorkerCancelled {};

// The n-th segment from the end of a remote path (1 = after the last "/"); "" when the path
// has fewer.
std::string segmentFromEnd(const std::string& path, int n) {
    const std::vector<std::string> parts = platform::split(path, "/");
    if (static_cast<int>(parts.size()) < n + 1) return "";
    return parts[parts.size() - n];
}

int slashCount(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '/')); }

void checkCancel() {
    if (cancelled()) throw WorkerCancelled{};
}

// One download (copy or move) walk over an item below remoteFolder.
class DownloadWalk {
public:
    explicit DownloadWalk(bool move) : move_(move) {}

    // The file step: copies one file of folder into localFolder and, in a move, deletes it
    // once copied. quiet leaves lblFile as it is.
    void fileStep(const std::string& folder, const std::string& name, const std::string& localFolder,
                  bool quiet = false) {
        const std::string reported = ftp()->GetFTPDirectory();
        if (!reported.empty()) lastKnown_ = reported;
        if (lastKnown_.empty()) lastKnown_ = folder;
        if (!quiet) progress().setStatusLine(lastKnown_ + "/" + name);
        const std::string local = localPath(localFolder, name);
        const std::string remote = remotePath(folder, name);
        const bool copied = threeAttempts([&] { return ftp()->FTPDownloadFile(local, remote); }, lastKnown_);
        checkCancel();
        if (!quiet) progress().setStatusLine(lastKnown_ + "/" + name);
        if (move_ && copied) {
            threeAttempts([&] { return ftp()->DeleteFTPFile(remote); }, lastKnown_);
            checkCancel();
        }
    }

    // A subfolder handed to FTPCopyDown; in a move the emptied subfolder is removed.
    void handOff(const std::string& folder, const std::string& name, const std::string& localFolder) {
        const std::string sub = remotePath(folder, name);
        FTPCopyDown(sub, localPath(localFolder, name));
        checkCancel();
        ftp()->SetFTPDirectory(folder);
        if (move_) ftp()->RemoveFTPDirectory(sub);
    }

    // A folder the walk enters itself and mirrors locally; false when it cannot be entered.
    bool enter(const std::string& folder, const std::string& localFolder) {
        if (!ftp()->SetFTPDirectory(folder)) return false;
        makeLocal(localFolder);
        return true;
    }

    // A month or category folder: files by the file step, folders entered and walked in two
    // passes, then left (and removed in a move).
    void walkMonth(const std::string& month, const std::string& localMonth) {
        const auto entries = listFolder(month);
        if (!entries) return;
        for (const RemoteEntry& entry : *entries) {
            platform::doEvents();
            checkCancel();
            if (!entry.folder) {
                fileStep(month, entry.name, localMonth);
                continue;
            }
            const std::string sub = remotePath(month, entry.name);
            const std::string localSub = localPath(localMonth, entry.name);
            if (!enter(sub, localSub)) continue;
            walkTwoPasses(sub, localSub);
            ftp()->SetFTPDirectory(month);
            if (move_) ftp()->RemoveFTPDirectory(sub);
        }
    }

    void makeLocal(const std::string& localFolder) {
        try {
            makeLocalFolder(localFolder);
        } catch (const platform::RuntimeError& error) {
            if (error.number() != 75) throw;
        }
        setCurrentLocalFolder(localFolder);
    }

private:
    void walkTwoPasses(const std::string& folder, const std::string& localFolder) {
        auto entries = listFolder(folder);
        if (!entries) return;
        for (const RemoteEntry& entry : *entries) {
            platform::doEvents();
            checkCancel();
            if (!entry.folder) fileStep(folder, entry.name, localFolder, true);
        }
        for (const RemoteEntry& entry : *entries) {
            platform::doEvents();
            checkCancel();
            if (entry.folder) handOff(folder, entry.name, localFolder);
        }
    }

    bool move_;
    std::string lastKnown_;
};

// Removes the folders of a tree that its move has emptied, depth first; folders still holding
// a file (one whose download failed) stay, and so does the file.
void removeEmptiedFolders(const std::string& folder) {
    const auto entries = listFolder(folder);
    if (!entries) return;
    for (const RemoteEntry& entry : *entries) {
        if (!entry.folder) continue;
        const std::string sub = remotePath(folder, entry.name);
        if (!ftp()->SetFTPDirectory(sub)) continue;
        removeEmptiedFolders(sub);
        checkCancel();
        ftp()->SetFTPDirectory(folder);
        ftp()->RemoveFTPDirectory(sub);
    }
}

void downloadSite(const std::string& remoteFolder, const std::string& localFolder, bool move) {
    progress().startBusyDisplay();
    FTPCopyDown(remoteFolder, localFolder);
    if (cancelled()) return;
    if (move) {
        // Not DeleteRemoteTree: that would also take the files whose download failed.
        if (ftp()->SetFTPDirectory(remoteFolder)) removeEmptiedFolders(remoteFolder);
        if (cancelled()) return;
        ftp()->SetFTPDirectory("..");
        ftp()->RemoveFTPDirectory(remoteFolder);
    }
    progress().endBusyDisplay();
}

void downloadCategory(DownloadWalk& walk, const std::string& remoteFolder, const std::string& localFolder,
                      const std::vector<RemoteEntry>& entries, bool move) {
    if (move && entries.empty()) {
        ftp()->SetFTPDirectory("..");
        ftp()->RemoveFTPDirectory(remoteFolder);
    }
    for (const RemoteEntry& entry : entries) {
        if (entry.folder)
            walk.handOff(remoteFolder, entry.name, localFolder);
        else
            walk.fileStep(remoteFolder, entry.name, localFolder);
    }
}

void downloadArchive(DownloadWalk& walk, const std::string& remoteFolder, const std::string& localFolder,
                     const std::vector<RemoteEntry>& entries, bool move) {
    for (const RemoteEntry& entry : entries) {
        platform::doEvents();
        checkCancel();
        if (!entry.folder) continue;  // the archive's pages and skin files
        const std::string month = remotePath(remoteFolder, entry.name);
        const std::string localMonth = localPath(localFolder, entry.name);
        if (!walk.enter(month, localMonth)) continue;
        walk.walkMonth(month, localMonth);
        ftp()->SetFTPDirectory(remoteFolder);
        if (move) ftp()->RemoveFTPDirectory(month);
    }
}

void downloadSubject(DownloadWalk& walk, const std::string& remoteFolder, const std::string& localFolder,
                     const std::vector<RemoteEntry>& entries) {
    for (const RemoteEntry& entry : entries) {
        platform::doEvents();
        checkCancel();
        if (!entry.folder || entry.name == "images") continue;
        const std::string archive = remotePath(remoteFolder, entry.name);
        const std::string localArchive = localPath(localFolder, entry.name);
        if (!walk.enter(archive, localArchive)) continue;
        const auto months = listFolder(archive);
        for (const RemoteEntry& month : months ? *months : std::vector<RemoteEntry>{}) {
            platform::doEvents();
            checkCancel();
            if (!month.folder) continue;
            const std::string monthPath = remotePath(archive, month.name);
            const std::string localMonth = localPath(localArchive, month.name);
            if (!walk.enter(monthPath, localMonth)) continue;
            walk.walkMonth(monthPath, localMonth);
            ftp()->SetFTPDirectory(archive);
        }
        ftp()->SetFTPDirectory(remoteFolder);
    }
}

// Download mode at levels "M", "A" and "C", with its error trap.
void downloadItem(const std::string& remoteFolder, const std::string& localFolder, const std::string& level,
                  const std::vector<RemoteEntry>& entries, bool move, const std::string& savedFolder) {
    DownloadWalk walk(move);
    progress().startBusyDisplay();
    try {
        walk.makeLocal(localFolder);
        if (level == "M") downloadCategory(walk, remoteFolder, localFolder, entries, move);
        if (level == "A") downloadArchive(walk, remoteFolder, localFolder, entries, move);
        if (level == "C") downloadSubject(walk, remoteFolder, localFolder, entries);
    } catch (const platform::RuntimeError& error) {
        if (cancelled()) throw WorkerCancelled{};
        showRuntimeError(error.number(), error.description());
        setCurrentLocalFolder(savedFolder);
        throw WorkerCancelled{};  // ends the worker
    }
    progress().endBusyDisplay();
}

// After a Move Down the delete pass takes only what reached the PC: a file in the part of
// the item the download walk covers stays on the server while its local copy is missing or
// differs in size from it.
KeepFile keepUncopied(const std::string& localFolder, const std::string& level) {
    return [localFolder, level](const std::vector<std::string>& folders, const RemoteEntry& file) {
        const bool covered = level == "M" || level.empty() || (level == "A" && !folders.empty()) ||
                             (level == "C" && folders.size() >= 2 && folders.front() != "images");
        if (!covered) return false;
        std::string local = localFolder;
        for (const std::string& folder : folders) local = localPath(local, folder);
        local = localPath(local, file.name);
        std::error_code error;
        const std::filesystem::path host = platform::hostPath(local);
        if (!std::filesystem::is_regular_file(host, error)) return true;
        const auto size = std::filesystem::file_size(host, error);
        return error || (file.size > 0 && static_cast<std::int64_t>(size) != file.size);
    };
}

void deleteItem(const std::string& remoteFolder, const std::string& localFolder, const std::string& level) {
    // After a Move Down the wizard passes the download's local folder; Delete Dir passes "".
    const bool afterMove = moduleState().moveFlag && localFolder != "\\";
    const KeepFile keep = afterMove ? keepUncopied(localFolder, level) : KeepFile{};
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
        if (slashCount(remoteFolder) >= 3)
            RebuildArchive(segmentFromEnd(remoteFolder, 1), segmentFromEnd(remoteFolder, 2),
                           segmentFromEnd(remoteFolder, 3));
    } else if (level == "A") {
        const std::string subject = segmentFromEnd(remoteFolder, 2);
        deleteTreeKeeping(remoteFolder, keep);
        platform::doEvents();
        if (cancelled()) return;
        progress().showBarFull();
        removeItemFolder();
        if (slashCount(remoteFolder) >= 1) RemoveDirEntry(segmentFromEnd(remoteFolder, 1), subject);
    } else if (level == "C") {
        deleteTreeKeeping(remoteFolder, keep);
        if (cancelled()) return;
        progress().showBarFull();
        removeItemFolder();
        if (slashCount(remoteFolder) >= 1) RemoveCourseEntry(segmentFromEnd(remoteFolder, 1));
    }
}

}  // namespace

std::string NormaliseLocalFolder(const std::string& localFolder) {
    std::string folder = localFolder;
    if (folder.empty() || folder.back() != '\\') folder += "\\";
    return platform::replaceAll(folder, "\\\\", "\\");
}

void MoveOrDeleteRemote(const std::string& remoteFolder, const std::string& localFolder, const std::string& mode,
                        const std::string& level) {
    const std::string local = NormaliseLocalFolder(localFolder);
    const std::string savedFolder = currentLocalFolder();
    const std::shared_ptr<ftpclient::cFTP> session = ftp();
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
            deleteItem(remoteFolder, local, level);
        } else if (mode == "fd") {
            if (level.empty())
                downloadSite(remoteFolder, local, move);
            else if (level == "M" || level == "A" || level == "C")
                downloadItem(remoteFolder, local, level, *entries, move, savedFolder);
            else
                return;
            if (!cancelled()) setCurrentLocalFolder(savedFolder);
        }
    } catch (const WorkerCancelled&) {
    }
}

void InstallRemoteTreeHooks() {
    ModuleHooks& hooks = moduleState().hooks;
    hooks.remoteDirExists = &RemoteDirExists;
    hooks.moveOrDeleteRemote = &MoveOrDeleteRemote;
}

}  // namespace archivectl
