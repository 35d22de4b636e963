#include "SftpTransfer.h"

#include "PathMapper.h"
#include "SftpSession.h"
#include "TransferNames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sftp::detail {

namespace {

// Progress is reported, and the caller may stop, after every block of this size.
constexpr std::size_t kBlock = 32 * 1024;
// Bytes asked for by one SFTP read request; a server that answers with less (OpenSSH's
// limit is just below 256 KB) makes the download go on with requests of that size.
constexpr std::uint32_t kReadRequest = 255 * 1024;
// Read requests kept in flight on a download.
constexpr std::size_t kReadAhead = 16;
// Bytes per SFTP write request on an upload: one request waits for its answer, so
// large requests keep the number of round trips down; within every server's limit.
constexpr std::size_t kWriteChunk = 128 * 1024;

// The status text's fields are separated by commas, so a comma in a name would shift them.
std::string statusName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (c == ',') c = ';';
    return shown;
}

class Progress {
public:
    Progress(std::string what, const std::string& name, std::uint64_t total)
        : what_(std::move(what)), name_(statusName(name)), total_(total) {}

    // Records the bytes done and asks the caller whether to go on.
    bool report(std::uint64_t done) {
        done_ = done;
        session().status = what_ + " " + name_ + "," + std::to_string(percent()) + "," + std::to_string(done_);
        StatusCallback callback = session().callback;
        return !callback || callback() != 0;
    }

    // The caller asked to stop: the status says so, and the caller hears it once more,
    // so that it can clear its stop request before the next command.
    void stopped() {
        session().status = "Stopped " + name_ + "," + std::to_string(percent()) + "," + std::to_string(done_);
        if (StatusCallback callback = session().callback) callback();
    }

    void finished() {
        session().status = "Done " + name_ + ",100," + std::to_string(done_);
    }

private:
    int percent() const {
        if (total_ == 0) return 100;
        const std::uint64_t p = done_ * 100 / total_;
        return static_cast<int>(p > 100 ? 100 : p);
    }

    std::string what_, name_;
    std::uint64_t total_, done_ = 0;
};

TransferOutcome outcome(TransferResult result, std::string message = {}) {
    return TransferOutcome{result, std::move(message)};
}

std::string localBaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary name beside the target, of the one form both roads use.
std::string remoteTemporary(const std::string& remote) {
    return joinRemote(remoteParent(remote), platform::transferTemporaryName());
}

bool connectionLost() { return !session().connected(); }

// The bytes of an upload, readable again from the start.
struct Source {
    std::function<long(char* buffer, std::size_t size)> read;  // < 0 on failure, 0 at the end
    std::function<bool()> rewind;
};

// Writes the source straight under the remote name, in one go (no stop on the way).
bool writeInPlace(const std::string& remote, Source& source, std::string& message) {
    Session& s = session();
    if (!source.rewind()) {
        message = std::string("Cannot read the local file: ") + std::strerror(errno);
        return false;
    }
    sftp_file file = sftp_open(s.sftp, remote.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file) {
        message = "Cannot write " + remote + ": " + lastError();
        return false;
    }
    std::vector<char> buffer(kWriteChunk);
    bool ok = true;
    for (long n; ok && (n = source.read(buffer.data(), buffer.size())) != 0;) {
        if (n < 0) {
            message = std::string("Cannot read the local file: ") + std::strerror(errno);
            ok = false;
        } else if (sftp_write(file, buffer.data(), static_cast<std::size_t>(n)) != n) {
            message = "Cannot write " + remote + ": " + lastError();
            ok = false;
        }
    }
    if (sftp_close(file) != SSH_OK && ok) {
        message = "Cannot finish " + remote + ": " + lastError();
        ok = false;
    }
    return ok;
}

