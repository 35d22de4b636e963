// FTPCopyUp: a local folder tree copied into a server folder, which is created when missing;
// each subfolder by a call of its own.
#include "RemoteTree.h"
#include "RemoteTreeSupport.h"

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

struct LocalEntry {
    std::string name;
    bool folder = false;
};

// The entries of a local folder, regular files and folders together, sorted without regard to
// case; hidden entries (a leading ".") are left out. Symbolic links and special files are not
// followed: they could lead outside the chosen folder (or back into it for ever), so they are
// noted as passed over. A missing folder has none; one that exists but cannot be read is
// run-time error 75.
std::vector<LocalEntry> localEntries(const std::string& windowsFolder) {
    namespace fs = std::filesystem;
    const fs::path host = platform::hostPath(windowsFolder);
    std::error_code error;
    std::vector<LocalEntry> entries;
    if (!fs::exists(host, error)) return entries;
    fs::directory_iterator it(host, error);
    if (error) throw platform::RuntimeError(75, "Path/File access error");
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_directory(status) || fs::is_regular_file(status))
            entries.push_back({name, fs::is_directory(status)});
        else
            remoteTreeRun().notePassedOver(controlcommon::withTrailingBackslash(windowsFolder) + name);
    }
    if (error) throw platform::RuntimeError(75, "Path/File access error");
    std::sort(entries.begin(), entries.end(), [](const LocalEntry& a, const LocalEntry& b) {
        return platform::lowerCase(a.name) < platform::lowerCase(b.name);
    });
    return entries;
}

// Enters remoteFolder, creating it when missing; blanks of the created name may become "_".
bool enterOrCreate(std::string& remoteFolder) {
    const std::shared_ptr<ftpclient::cFTP> session = ftp();
    if (session->SetFTPDirectory(remoteFolder)) return true;
    session->CreateFTPDirectory(remoteFolder);
    return session->SetFTPDirectory(remoteFolder);
}

void copyUp(std::string localFolder, std::string& remoteFolder) {
    ftp()->SetTransferBinary();
    if (!enterOrCreate(remoteFolder)) {
        platform::MsgBox("The directory name, '" + remoteFolder + "' could not be created on the FTP site." + "\r\n" +
                             "Try removing spaces or replacing spaces with the underscore character.",
                         platform::vbCritical, "Filename Error");
        return;
    }
    localFolder = controlcommon::withTrailingBackslash(std::move(localFolder));

    for (const LocalEntry& entry : localEntries(localFolder)) {
        platform::doEvents();
        if (cancelled()) return;
        const std::string local = localFolder + entry.name;
        if (entry.folder) {
            progress().setStatusLine(ftp()->GetFTPDirectory() + "/" + entry.name);
            std::string remote = remotePath(remoteFolder, platform::replaceAll(entry.name, " ", "_"));
            FTPCopyUp(local, remote);
            platform::doEvents();
            if (cancelled()) return;
            continue;
        }
        progress().setStatusLine(remoteFolder + "/" + entry.name);
        const std::string remote = remotePath(remoteFolder, entry.name);
        const bool sent = threeAttempts([&] { return ftp()->FTPUploadFile(local, remote); }, remoteFolder);
        if (cancelled()) return;
        if (!sent) remoteTreeRun().notePassedOver(local);
        progress().countItem();  // failed uploads move the bar too
        progress().setStatusLine(ftp()->GetFTPDirectory() + "/" + entry.name);
    }
}

}  // namespace

void FTPCopyUp(const std::string& localFolder, std::string& remoteFolder) {
    try {
        copyUp(localFolder, remoteFolder);
    } catch (const platform::RuntimeError& error) {
        if (error.number() == 91) throw;  // no session at all: the caller's error
        if (error.number() == 75) {
            platform::MsgBox("Invalid directory", platform::vbCritical, "Copy Up");
            return;
        }
        showRuntimeError(error.number(), error.description());
    }
}

}  // namespace archivectl
