#include "RemoteDirSize.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "StoredLogin.h"

#include "MessageBox.h"
#include "cFTP.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace filemanager {

namespace {

bool isDotEntry(const std::string& name) { return name == "." || name == ".."; }

std::string childPath(const std::string& path, const std::string& name) {
    return path + (!path.empty() && path.back() == '/' ? "" : "/") + name;
}

// The folder cannot be entered: the stored login is taken to point to the wrong place.
void resetForBadFolder() {
    ModuleState& state = moduleState();
    restoreDefaultPointer();
    platform::MsgBox("Bad directory passed.\r\nYour login data has been reset.", platform::vbCritical,
                     "Get Currect Directory Size");
    try {
        ResetLogin(true);
    } catch (const std::exception&) {
    }
    state.ftpPassword.clear();
    state.ftpUser.clear();
    state.loggedIn = false;
    state.loginWasReset = true;
}

// Bytes below path, or -1 when it cannot be entered.
std::int64_t folderSize(const std::string& path) {
    ModuleState& state = moduleState();
    try {
        if (!state.ftpSession || state.ftpSession->GetFTPDirectory().empty()) CheckConnection();
    } catch (const std::exception&) {
    }
    bool entered = false;
    try {
        if (state.ftpSession) {
            state.ftpSession->SetFTPDirectory(path);
            entered = state.ftpSession->GetFTPDirectory() == path;
        }
    } catch (const std::exception&) {
    }
    if (!entered) {
        resetForBadFolder();
        return -1;
    }
    // The entries are copied first: the walk into a subfolder replaces the session's list.
    std::vector<ftpclient::cDirList::Entry> entries;
    try {
        if (const std::shared_ptr<ftpclient::cDirList> listing = state.ftpSession->GetDirectoryListing("*"))
            entries.assign(listing->begin(), listing->end());
    } catch (const std::exception&) {
        return 0;
    }
    std::int64_t total = 0;
    for (const ftpclient::cDirList::Entry& entry : entries) {
        if (!entry || isDotEntry(entry->Filename)) continue;
        if (entry->Directory) {
            const std::int64_t below = folderSize(childPath(path, entry->Filename));
            if (below > 0) total += below;
        } else if (entry->FileSize > 0) {
            total += entry->FileSize;
        }
    }
    return total;
}

}  // namespace

double RemoteDirSize(const std::string& path) { return static_cast<double>(folderSize(path)); }

}  // namespace filemanager