// Puts the complete temporary file in the place of the target. The old file is never
// removed before the new bytes hold its name: a server that will not rename onto an
// existing name gets the old file moved aside first (and back when the new one cannot
// follow); a server that refuses renames altogether gets the bytes written straight under
// the name, now that it has taken the whole file once.
bool replaceRemote(const std::string& temporary, const std::string& target, Source& source, std::string& message) {
    Session& s = session();
    if (sftp_rename(s.sftp, temporary.c_str(), target.c_str()) == SSH_OK) return true;
    message = "Cannot replace " + target + ": " + lastError();
    if (connectionLost()) return false;
    const std::string aside = remoteTemporary(target);
    if (sftp_rename(s.sftp, target.c_str(), aside.c_str()) == SSH_OK) {
        if (sftp_rename(s.sftp, temporary.c_str(), target.c_str()) == SSH_OK) {
            sftp_unlink(s.sftp, aside.c_str());
            return true;
        }
        message = "Cannot replace " + target + ": " + lastError() + "; the old file is kept";
        if (sftp_rename(s.sftp, aside.c_str(), target.c_str()) != SSH_OK) message += " as " + aside;
        return false;
    }
    if (connectionLost()) return false;
    sftp_attributes existing = sftp_stat(s.sftp, target.c_str());
    const bool folder = existing && existing->type == SSH_FILEXFER_TYPE_DIRECTORY;
    if (existing) sftp_attributes_free(existing);
    if (folder) {
        message = "Cannot replace " + target + ": it is a folder";
        return false;
    }
    if (!writeInPlace(target, source, message)) return false;
    sftp_unlink(s.sftp, temporary.c_str());
    return true;
}

