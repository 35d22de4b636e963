#pragma once
// What the remote-tree procedures share: the session, the display, folder listings as
// snapshots, transfer attempts with reconnects, and the local folder steps.
#include "RemoteTree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ftpclient {
class cFTP;
}

namespace archivectl::remotetree {

// The shared session; run-time error 91 when there is none.
ftpclient::cFTP& ftp();
// The installed display, or one that shows nothing.
RemoteTreeProgress& progress();
// The teacher cancelled, or the run stopped on a lost connection.
bool cancelled();

// One entry of a remote listing, copied out of the session's list so that later listings
// cannot change it under the walk.
struct RemoteEntry {
    std::string name;
    bool folder = false;
    std::int64_t size = 0;
    bool clash = false;  // the listing also held a name differing from this one only in case
};

// The entries of the session's current folder ("." and ".." left out, so no walk ever climbs
// above its folder). When the listing fails on a lost session, the session is reopened,
// folder entered again and listed once more; nullopt when that fails too.
std::optional<std::vector<RemoteEntry>> listFolder(const std::string& folder);

// The entries of a listing that may come down to the PC: an entry whose name would not stay
// inside its local folder (see platform::localNameAllowed) is left out and noted in the
// run's record, by its remote path, as passed over.
std::optional<std::vector<RemoteEntry>> copyableEntries(std::optional<std::vector<RemoteEntry>> entries,
                                                        const std::string& folder);

// Reopens the session through the status dialog; true when it connected. After one failed
// reconnect the run is marked as stopped and no further attempt is made.
bool reconnect();
// Up to three attempts of a transfer, stopping at a success or a cancel (none is started
// while cancelFlag is set). After a failed
// attempt on a lost session the session is reopened and folder entered again.
bool threeAttempts(const std::function<bool()>& attempt, const std::string& folder);

// folder + "/" + name, without doubling a trailing "/".
std::string remotePath(const std::string& folder, const std::string& name);
// folder + "\" + name, without doubling a trailing "\".
std::string localPath(const std::string& folder, const std::string& name);

// Creates one local folder (an existing one is fine). Run-time error 76 when its parent is
// missing, 75 when it cannot be made.
void makeLocalFolder(const std::string& windowsFolder);
// The process's current folder, as a Windows path, and setting it.
std::string currentLocalFolder();
void setCurrentLocalFolder(const std::string& windowsFolder);

// Which files a tree deletion leaves on the server, by the file's full remote path.
using KeepFile = std::function<bool(const std::string& remotePath)>;
// DeleteRemoteTree, sparing the files keep names (and with them the folders that hold them).
bool deleteTreeKeeping(const std::string& remoteFolder, const KeepFile& keep);

// The lower-cased names that clash in a listing (see RemoteEntry::clash): on the PC, where
// names are matched without regard to case, such entries would land on one another.
std::set<std::string> clashingNames(const std::vector<RemoteEntry>& entries);

// A caught run-time error: its description followed directly by its number, OK only.
void showRuntimeError(int number, const std::string& description);

}  // namespace archivectl::remotetree
