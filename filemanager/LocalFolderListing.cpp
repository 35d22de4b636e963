#include "LocalFolderListing.h"

#include "PathMapper.h"
#include "RuntimeError.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace filemanager {

namespace {

platform::RuntimeError pathNotFound() { return {76, "Path not found"}; }
platform::RuntimeError fileNotFound() { return {53, "File not found"}; }

std::time_t modifiedTime(const std::string& hostFile) {
    struct stat info {};
    return ::stat(hostFile.c_str(), &info) == 0 ? info.st_mtime : 0;
}

LocalFileEntry entryOf(const fs::path& file) {
    std::error_code error;
    LocalFileEntry entry;
    entry.name = file.filename().string();
    entry.size = static_cast<double>(fs::file_size(file, error));
    entry.modified = modifiedTime(file.string());
    return entry;
}

}  // namespace

std::vector<LocalFileEntry> ListLocalFiles(const std::string& folder) {
    const fs::path host = platform::hostPath(folder);
    std::error_code error;
    if (!fs::is_directory(host, error)) throw pathNotFound();
    std::vector<LocalFileEntry> files;
    for (const fs::directory_entry& item : fs::directory_iterator(host, error)) {
        if (item.is_regular_file(error)) files.push_back(entryOf(item.path()));
    }
    if (error) throw pathNotFound();
    return files;
}

LocalFileEntry LocalFile(const std::string& path) {
    const fs::path host = platform::hostPath(path);
    std::error_code error;
    if (!fs::is_regular_file(host, error)) throw fileNotFound();
    return entryOf(host);
}

DownloadTarget CheckDownloadTarget(const std::string& path) {
    const fs::path host = platform::hostPath(path);
    std::error_code error;
    if (!fs::is_directory(host.parent_path(), error)) return DownloadTarget::FolderMissing;
    const bool existed = fs::exists(host, error);
    if (existed && !fs::is_regular_file(host, error)) return DownloadTarget::NotWritable;
    std::FILE* file = std::fopen(host.c_str(), "ab");
    if (!file) return DownloadTarget::NotWritable;
    std::fclose(file);
    if (!existed) fs::remove(host, error);
    return DownloadTarget::Writable;
}

}  // namespace filemanager
