// FTPCopyDown: a remote folder tree copied into a local folder, files first, then each
// subfolder by a call of its own; while moveFlag is set each copied file is deleted.
#include "RemoteTree.h"
#include "RemoteTreeSupport.h"

#include "ModuleState.h"

#include "MessageBox.h"
#include "RuntimeError.h"
#include "ServerNames.h"
#include "Strings.h"
#include "cFTP.h"

namespace archivectl {

using namespace remotetree;

namespace {

// Copies one file and, in a move, deletes it on the server once this very transfer has put
// the whole file in place. False when the copy down must stop (cancelled).
bool copyDownFile(std::string& currentFolder, const std::string& localFolder, const std::string& name) {
    const std::string reported = ftp().GetFTPDirectory();
    if (!reported.empty()) currentFolder = reported;
    progress().setStatusLine(currentFolder + "/" + name);

    const std::string local = localPath(localFolder, name);
    const std::string remote = remotePath(currentFolder, name);
    const bool copied = threeAttempts([&] { return ftp().FTPDownloadFile(local, remote); }, currentFolder);
    if (cancelled()) return false;
    RemoteTreeRun& run = remoteTreeRun();
    if (!copied) {  // neither copied nor deleted; the next file follows
        run.notePassedOver(remote);
        return true;
    }
    run.noteDownloaded(remote);

    progress().setStatusLine(currentFolder + "/" + name);
    if (moduleState().moveFlag) {
        const bool deleted = threeAttempts([&] { return ftp().DeleteFTPFile(remote); }, currentFolder);
        if (cancelled()) return false;
        if (!deleted) run.notePassedOver(remote);
    }
    return true;
}

void copyDown(const std::string& remoteFolder, const std::string& localFolder) {
    try {
        makeLocalFolder(localFolder);
    } catch (const platform::RuntimeError& error) {
        if (error.number() != 75) {
            showRuntimeError(error.number(), error.description());
            return;
        }
    }
    setCurrentLocalFolder(localFolder);

    ftpclient::cFTP& session = ftp();
    session.SetTransferBinary();
    if (!session.SetFTPDirectory(remoteFolder)) {
        platform::MsgBox("Remote directory doesn't exist.", platform::vbCritical, "FTPCopyDown");
        return;
    }
    std::string currentFolder = session.GetFTPDirectory();

    // Pass 1: the folder's own files. Names that differ only in case would land on one local
    // file, so none of them is fetched; they stay on the server.
    auto entries = copyableEntries(listFolder(currentFolder), currentFolder);
    if (!entries) return;
    const std::set<std::string> clashing = clashingNames(*entries);
    auto clashes = [&](const RemoteEntry& entry) {
        if (!clashing.count(platform::lowerCase(entry.name))) return false;
        remoteTreeRun().notePassedOver(remotePath(currentFolder, entry.name));
        return true;
    };
    for (const RemoteEntry& entry : *entries) {
        if (entry.folder || clashes(entry)) continue;
        if (!copyDownFile(currentFolder, localFolder, entry.name)) return;
    }

    // Pass 2: each subfolder, listing the folder again after each (the calls list too).
    // The names pass 1 passed over are noted once.
    entries = listFolder(currentFolder);
    if (entries) std::erase_if(*entries, [](const RemoteEntry& e) { return !platform::localNameAllowed(e.name); });
    if (!entries) return;
    for (std::size_t position = 0; position < entries->size(); ++position) {
        const RemoteEntry entry = (*entries)[position];
        if (!entry.folder || clashes(entry)) continue;
        FTPCopyDown(remotePath(currentFolder, entry.name), localPath(localFolder, entry.name));
        if (cancelled()) return;
        ftp().SetFTPDirectory(currentFolder);
        entries = listFolder(currentFolder);
        if (entries) std::erase_if(*entries, [](const RemoteEntry& e) { return !platform::localNameAllowed(e.name); });
        if (!entries) return;
    }
}

}  // namespace

void FTPCopyDown(const std::string& remoteFolder, const std::string& localFolder) {
    copyDown(remoteFolder, localFolder);
}

}  // namespace archivectl
