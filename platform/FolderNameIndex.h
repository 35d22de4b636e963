#pragma once
// Finds a name in a host folder without regard to case, at a cost that does not grow with
// the folder: each folder's names are read once into an index, which is read again only
// when the folder's change time moves, and which the program's own writes keep fresh.
#include <string>

namespace platform {

class FolderNameIndex {
public:
    // The name as it stands in the folder; "" when no entry matches.
    static std::string find(const std::string& folder, const std::string& name);
    // A file or folder that this process has just made: it joins its folder's index, and
    // the index takes the folder's new change time, so the write costs no new reading.
    static void remember(const std::string& hostPath);
};

}  // namespace platform
