// DeleteRemoteTree and RemoteDirExists: emptying a server folder depth first, and testing
// whether a server folder can still be entered.
#include "RemoteTree.h"
#include "RemoteTreeSupport.h"

#include "MessageBox.h"
#include "MessageLoop.h"
#include "RuntimeError.h"
#include "cFTP.h"

#include <algorithm>

namespace archivectl {

using namespace remotetree;

namespace {

// Raised inside the walk when it has to stop (cancelled, or the session could not be
// restored); the outermost call turns it into false.
struct WalkStopped {};

// Empties remoteFolder. False when it could not be entered.
bool emptyFolder(const std::string& remoteFolder, const KeepFile& keep) {
    if (!ftp()->SetFTPDirectory(remoteFolder)) return false;
    auto entries = listFolder(remoteFolder);
    if (!entries) throw WalkStopped{};

    // A deleted entry leaves the listing, so the next one moves into the position in hand;
    // an entry that stays keeps its place and is passed over.
    // The count taken at the start bounds the walk, so a server that keeps listing an entry
    // it reported deleted cannot hold it in place.
    std::size_t count = entries->size();
    std::size_t position = 0;
    while (position < count && position < entries->size()) {
        const RemoteEntry entry = (*entries)[position];
        const std::string path = remotePath(remoteFolder, entry.name);
        if (entry.folder) {
            emptyFolder(path, keep);
            if (cancelled()) throw WalkStopped{};
            ftp()->SetFTPDirectory(remoteFolder);
            const bool removed = ftp()->RemoveFTPDirectory(path);
            entries = listFolder(remoteFolder);
            if (!entries) throw WalkStopped{};
            if (removed) --count;
            else ++position;
            continue;
        }
        if (keep && keep(path)) {
            ++position;
            continue;
        }
        const bool deleted = threeAttempts([&] { return ftp()->DeleteFTPFile(path); }, remoteFolder);
        if (cancelled()) throw WalkStopped{};
        if (!deleted) {
            remoteTreeRun().notePassedOver(path);
            ++position;
            continue;
        }
        progress().setStatusLine(ftp()->GetFTPDirectory() + "/" + entry.name);
        progress().countItem();
        ftp()->SetFTPDirectory(remoteFolder);
        entries = listFolder(remoteFolder);
        if (!entries) throw WalkStopped{};
        --count;
    }
    platform::doEvents();
    if (cancelled()) throw WalkStopped{};
    return true;
}

}  // namespace

bool remotetree::deleteTreeKeeping(const std::string& remoteFolder, const KeepFile& keep) {
    try {
        return emptyFolder(remoteFolder, keep);
    } catch (const WalkStopped&) {
        return false;
    }
}

bool DeleteRemoteTree(const std::string& remoteFolder) { return deleteTreeKeeping(remoteFolder, KeepFile{}); }

bool RemoteFolderHoldsFolders(const std::string& remoteFolder) {
    try {
        const std::string noted = ftp()->GetFTPDirectory();
        if (noted.empty() || !ftp()->SetFTPDirectory(remoteFolder)) return true;
        const auto entries = listFolder(remoteFolder);
        ftp()->SetFTPDirectory(noted);
        if (!entries) return true;
        return std::any_of(entries->begin(), entries->end(),
                           [](const RemoteEntry& entry) { return entry.folder && entry.name != "images"; });
    } catch (const platform::RuntimeError&) {
        return true;
    }
}

bool RemoteDirExists(const std::string& remoteFolder) {
    try {
        std::string noted = ftp()->GetFTPDirectory();
        // Without a connection nothing can be told; a vanished folder must not be reported
        // for one that merely could not be reached.
        if (noted.empty() && (!reconnect() || (noted = ftp()->GetFTPDirectory()).empty())) return true;
        const bool entered = ftp()->SetFTPDirectory(remoteFolder);
        if (entered) ftp()->SetFTPDirectory(noted);
        return entered;
    } catch (const platform::RuntimeError& error) {
        platform::MsgBox(error.description(), platform::vbOKOnly);
        return true;
    }
}

}  // namespace archivectl
