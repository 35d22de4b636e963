#pragma once
// The files of a local folder as the local pane lists them (no folders), and the check
// that a downloaded file may land at a local path.
#include <ctime>
#include <string>
#include <vector>

namespace filemanager {

struct LocalFileEntry {
    std::string name;
    double size = 0;
    std::time_t modified = 0;
};

// The files of the folder (a Windows path) in the order the file system gives them.
// Throws platform::RuntimeError (76, "Path not found") when the folder does not exist.
std::vector<LocalFileEntry> ListLocalFiles(const std::string& folder);
// One file; throws platform::RuntimeError (53, "File not found") when it is missing.
LocalFileEntry LocalFile(const std::string& path);

enum class DownloadTarget {
    Writable,
    FolderMissing,  // the folder of the path does not exist
    NotWritable,    // the file or its folder cannot be written
};
// Whether a download may write the path. An existing file is opened for appending and
// left as it is, so the check never truncates or removes a good copy before the new one
// has fully arrived; a probe file created for the check is removed again.
DownloadTarget CheckDownloadTarget(const std::string& path);

}  // namespace filemanager
