#pragma once
// The sizes of the files of the session's last plain listing, by full remote path. A
// download of a file just listed takes its size from here instead of asking the server
// once more per file. The size only sets the expected end and the progress total: the
// download reads to the server's end of file and asks again where the count differs.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace ftpclient {

class cDirList;

class ListedSizes {
public:
    // The listing of folder replaces what was kept.
    void take(const std::string& folder, const cDirList& listing);
    // path is absolute or relative to currentFolder.
    std::optional<std::int32_t> find(const std::string& path, const std::string& currentFolder) const;
    // The session changed the file (upload, delete, rename): its listed size means nothing now.
    void forget(const std::string& path, const std::string& currentFolder);
    void clear();

private:
    std::string folder_;  // ends with "/"
    std::unordered_map<std::string, std::int32_t> sizes_;  // by name within folder_
    std::optional<std::string> nameWithin(const std::string& path, const std::string& currentFolder) const;
};

}  // namespace ftpclient
