#include "SecureFtpLibrary.h"

#include "AnsiText.h"
#include "CommandText.h"
#include "PageFolder.h"
#include "SftpCommands.h"
#include "SftpSession.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace sftp {

namespace detail {

namespace {

thread_local Session* inUse = nullptr;

// The sessions that exist; closed by closeOpenSessions at process exit.
std::set<Session*>& liveSessions() {
    static auto* sessions = new std::set<Session*>;  // never destroyed: sessions outlive static destruction
    return *sessions;
}

void closeOpenSessions() {
    for (Session* s : liveSessions()) s->close();
}

// Registered once, when the first connection is opened: the handlers registered after the
// SSH and crypto libraries' own exit work run before it, so the sessions close while
// those libraries still stand, whatever static objects still hold a session then.
void closeSessionsAtExit() {
    static const bool registered = std::atexit(closeOpenSessions) == 0;
    (void)registered;
}

}  // namespace

Session::Session() { liveSessions().insert(this); }
Session::~Session() {
    close();
    liveSessions().erase(this);
}

Session& session() {
    if (inUse) return *inUse;
    static auto* defaultSession = new Session;  // the batch program's; lives as long as the process
    return *defaultSession;
}

bool Session::connected() const {
    return ssh && ssh_is_connected(ssh) && (ssh_get_status(ssh) & (SSH_CLOSED | SSH_CLOSED_ERROR)) == 0;
}

void Session::close() {
    if (sftp) sftp_free(sftp);
    sftp = nullptr;
    if (ssh) {
        ssh_disconnect(ssh);
        ssh_free(ssh);
    }
    ssh = nullptr;
    folder.clear();
    names.clear();
}

std::string joinRemote(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string shownPath(const std::string& operand) {
    if (operand.empty()) return session().folder;
    if (operand.front() == '/') return operand;
    return joinRemote(session().folder, operand);
}

std::string remotePath(const std::string& operand) {
    const std::string shown = shownPath(operand);
    return session().names.wirePath(shown).value_or(shown);
}

std::string shownName(const std::string& bytes) {
    std::string text = platform::ansiToUtf8(platform::utf8ToAnsiLossy(platform::decodeName(bytes, platform::NameEncoding::Utf8)));
    for (char& c : text)
        if (c == '|' || c == '\r' || c == '\n' || c == '/') c = '\\';
    return text;
}

std::string shownServerPath(const std::string& bytes) {
    std::string shown;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('/', start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) {
            const std::string part = bytes.substr(start, end - start);
            const std::string name = shownName(part);
            session().names.remember(shown.empty() ? "/" : shown, name, part);
            shown += "/" + name;
        }
        start = end + 1;
    }
    return shown.empty() ? "/" : shown;
}

std::string remoteParent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return session().folder;
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string remoteName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lastError() {
    Session& s = session();
    if (!s.sftp) return "not connected";
    switch (sftp_get_error(s.sftp)) {
    case SSH_FX_OK: break;
    case SSH_FX_EOF: return "end of file";
    case SSH_FX_NO_SUCH_FILE: return "no such file or folder";
    case SSH_FX_PERMISSION_DENIED: return "permission denied";
    case SSH_FX_FAILURE: return "the server refused the request";
    case SSH_FX_BAD_MESSAGE: return "bad message";
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST: return "the connection was lost";
    case SSH_FX_OP_UNSUPPORTED: return "not supported by the server";
    case SSH_FX_FILE_ALREADY_EXISTS: return "it already exists";
    default: return "error " + std::to_string(sftp_get_error(s.sftp));
    }
    return ssh_get_error(s.ssh);
}

}  // namespace detail

FtpSession* FtpNewSession() { return new detail::Session; }
void FtpFreeSession(FtpSession* session) { delete session; }

SessionInUse::SessionInUse(FtpSession* session) : previous_(detail::inUse) { detail::inUse = session; }
SessionInUse::~SessionInUse() { detail::inUse = previous_; }

