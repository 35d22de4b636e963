#include "ReplaceFile.h"

#include "RuntimeError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace ostrale {

namespace {

platform::RuntimeError fileError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return {76, "Path not found"};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return {70, "Permission denied"};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {61, "Disk full"};
    default: return {75, "Path/File access error"};
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name in the target's folder that no other writer picks.
std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(seed) + "-" +
           std::to_string(counter++) + ".tmp";
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void ReplaceFile(const std::string& hostPath, const std::string& bytes) {
    if (hostPath.empty() || hostPath.back() == '/') throw fileError(EISDIR);
    std::string target = hostPath;
    struct stat existing {};
    bool exists = false;
    if (lstat(target.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(target.c_str(), resolved)) throw fileError(errno);
        target = resolved;
    }
    if (stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) throw fileError(EISDIR);
        if (access(target.c_str(), W_OK) != 0) throw fileError(errno);
        exists = true;
    } else if (errno != ENOENT) {
        throw fileError(errno);
    }

    struct stat folder {};
    if (stat(folderOf(target).c_str(), &folder) != 0) throw fileError(errno);
    if (!S_ISDIR(folder.st_mode)) throw fileError(ENOTDIR);

    const std::string temporary = temporaryName(target);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw fileError(errno);
    int error = 0;
    if (!writeAll(fd, bytes))
        error = errno;
    else if (exists && fchmod(fd, existing.st_mode & 07777) != 0)
        error = errno;
    else if (fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error == 0) return;
    unlink(temporary.c_str());
    throw fileError(error);
}

}  // namespace ostrale
