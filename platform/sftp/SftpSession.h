#pragma once
// The library's one session and the helpers its commands share. Internal to platform_sftp.
#include "SecureFtpLibrary.h"
#include "WireNames.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <string>

namespace sftp::detail {

struct Session {
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ssh_session ssh = nullptr;
    sftp_session sftp = nullptr;
    std::string folder;               // current remote folder, as the caller sees it (UTF-8)
    // Names go as UTF-8; a listed name whose bytes are not its UTF-8 is named by its bytes.
    platform::ListedNames names{platform::NameEncoding::Utf8};
    StatusCallback callback = nullptr;
    std::string status;               // status text, UTF-8

    bool isOpen() const { return sftp != nullptr; }
    // The SSH connection still stands (false once the server closed it).
    bool connected() const;
    void close();
};

// The session in use (SessionInUse), else the process's default session.
Session& session();

// The remote path an operand names: as it is when it begins with "/", else below the
// current folder; an empty operand names the current folder. shownPath gives it as text,
// remotePath as the bytes the server knows it by.
std::string shownPath(const std::string& operand);
std::string remotePath(const std::string& operand);
// A name as the caller is shown it: its bytes read as UTF-8 (else Windows-1252), through
// the callers' Windows-1252, with the characters a listing line cannot carry ("|", CR, LF)
// and "/" each shown as "".
std::string shownName(const std::string& bytes);
// A path the server gave (its bytes) as text; each part whose bytes differ from its text
// is remembered.
std::string shownServerPath(const std::string& bytes);
std::string remoteParent(const std::string& path);
std::string remoteName(const std::string& path);
std::string joinRemote(const std::string& folder, const std::string& name);

// Why the last SFTP request failed, as a short text.
std::string lastError();

// Checks the server's host key against the known-hosts file under the environment root;
// records a new key only when confirm accepts it. False with the reason in message.
bool verifyHostKey(ssh_session ssh, const std::string& host, HostKeyConfirmation confirm,
                   std::string& message);
// The known-hosts file the host keys are checked against.
std::string knownHostsFile();

}  // namespace sftp::detail
