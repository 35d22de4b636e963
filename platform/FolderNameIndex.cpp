#include "FolderNameIndex.h"

#include "Strings.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

struct Folder {
    timespec changed{};
    // Read in the same instant as the folder last changed: a change made a moment later may
    // carry the same change time, so a name not found is looked for once more.
    bool unsettled = false;
    // Names by their lower-case form; names that differ only in case share one key, in the
    // order the folder gave them.
    std::unordered_map<std::string, std::vector<std::string>> names;
};

// Folders indexed at the most; past that the index starts again.
constexpr std::size_t kMaxFolders = 4096;

std::mutex& guard() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, Folder>& folders() {
    static std::unordered_map<std::string, Folder> all;
    return all;
}

bool changeTime(const std::string& folder, timespec& changed) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    changed = info.st_mtim;
    return true;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Change times come from a clock that moves in steps of a few milliseconds.
constexpr long long kClockStepNanos = 50'000'000;

bool recent(const timespec& changed) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long age = (now.tv_sec - changed.tv_sec) * 1'000'000'000LL + (now.tv_nsec - changed.tv_nsec);
    return age < kClockStepNanos;
}

void add(Folder& folder, const std::string& name) {
    auto& same = folder.names[lowerCase(name)];
    for (const auto& known : same)
        if (known == name) return;
    same.push_back(name);
}

Folder& current(const std::string& path, const timespec& changed, bool reread) {
    auto& all = folders();
    auto it = all.find(path);
    if (!reread && it != all.end() && sameTime(it->second.changed, changed)) return it->second;
    if (all.size() >= kMaxFolders) all.clear();
    Folder& folder = all[path];
    folder = Folder{changed, recent(changed), {}};
    std::error_code ec;
    for (fs::directory_iterator entry(path, ec), end; !ec && entry != end; entry.increment(ec))
        add(folder, entry->path().filename().string());
    return folder;
}

}  // namespace

std::string FolderNameIndex::find(const std::string& path, const std::string& name) {
    timespec changed{};
    if (!changeTime(path, changed)) return "";
    const std::string key = lowerCase(name);
    std::lock_guard<std::mutex> lock(guard());
    const Folder* folder = &current(path, changed, false);
    if (folder->unsettled && !folder->names.count(key)) folder = &current(path, changed, true);
    const auto it = folder->names.find(key);
    if (it == folder->names.end()) return "";
    for (const auto& candidate : it->second)
        if (equalsNoCase(candidate, name)) return candidate;
    return "";
}

void FolderNameIndex::remember(const std::string& hostPath) {
    const fs::path file(hostPath);
    const std::string path = file.parent_path().string();
    timespec changed{};
    if (!changeTime(path, changed)) return;
    std::lock_guard<std::mutex> lock(guard());
    auto& all = folders();
    const auto it = all.find(path);
    // A folder not indexed yet is read when it is first looked into.
    if (it == all.end()) return;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return;
    add(it->second, file.filename().string());
    // The change was our own and the index now holds it.
    it->second.changed = changed;
    it->second.unsettled = false;
}

}  // namespace platform
