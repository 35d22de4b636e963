#include "RemoteTreeSupport.h"

#include "ModuleState.h"

#include "MessageBox.h"
#include "PathMapper.h"
#include "RuntimeError.h"
#include "ServerNames.h"
#include "Strings.h"
#include "cFTP.h"

#include <filesystem>

namespace archivectl {

namespace {

class NoDisplay : public RemoteTreeProgress {
public:
    void startBusyDisplay() override {}
    void endBusyDisplay() override {}
    void countItem() override {}
    void setStatusLine(const std::string&) override {}
    void disableRunButtons() override {}
};

RemoteTreeProgress* installedProgress = nullptr;


std::string withoutTrailingBackslash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
    return folder;
}

}  // namespace

namespace {

std::string withSingleSlashes(std::string path) {
    for (std::size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    return path;
}

}  // namespace

bool RemoteTreeRun::wasDownloaded(const std::string& remotePath) const {
    return downloaded.count(withSingleSlashes(remotePath)) > 0;
}

void RemoteTreeRun::noteDownloaded(const std::string& remotePath) { downloaded.insert(withSingleSlashes(remotePath)); }

RemoteTreeRun& remoteTreeRun() {
    static RemoteTreeRun run;
    return run;
}

RemoteTreeProgress* remoteTreeProgress() { return installedProgress; }
void setRemoteTreeProgress(RemoteTreeProgress* progress) { installedProgress = progress; }

namespace remotetree {

ftpclient::cFTP& ftp() {
    ftpclient::cFTP* session = moduleState().ftpSession.get();
    if (!session) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return *session;
}

RemoteTreeProgress& progress() {
    static NoDisplay none;
    return installedProgress ? *installedProgress : none;
}

bool cancelled() { return moduleState().cancelFlag || remoteTreeRun().connectionLost; }

std::optional<std::vector<RemoteEntry>> listFolder(const std::string& folder) {
    for (int round = 0; round < 2; ++round) {
        ftpclient::cFTP& session = ftp();
        const bool listed = session.GetDirectoryListing("*") != nullptr;
        // No list and no folder: the session is gone, not the folder empty.
        if (!listed && session.GetFTPDirectory().empty()) {
            if (round > 0 || !reconnect() || !ftp().SetFTPDirectory(folder)) return std::nullopt;
            continue;
        }
        std::vector<RemoteEntry> entries;
        if (auto list = session.Directory()) {
            for (const auto& item : *list) {
                if (!item || item->Filename == "." || item->Filename == "..") continue;
                entries.push_back({item->Filename, item->Directory, item->FileSize, list->HadClash(item->Filename)});
            }
        }
        return entries;
    }
    return std::nullopt;
}

std::optional<std::vector<RemoteEntry>> copyableEntries(std::optional<std::vector<RemoteEntry>> entries,
                                                        const std::string& folder) {
    if (!entries) return entries;
    std::vector<RemoteEntry> kept;
    for (RemoteEntry& entry : *entries) {
        if (platform::localNameAllowed(entry.name))
            kept.push_back(std::move(entry));
        else
            remoteTreeRun().notePassedOver(platform::printableName(remotePath(folder, entry.name)));
    }
    return kept;
}

bool reconnect() {
    RemoteTreeRun& run = remoteTreeRun();
    if (run.connectionLost) return false;
    archiveLibraryContext().reconnect();
    const ModuleState& state = moduleState();
    if (!state.connectFailed && state.ftpSession && !state.ftpSession->GetFTPDirectory().empty()) return true;
    run.connectionLost = true;
    return false;
}

bool threeAttempts(const std::function<bool()>& attempt, const std::string& folder) {
    for (int tries = 1; tries <= 3; ++tries) {
        if (cancelled()) return false;  // no new transfer once the teacher has cancelled
        if (attempt()) return true;
        if (cancelled()) return false;
        if (tries < 3 && ftp().GetFTPDirectory().empty()) {
            if (!reconnect()) return false;
            ftp().SetFTPDirectory(folder);
        }
    }
    return false;
}

std::string remotePath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string localPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

void makeLocalFolder(const std::string& windowsFolder) {
    namespace fs = std::filesystem;
    const fs::path host = platform::hostPath(withoutTrailingBackslash(windowsFolder));
    std::error_code error;
    if (fs::is_directory(host, error)) return;
    if (!fs::is_directory(host.parent_path(), error)) throw platform::RuntimeError(76, "Path not found");
    if (!fs::create_directory(host, error) && !fs::is_directory(host, error))
        throw platform::RuntimeError(75, "Path/File access error");
}

std::string currentLocalFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : platform::windowsPath(current.string());
}

void setCurrentLocalFolder(const std::string& windowsFolder) {
    if (windowsFolder.empty()) return;
    std::error_code error;
    std::filesystem::current_path(platform::hostPath(withoutTrailingBackslash(windowsFolder)), error);
}

std::set<std::string> clashingNames(const std::vector<RemoteEntry>& entries) {
    std::set<std::string> seen, clashing;
    for (const RemoteEntry& entry : entries)
        if (entry.clash || !seen.insert(platform::lowerCase(entry.name)).second)
            clashing.insert(platform::lowerCase(entry.name));
    return clashing;
}

void showRuntimeError(int number, const std::string& description) {
    platform::MsgBox(description + std::to_string(number), platform::vbOKOnly);
}

}  // namespace remotetree
}  // namespace archivectl