TransferOutcome upload(Source& source, std::uint64_t total, const std::string& shownName,
                       const std::string& remote) {
    Session& s = session();
    const std::string temporary = remoteTemporary(remote);
    sftp_file file = sftp_open(s.sftp, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file) return outcome(TransferResult::Failed, "Cannot create " + remote + ": " + lastError());

    Progress progress("put", shownName, total);
    std::vector<char> buffer(kWriteChunk);
    std::uint64_t done = 0, reported = 0;
    TransferResult result = TransferResult::Done;
    std::string message;
    if (!progress.report(0)) result = TransferResult::Stopped;
    while (result == TransferResult::Done) {
        const long n = source.read(buffer.data(), buffer.size());
        if (n < 0) {
            result = TransferResult::Failed;
            message = std::string("Cannot read the local file: ") + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        if (sftp_write(file, buffer.data(), static_cast<std::size_t>(n)) != n) {
            result = TransferResult::Failed;
            message = "Cannot write " + remote + ": " + lastError();
            break;
        }
        done += static_cast<std::uint64_t>(n);
        if (done - reported >= kBlock || done == total) {
            reported = done;
            if (!progress.report(done)) result = TransferResult::Stopped;
        }
    }
    if (sftp_close(file) != SSH_OK && result == TransferResult::Done) {
        result = TransferResult::Failed;
        message = "Cannot finish " + remote + ": " + lastError();
    }
    if (result == TransferResult::Done && !replaceRemote(temporary, remote, source, message))
        result = TransferResult::Failed;
    // The partial or left-over temporary file goes while the session still works.
    if (result != TransferResult::Done && !connectionLost()) sftp_unlink(s.sftp, temporary.c_str());
    if (result == TransferResult::Stopped) progress.stopped();
    if (result == TransferResult::Done) progress.finished();
    return outcome(result, message);
}

class LocalFile {
public:
    explicit LocalFile(int fd) : fd_(fd) {}
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;
    ~LocalFile() { close(); }
    int get() const { return fd_; }
    bool close() {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Pipelined reads of a remote file: requests are sent ahead so that the transfer does not
// wait a round trip for every block.
class ReadPipeline {
public:
    ReadPipeline(sftp_file file, std::uint64_t size) : file_(file), size_(size) {}

    // Room next() needs in its buffer.
    static constexpr std::size_t bufferSize() { return kReadRequest; }

    // The next piece into buffer: its length, 0 at the end, < 0 on failure.
    long next(char* buffer) {
        fill();
        if (pending_.empty()) return 0;
        const Request request = pending_.front();
        pending_.pop_front();
        const int n = sftp_async_read(file_, buffer, request.length, request.id);
        if (n < 0) return -1;
        if (static_cast<std::uint32_t>(n) < request.length) restartAt(request.offset + static_cast<std::uint64_t>(n), n);
        return n;
    }

private:
    struct Request {
        std::uint32_t id, length;
        std::uint64_t offset;
    };

    void fill() {
        while (!ended_ && pending_.size() < kReadAhead && requested_ < size_) {
            const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(requestLength_, size_ - requested_));
            const int id = sftp_async_read_begin(file_, length);
            if (id < 0) break;
            pending_.push_back(Request{static_cast<std::uint32_t>(id), length, requested_});
            requested_ += length;
        }
    }

    // A short read: the end of the file, or a server that answers in smaller pieces. The
    // requests in flight are dropped and the reads go on from where the data ended, asking
    // for no more than the server gave.
    void restartAt(std::uint64_t offset, int received) {
        std::vector<char> discard(kReadRequest);
        for (const Request& request : pending_) sftp_async_read(file_, discard.data(), request.length, request.id);
        pending_.clear();
        if (received == 0) {
            ended_ = true;
            return;
        }
        if (offset < size_) requestLength_ = static_cast<std::uint32_t>(received);
        sftp_seek64(file_, offset);
        requested_ = offset;
    }

    sftp_file file_;
    std::uint64_t size_, requested_ = 0;
    std::uint32_t requestLength_ = kReadRequest;
    std::deque<Request> pending_;
    bool ended_ = false;
};

}  // namespace

TransferOutcome uploadFile(const std::string& localPath, const std::string& remotePath) {
    LocalFile local(::open(localPath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (local.get() < 0 || ::fstat(local.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return outcome(TransferResult::Failed, "Cannot open the local file " + localPath);
    Source source;
    source.read = [&](char* buffer, std::size_t size) -> long {
        for (;;) {
            const ssize_t n = ::read(local.get(), buffer, size);
            if (n < 0 && errno == EINTR) continue;
            return static_cast<long>(n);
        }
    };
    source.rewind = [&] { return ::lseek(local.get(), 0, SEEK_SET) == 0; };
    return upload(source, static_cast<std::uint64_t>(info.st_size), localBaseName(localPath), remotePath);
}

TransferOutcome uploadBytes(const std::string& bytes, const std::string& shownName, const std::string& remotePath) {
    std::size_t position = 0;
    Source source;
    source.read = [&](char* buffer, std::size_t size) -> long {
        const std::size_t n = std::min(size, bytes.size() - position);
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return static_cast<long>(n);
    };
    source.rewind = [&] {
        position = 0;
        return true;
    };
    return upload(source, bytes.size(), shownName, remotePath);
}

TransferOutcome downloadFile(const std::string& remotePath, const std::string& localPath) {
    Session& s = session();
    sftp_file file = sftp_open(s.sftp, remotePath.c_str(), O_RDONLY, 0);
    if (!file) return outcome(TransferResult::Failed, "Cannot open " + remotePath + ": " + lastError());
    sftp_attributes attributes = sftp_fstat(file);
    if (!attributes || attributes->type == SSH_FILEXFER_TYPE_DIRECTORY) {
        if (attributes) sftp_attributes_free(attributes);
        sftp_close(file);
        return outcome(TransferResult::Failed, remotePath + " is not a file");
    }
    const std::uint64_t total = attributes->size;
    sftp_attributes_free(attributes);

    std::string temporary = localPath + ".part-XXXXXX";
    LocalFile local(::mkstemp(temporary.data()));
    if (local.get() < 0) {
        sftp_close(file);
        return outcome(TransferResult::Failed, "Cannot write beside the local file " + localPath + ": " + std::strerror(errno));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(local.get(), 0666 & ~mask);

    Progress progress("get", remoteName(remotePath), total);
    ReadPipeline pipeline(file, total);
    std::vector<char> buffer(ReadPipeline::bufferSize());
    std::uint64_t done = 0;
    TransferResult result = progress.report(0) ? TransferResult::Done : TransferResult::Stopped;
    std::string message;
    while (result == TransferResult::Done) {
        const long n = pipeline.next(buffer.data());
        if (n < 0) {
            result = TransferResult::Failed;
            message = "Cannot read " + remotePath + ": " + lastError();
        } else if (n == 0) {
            break;
        }
        // Written and reported block by block, so that a stop takes effect within a block.
        for (std::size_t at = 0; result == TransferResult::Done && at < static_cast<std::size_t>(n); at += kBlock) {
            const std::size_t length = std::min(kBlock, static_cast<std::size_t>(n) - at);
            if (!writeAll(local.get(), buffer.data() + at, length)) {
                result = TransferResult::Failed;
                message = std::string("Cannot write the local file: ") + std::strerror(errno);
            } else {
                done += length;
                if (!progress.report(done)) result = TransferResult::Stopped;
            }
        }
    }
    sftp_close(file);
    if (!local.close() && result == TransferResult::Done) {
        result = TransferResult::Failed;
        message = std::string("Cannot write the local file: ") + std::strerror(errno);
    }
    if (result == TransferResult::Done && std::rename(temporary.c_str(), localPath.c_str()) != 0) {
        result = TransferResult::Failed;
        message = "Cannot replace the local file " + localPath + ": " + std::strerror(errno);
    }
    if (result != TransferResult::Done) ::unlink(temporary.c_str());
    if (result == TransferResult::Done) platform::rememberHostName(localPath);
    if (result == TransferResult::Stopped) progress.stopped();
    if (result == TransferResult::Done) progress.finished();
    return outcome(result, message);
}

}  // namespace sftp::detail