namespace {

using detail::session;

constexpr const char* kCiphers =
    "aes128-gcm@openssh.com,aes256-gcm@openssh.com,chacha20-poly1305@openssh.com,"
    "aes256-ctr,aes192-ctr,aes128-ctr";

// Writes the reply into the caller's buffer, cut to fit and always NUL-terminated.
void putReply(const std::string& utf8, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    const std::string ansi = platform::utf8ToAnsiLossy(utf8);
    const std::size_t n = std::min(ansi.size(), size - 1);
    std::memcpy(buffer, ansi.data(), n);
    buffer[n] = '\0';
}

std::string text(const char* ansi) { return ansi ? platform::ansiToUtf8(ansi) : std::string(); }

struct HostAndPort {
    std::string host;
    unsigned port = 22;
};

// "name", "name:port" or "[address]:port".
HostAndPort splitHost(const std::string& site) {
    HostAndPort result{site};
    std::string portText;
    if (!site.empty() && site.front() == '[') {
        const auto close = site.find(']');
        if (close != std::string::npos) {
            result.host = site.substr(1, close - 1);
            if (close + 1 < site.size() && site[close + 1] == ':') portText = site.substr(close + 2);
        }
    } else if (std::count(site.begin(), site.end(), ':') == 1) {
        const auto colon = site.find(':');
        result.host = site.substr(0, colon);
        portText = site.substr(colon + 1);
    }
    if (!portText.empty() && std::all_of(portText.begin(), portText.end(), ::isdigit) && portText.size() < 6)
        result.port = static_cast<unsigned>(std::stoul(portText));
    return result;
}

bool openSession(const std::string& user, const std::string& password, const std::string& site,
                 HostKeyConfirmation confirm, std::string& message) {
    detail::Session& s = session();
    const HostAndPort target = splitHost(site);
    if (target.host.empty()) {
        message = "No host name was given.";
        return false;
    }
    s.ssh = ssh_new();
    if (!s.ssh) {
        message = "Out of memory.";
        return false;
    }
    const std::string knownHosts = detail::knownHostsFile();
    long timeout = 30;
    bool processConfig = false;
    int noDelay = 1;  // each SFTP request is small and waits for its answer
    ssh_options_set(s.ssh, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    ssh_options_set(s.ssh, SSH_OPTIONS_HOST, target.host.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_PORT, &target.port);
    ssh_options_set(s.ssh, SSH_OPTIONS_USER, user.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_KNOWNHOSTS, knownHosts.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    ssh_options_set(s.ssh, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(s.ssh, SSH_OPTIONS_NODELAY, &noDelay);
    // libssh's usual ciphers, with AES-GCM first: it runs on the processor's AES
    // instructions and costs both ends far less per byte than chacha20-poly1305, which
    // a server's SFTP transfers otherwise spend most of their time on.
    ssh_options_set(s.ssh, SSH_OPTIONS_CIPHERS_C_S, kCiphers);
    ssh_options_set(s.ssh, SSH_OPTIONS_CIPHERS_S_C, kCiphers);

    const int connected = ssh_connect(s.ssh);
    // After the key exchange, which has set up the crypto library and its own exit work.
    detail::closeSessionsAtExit();
    if (connected != SSH_OK) {
        message = "Cannot connect to " + site + ": " + ssh_get_error(s.ssh);
        return false;
    }
    if (!detail::verifyHostKey(s.ssh, site, confirm, message)) return false;
    if (ssh_userauth_password(s.ssh, nullptr, password.c_str()) != SSH_AUTH_SUCCESS) {
        message = "Access denied for user " + user + " on " + site + ".";
        return false;
    }
    s.sftp = sftp_new(s.ssh);
    if (!s.sftp || sftp_init(s.sftp) != SSH_OK) {
        message = "The server offers no SFTP: " + std::string(ssh_get_error(s.ssh));
        if (s.sftp) sftp_free(s.sftp);
        s.sftp = nullptr;
        return false;
    }
    char* home = sftp_canonicalize_path(s.sftp, ".");
    s.folder = home ? detail::shownServerPath(home) : "/";
    if (home) ssh_string_free_char(home);
    message = "Connected to " + site;
    return true;
}

}  // namespace

std::int32_t FtpConnect(const char* user, const char* password, const char* host, char* reply,
                        std::size_t replySize, StatusCallback callback, HostKeyConfirmation confirmHostKey) {
    detail::Session& s = session();
    s.close();
    s.callback = callback;
    s.status.clear();
    std::string message;
    const bool ok = openSession(text(user), text(password), text(host), confirmHostKey, message);
    if (!ok) s.close();
    putReply(message, reply, replySize);
    return ok ? 1 : 0;
}

std::int32_t FtpCmd(const char* command, char* reply, std::size_t replySize) {
    detail::Session& s = session();
    const std::string commandText = text(command);
    detail::CommandReply result;
    // A session whose connection has gone (the server dropped it during an earlier command)
    // is closed: its folder no longer answers for it, and the caller learns to reconnect.
    if (s.isOpen() && !s.connected()) s.close();
    if (!s.isOpen()) {
        result = {false, "Not connected."};
    } else if (auto parsed = parseCommand(commandText)) {
        result = detail::runCommand(*parsed, replySize);
    } else {
        result = {false, "Cannot read the command: " + commandText};
    }
    if (result.listing)
        detail::putListing(result.text, reply, replySize);
    else
        putReply(result.text, reply, replySize);
    return result.ok ? 1 : 0;
}

std::int32_t FtpDir(const char* command, char* reply, std::size_t replySize) {
    return FtpCmd(command, reply, replySize);
}

std::int32_t FtpPwd(char* reply, std::size_t replySize) { return FtpCmd("pwd", reply, replySize); }

std::int32_t FtpGetStatus(char* status, std::size_t statusSize) {
    putReply(session().status, status, statusSize);
    return 1;
}

std::int32_t FtpClose(char* reply, std::size_t replySize) {
    detail::Session& s = session();
    const bool wasOpen = s.isOpen();
    s.close();
    putReply(wasOpen ? "Connection closed" : "Not connected.", reply, replySize);
    return 1;
}

std::int32_t FtpExit() {
    session().close();
    session().callback = nullptr;
    return 1;
}

}  // namespace sftp
