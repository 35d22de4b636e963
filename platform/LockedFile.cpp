#include "LockedFile.h"
#include "Environment.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope (which also drops a flock on it).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The lock lives in a file of its own: a rewrite renames a new inode over the data file,
// and a lock held on the old inode would no longer exclude anyone.
// Lock files stay out of the emulated folders (where file lists would show them): they live
// under the environment root, named after the data file's absolute host path.
std::string lockPath(const std::string& path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    const std::size_t hash = std::hash<std::string>{}(absolute);
    char name[32];
    std::snprintf(name, sizeof name, "%016zx.lock", hash);
    const std::string folder = environmentRoot() + "/locks";
    std::filesystem::create_directories(folder, ec);
    return folder + "/" + name;
}

int openLockFile(const std::string& path, unsigned mode) {
    return ::open(lockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, static_cast<mode_t>(mode));
}

bool lock(int fd, int operation) {
    while (::flock(fd, operation) != 0)
        if (errno != EINTR) return false;
    return true;
}

std::optional<std::string> readWhole(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// The temporary copy of a rewrite: ".<name>." and six letters or digits, beside the file.
std::string temporaryPattern(const fs::path& target) { return "." + target.filename().string() + ".XXXXXX"; }

bool isTemporaryOf(const std::string& candidate, const std::string& pattern) {
    const std::size_t stem = pattern.size() - 6;
    if (candidate.size() != pattern.size() || candidate.compare(0, stem, pattern, 0, stem) != 0) return false;
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(stem), candidate.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A writer killed between making its temporary copy and the rename leaves that copy
// behind. Under the lock no other writer of the file is at work, so every copy of that
// kind is such a leftover.
void removeStaleTemporaries(const fs::path& target) {
    const std::string pattern = temporaryPattern(target);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        if (isTemporaryOf(it->path().filename().string(), pattern) && it->is_regular_file(statError))
            fs::remove(it->path(), statError);
    }
}

// Writes bytes to a fresh temporary file beside path and renames it over path, so a
// reader sees either the old or the new file whole. An existing file keeps its permissions.
bool replaceFile(const std::string& path, const std::string& bytes, unsigned newFileMode) {
    const fs::path target(path);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    std::string temp = folder + "/" + temporaryPattern(target);
    FileDescriptor fd(::mkstemp(temp.data()));
    if (!fd.valid()) return false;

    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                               : static_cast<mode_t>(newFileMode);
    const bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    fd.reset();
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace

std::optional<std::string> readLockedFile(const std::string& hostPath) {
    // No lock file is made for a file that is not there.
    if (::access(hostPath.c_str(), F_OK) != 0) return std::nullopt;
    // Rewrites are renames, so a reader that cannot take the lock (read-only folder)
    // still sees one whole version of the file.
    FileDescriptor lockFd(openLockFile(hostPath, 0644));
    if (lockFd.valid()) lock(lockFd.get(), LOCK_SH);
    return readWhole(hostPath);
}

bool updateLockedFile(const std::string& hostPath,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change,
                      unsigned newFileMode) {
    std::error_code ec;
    const fs::path folder = fs::path(hostPath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    FileDescriptor lockFd(openLockFile(hostPath, newFileMode));
    if (!lockFd.valid() || !lock(lockFd.get(), LOCK_EX)) return false;

    std::optional<std::string> current;
    if (::access(hostPath.c_str(), F_OK) == 0) {
        current = readWhole(hostPath);
        if (!current) return false;  // there but unreadable: never replace what we could not read
    }
    const std::optional<std::string> next = change(current);
    if (!next) return true;
    removeStaleTemporaries(hostPath);
    return replaceFile(hostPath, *next, newFileMode);
}

}  // namespace platform
