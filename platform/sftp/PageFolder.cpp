#include "PageFolder.h"

#include "AnsiText.h"
#include "PathMapper.h"
#include "SftpSession.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace sftp::detail {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isPage(const std::string& name) {
    return name.size() >= 4 && lower(name.substr(name.size() - 4)) == ".htm";
}

// The text up to its last "." (all of it without one).
std::string withoutExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string afterLast(const std::string& path, const char* separators) {
    const auto cut = path.find_last_of(separators);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string blanksAsUnderscores(std::string name) {
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

TransferOutcome done() { return TransferOutcome{TransferResult::Done, {}}; }

// The first failure or stop decides the outcome of a page with its folder.
void combine(TransferOutcome& total, const TransferOutcome& part) {
    if (total.result == TransferResult::Done && part.result != TransferResult::Done) total = part;
}

bool isRemoteFolder(const std::string& path) {
    sftp_attributes attributes = sftp_stat(session().sftp, path.c_str());
    const bool folder = attributes && attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    if (attributes) sftp_attributes_free(attributes);
    return folder;
}

// The page's folder on the server: under its stored name, or under the name with its
// apostrophes that older uploads may have left.
std::string remotePageFolder(const std::string& remotePage) {
    const std::string parent = remoteParent(remotePage);
    const std::string name = blanksAsUnderscores(afterLast(withoutExtension(remotePage), "/") + "_files");
    for (const std::string& candidate : {storedFolderName(name), name}) {
        const std::string path = joinRemote(parent, candidate);
        if (isRemoteFolder(path)) return path;
    }
    return "";
}

struct RemoteEntry {
    std::string name;
    bool folder;
};

std::vector<RemoteEntry> remoteEntries(const std::string& folder) {
    std::vector<RemoteEntry> entries;
    sftp_dir dir = sftp_opendir(session().sftp, folder.c_str());
    if (!dir) return entries;
    while (sftp_attributes entry = sftp_readdir(session().sftp, dir)) {
        const std::string name = entry->name ? entry->name : "";
        if (name != "." && name != "..") entries.push_back({name, entry->type == SSH_FILEXFER_TYPE_DIRECTORY});
        sftp_attributes_free(entry);
    }
    sftp_closedir(dir);
    return entries;
}

std::string hostToUtf8(const fs::path& path) { return path.string(); }

}  // namespace

std::string storedFolderName(const std::string& folderName) {
    std::string stored;
    for (const char c : folderName)
        if (c != '\'') stored += c == ' ' ? '_' : c;
    return stored;
}

TransferOutcome putPage(const std::string& localPage, const std::string& remotePage) {
    const std::string hostPage = platform::hostPath(localPage);
    if (!isPage(localPage)) return uploadFile(hostPage, remotePage);
    const std::string reference = afterLast(withoutExtension(localPage), "\\/") + "_files";
    const std::string stored = storedFolderName(reference);
    const fs::path hostFolder = platform::hostPath(withoutExtension(localPage) + "_files");
    TransferOutcome total = done();

    std::error_code error;
    if (fs::is_directory(hostFolder, error)) {
        const std::string remoteFolder = joinRemote(remoteParent(remotePage), stored);
        sftp_mkdir(session().sftp, remoteFolder.c_str(), 0755);  // an existing folder is reused
        for (const auto& entry : fs::directory_iterator(hostFolder, error)) {
            const std::string name = hostToUtf8(entry.path().filename());
            if (!entry.is_regular_file() || lower(name).find(".db") != std::string::npos) continue;
            const std::string windowsPath = platform::windowsPath(entry.path().string());
            combine(total, isPage(name) ? putPage(windowsPath, joinRemote(remoteFolder, name))
                                        : uploadFile(entry.path().string(), joinRemote(remoteFolder, name)));
            if (total.result != TransferResult::Done) return total;
        }
    }

    // The page goes up with its references to the folder in the stored form.
    std::ifstream in(hostPage, std::ios::binary);
    if (!in) return TransferOutcome{TransferResult::Failed, "Cannot open the local file " + localPage};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string page = bytes.str();
    const std::string ansiReference = platform::utf8ToAnsiLossy(reference), ansiStored = platform::utf8ToAnsiLossy(stored);
    if (ansiReference != ansiStored)
        for (auto at = page.find(ansiReference); at != std::string::npos; at = page.find(ansiReference, at + ansiStored.size()))
            page.replace(at, ansiReference.size(), ansiStored);
    combine(total, uploadBytes(page, afterLast(localPage, "\\/"), remotePage));
    return total;
}

TransferOutcome getPage(const std::string& remotePage, const std::string& localPage) {
    TransferOutcome total = done();
    const std::string remoteFolder = isPage(remotePage) ? remotePageFolder(remotePage) : "";
    if (!remoteFolder.empty()) {
        const std::string localParent = localPage.find_last_of("\\/") == std::string::npos
                                            ? std::string()
                                            : localPage.substr(0, localPage.find_last_of("\\/") + 1);
        const std::string localFolder = localParent + remoteName(remoteFolder);
        std::error_code error;
        fs::create_directories(platform::hostPath(localFolder), error);
        for (const RemoteEntry& entry : remoteEntries(remoteFolder)) {
            if (entry.folder) continue;
            combine(total, downloadFile(joinRemote(remoteFolder, entry.name),
                                        platform::hostPath(localFolder + "\\" + entry.name)));
            if (total.result != TransferResult::Done) return total;
        }
    }
    combine(total, downloadFile(remotePage, platform::hostPath(localPage)));
    return total;
}

TransferOutcome deletePage(const std::string& remotePage) {
    const std::string remoteFolder = isPage(remotePage) ? remotePageFolder(remotePage) : "";
    if (!remoteFolder.empty()) {
        for (const RemoteEntry& entry : remoteEntries(remoteFolder))
            if (!entry.folder) sftp_unlink(session().sftp, joinRemote(remoteFolder, entry.name).c_str());
        if (sftp_rmdir(session().sftp, remoteFolder.c_str()) != SSH_OK)
            return TransferOutcome{TransferResult::Failed, "Cannot remove the folder " + remoteFolder + ": " + lastError()};
    }
    if (sftp_unlink(session().sftp, remotePage.c_str()) != SSH_OK)
        return TransferOutcome{TransferResult::Failed, "Cannot delete " + remotePage + ": " + lastError()};
    return done();
}

}  // namespace sftp::detail
