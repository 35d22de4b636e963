#pragma once
// Our secure-FTP library: the seven functions the FTP client and the batch program call,
// carried out over SFTP (libssh). The functions work on the session in use: the one a
// SessionInUse has chosen on this thread, else the process's default session (the batch
// program's). Each FTP client object owns a session of its own, so one object's login or
// close never touches another's session. Texts are Windows-1252 bytes in
// NUL-terminated char buffers; every reply goes into the caller's buffer of the given
// size (NUL included) and is cut to fit, a listing at a whole line.
//
// Command texts (see CommandText.h for the quoting):
//   ren "old" "new"        mkdir "folder"        rmdir "folder"
//   del [-h] "remote"      put [-h] "local" ["remote"]     get [-h] "remote" ["local"]
//   pwd                    cd "folder"           dir ["folder, file or pattern"]
// Local operands are Windows paths (mapped into the environment's drives); remote
// operands are relative to the session's current folder unless they begin with "/".
// "-h" takes a page ("x.htm") together with its folder "x_files".
//
// Listing reply: one line per entry, "name|size|seconds since 1970 UTC|type" ended by
// CR LF, type "d" for a folder and "f" for anything else.
// Status text: "<what> <name>,<percent>,<bytes transferred>"; after a transfer that the
// status callback stopped it begins with "Stopped".
#include <cstddef>
#include <cstdint>

namespace sftp {

namespace detail {
struct Session;
}
using FtpSession = detail::Session;

// A session of its own for one owner; FtpFreeSession closes and frees it.
FtpSession* FtpNewSession();
void FtpFreeSession(FtpSession* session);

// Makes a session the one the functions below work on, for this object's lifetime; the
// earlier choice comes back afterwards (a status callback may run another session's command).
class SessionInUse {
public:
    explicit SessionInUse(FtpSession* session);
    ~SessionInUse();
    SessionInUse(const SessionInUse&) = delete;
    SessionInUse& operator=(const SessionInUse&) = delete;

private:
    FtpSession* previous_;
};

// Called while a command works (every block of a transfer); 0 asks the library to stop.
using StatusCallback = std::int32_t (*)();
// Asked when the server's host key is not yet known: nonzero trusts it and records it.
// The fingerprint is "SHA256:" and the key's hash in base 64, as OpenSSH shows it.
using HostKeyConfirmation = int (*)(const char* host, const char* sha256Fingerprint);

// Opens the session: host is "name" or "name:port" (default port 22). 1 when open, 0 when not;
// the reply tells why. Without a confirmation only keys already known are accepted;
// a key that differs from the known one is always refused.
std::int32_t FtpConnect(const char* user, const char* password, const char* host, char* reply,
                        std::size_t replySize, StatusCallback callback,
                        HostKeyConfirmation confirmHostKey = nullptr);
// Carries out one command; nonzero on success.
std::int32_t FtpCmd(const char* command, char* reply, std::size_t replySize);
// The same as FtpCmd for a "dir" command.
std::int32_t FtpDir(const char* command, char* reply, std::size_t replySize);
// The current remote folder.
std::int32_t FtpPwd(char* reply, std::size_t replySize);
// The status text of the running or last command of the session in use.
std::int32_t FtpGetStatus(char* status, std::size_t statusSize);
// Closes the session.
std::int32_t FtpClose(char* reply, std::size_t replySize);
// Ends the library's work on the session in use: closes it when it is left open. Every
// session still open when the process exits is closed before the libraries it uses end.
std::int32_t FtpExit();

}  // namespace sftp
