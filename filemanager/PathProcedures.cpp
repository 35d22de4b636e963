#include "PathProcedures.h"
#include "ModuleState.h"

#include "FileSystemObject.h"
#include "LoginFolder.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "Strings.h"
#include "cFTP.h"

#include <algorithm>
#include <cctype>

namespace filemanager {

namespace {

std::string foldOnce(const std::string& path) { return platform::replaceAll(path, "//", "/"); }

// Splits off the text after the last "/" of s into part; false when s holds no "/".
bool takeLastSegment(std::string& s, std::string& part) {
    const std::size_t slash = s.rfind('/');
    if (slash == std::string::npos) return false;
    part = s.substr(slash + 1);
    s.erase(slash);
    return true;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string FoldSlashes(const std::string& path) { return foldOnce(foldOnce(path)); }

void SplitRemotePath(const std::string& path, std::string& subject, std::string& archive, std::string& folder,
                     std::string& rest) {
    subject.clear();
    archive.clear();
    folder.clear();
    rest.clear();
    std::string s = platform::trim(path);
    if (!s.empty() && s.back() == '/') {
        s.pop_back();
        if (!s.empty() && s.front() == '/') s.erase(0, 1);
    }
    if (!takeLastSegment(s, folder)) {
        subject = s;
        return;
    }
    if (!takeLastSegment(s, archive)) {
        subject = s;
        return;
    }
    if (!takeLastSegment(s, subject)) {
        subject = s;
        return;
    }
    rest = s;
}

bool GotoArchiveDir() {
    ModuleState& state = moduleState();
    state.remoteBase = "/";
    state.remoteRoot = FoldSlashes(state.rootPart + "/");
    state.remoteDir = foldOnce(foldOnce(state.remoteRoot) + "/" + state.currentSubject + "/" + state.currentArchive +
                               "/" + state.currentFolder);
    // Below the login folder unless already under it folder by folder: "/home/t1/..." is not under "/home/t".
    state.remoteDir = ftpclient::PathUnderLogin(state.startFolder, state.remoteDir);
    state.remoteRoot = ftpclient::PathUnderLogin(state.startFolder, state.remoteRoot);
    if (!state.ftpSession) return false;
    state.ftpSession->SetFTPDirectory(state.remoteDir);
    return state.ftpSession->GetFTPDirectory() == state.remoteDir;
}

bool ConfirmLocalPath(std::string& path) {
    using platform::FileSystemObject;
    if (FileSystemObject::FileExists(path) || FileSystemObject::FolderExists(path)) return true;
    if (path.empty() || path.back() != '\\') {
        restoreDefaultPointer();
        platform::MsgBox("The file: '" + path + "' doesn't exist on the local computer.", platform::vbCritical,
                         "Bad File Name");
        return false;
    }
    const std::string question = "The folder: '" + path + "' doesn't exist on the local computer.\r\n" +
                                 "Do you want to create this folder?";
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion, "Folder Doesn't Exist") !=
        platform::vbYes) {
        restoreDefaultPointer();
        return false;
    }
    // The folders are made by path; the process's current folder is never changed.
    return MakeLocalDir(path);
}

bool MakeLocalDir(const std::string& path) {
    using platform::FileSystemObject;
    if (path.find('\\') == std::string::npos) return true;
    if (path.size() < 2 || path[1] != ':' || platform::driveRoot(path.substr(0, 1)).empty()) {
        platform::MsgBox("Bad Drive!", platform::vbCritical, "Error");
        return false;
    }
    int created = 0;
    for (std::size_t slash = path.find('\\'); slash != std::string::npos && created < 1000;
         slash = path.find('\\', slash + 1), ++created) {
        const std::string prefix = path.substr(0, slash + 1);
        if (FileSystemObject::FolderExists(prefix)) continue;
        // A file in the way, or a folder that cannot be made, fails the whole path.
        if (!FileSystemObject::CreateFolder(prefix) && !FileSystemObject::FolderExists(prefix)) return false;
    }
    return true;
}

bool ValidPlainName(const std::string& name, const std::string& allowed) {
    const std::string set = allowed.empty() ? "abcdefghijklmnopqrstuvwxyz_0123456789" : allowed;
    const std::string lower = lowerCase(name);
    if (lower.size() >= 65) return false;
    return lower.find_first_not_of(set) == std::string::npos;
}

}  // namespace filemanager
