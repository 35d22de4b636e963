#pragma once
// One FTP session (InternetConnect): one logged-in control connection kept open across
// operations, the remote current folder as the server reports it, and the folder, file,
// listing and transfer operations. Every operation returns false (or null) on failure and
// leaves the reason in GetLastError() and, when the server refused, in
// InternetGetLastResponseInfo(). A control connection that the server dropped is
// reported as ERROR_INTERNET_CONNECTION_ABORTED on this and every later operation,
// never silently replaced; a new InternetConnect opens a fresh session.
//
// Names are UTF-8 inside. They go to the server as UTF-8 when its features list UTF8
// (then "OPTS UTF8 ON" is sent), else as Windows-1252; listings are read the same way,
// and a listed entry is named afterwards by the bytes the server listed. A name holding
// CR, LF or NUL, or a character the road cannot carry, is refused with ERROR_INVALID_NAME
// before anything is sent.
#include "FtpFindData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ftp {

class InternetSession;
class FtpFind;
class FtpFile;
class CurlSession;

constexpr std::uint32_t INTERNET_FLAG_PASSIVE = 0x08000000;
constexpr std::uint32_t GENERIC_READ = 0x80000000;
constexpr std::uint32_t GENERIC_WRITE = 0x40000000;
constexpr std::uint32_t FTP_TRANSFER_TYPE_ASCII = 1;
constexpr std::uint32_t FTP_TRANSFER_TYPE_BINARY = 2;
constexpr int INTERNET_DEFAULT_FTP_PORT = 21;

class FtpConnection {
public:
    // Logs in; port 0 means the port given as "host:port" in server, else 21. flags:
    // INTERNET_FLAG_PASSIVE for passive data connections, 0 for active ones.
    static std::unique_ptr<FtpConnection> InternetConnect(InternetSession& session, const std::string& server,
                                                          int port, const std::string& user,
                                                          const std::string& password, std::uint32_t flags);
    ~FtpConnection();  // InternetCloseHandle: sends QUIT when the session is still up
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // The current folder, asked of the server (PWD).
    bool FtpGetCurrentDirectory(std::string& directory);
    // Changes the current folder (CWD), relative or absolute, then reads it back (PWD).
    bool FtpSetCurrentDirectory(const std::string& directory);
    bool FtpCreateDirectory(const std::string& directory);
    bool FtpRemoveDirectory(const std::string& directory);
    bool FtpDeleteFile(const std::string& name);
    bool FtpRenameFile(const std::string& existing, const std::string& newName);

    // Lists the folder of filter (its part before the last "/", else the current folder)
    // and keeps the entries whose names match the wildcard after that "/". Null with
    // ERROR_NO_MORE_FILES when nothing matches.
    std::unique_ptr<FtpFind> FtpFindFirstFile(const std::string& filter, FtpFindData& first);

    // Opens a remote file for reading (GENERIC_READ) or writing (GENERIC_WRITE) in blocks.
    // One file at a time: other operations fail with ERROR_FTP_TRANSFER_IN_PROGRESS
    // until it is closed.
    std::unique_ptr<FtpFile> FtpOpenFile(const std::string& name, std::uint32_t access, std::uint32_t flags);

    // Whole-file transfers; local paths are Windows paths. A download goes to a temporary
    // file beside the local file and replaces it only when complete.
    bool FtpGetFile(const std::string& remote, const std::string& local, bool failIfExists, std::uint32_t flags);
    bool FtpPutFile(const std::string& local, const std::string& remote, std::uint32_t flags);

    // False once the control connection is known to be gone.
    bool connected() const;
    bool passive() const;
    // Whether the server offered machine-readable listings (MLSD).
    bool offersMlsd() const;

private:
    friend class FtpFile;
    explicit FtpConnection(std::unique_ptr<CurlSession> curl);
    bool findOne(const std::string& filter, std::vector<FtpFindData>& found);
    std::unique_ptr<CurlSession> curl_;
};

}  // namespace platform::ftp
