#pragma once
// Real FTP, SFTP and HTTP servers on loopback for tests, each a Python script under
// tests/servers/ run by Debian's /usr/bin/python3. A server listens on a free port of
// 127.0.0.1 over the given folder and dies with its TestServer, or with the test
// program if that crashes.
#include <memory>
#include <string>
#include <vector>
#include <sys/types.h>

namespace testsupport {

// Faults the server injects; the defaults inject none. Command names are FTP commands
// ("RETR", "DELE", ...) for the FTP server and SFTP operations ("open", "remove",
// "rename", "mkdir", "rmdir", "listdir", ...) for the SFTP server. Every matching
// command or transfer is affected, not only the first.
struct FaultPlan {
    std::string refuseCommand{};   // answered with a failure (FTP 550, SFTP permission denied)
    std::string refusePath{};      // any command whose path contains this text fails the same way
    std::string dropAfterCommand{};// the connection is closed on receiving it, without a reply
    long long dropAfterBytes = -1; // the connection is closed once a file transfer passes this many bytes
    bool newHostKey = false;       // SFTP: a fresh host key, replacing the one in hostKeyFile
    bool stopAfterDrop = false;    // at the first drop the server stops listening, so no reconnect succeeds
    // Not a fault: FTP sessions start in this folder below the root ("/home/t"), which PWD
    // reports as the login folder; the root stays the server's "/". Empty: the root itself.
    std::string loginFolder{};
    bool noUtf8 = false;           // FTP: no UTF8 in FEAT; names kept as the bytes sent
    std::vector<std::string> extraNames{};  // SFTP: listed in every folder, but not there
    bool renameNoReplace = false;  // a rename onto an existing name is refused
};

class TestServer {
public:
    enum class Kind { Ftp, Sftp, Http };

    // Starts the server and waits (up to 10 s) until it listens. hostKeyFile (SFTP) keeps
    // the host key between starts: created on first use, reused afterwards. Throws
    // std::runtime_error, with the server's error output, when it does not come up.
    static std::unique_ptr<TestServer> start(Kind kind, const std::string& rootFolder,
                                             const FaultPlan& faults = {},
                                             const std::string& hostKeyFile = "");
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    Kind kind() const { return kind_; }
    int port() const { return port_; }
    std::string host() const { return "127.0.0.1"; }
    std::string user() const;
    std::string password() const;
    // "SHA256:" and the unpadded base64 of the host key's hash, as OpenSSH prints it (SFTP).
    std::string hostKeyFingerprint() const { return fingerprint_; }
    // "ftp://127.0.0.1:<port>/", "sftp://..." or "http://...".
    std::string url() const;
    // What the server wrote to stderr so far, for a failing test's message.
    std::string log() const;
    // FTP: the verbs of the commands received so far, in order.
    std::vector<std::string> commands() const;

private:
    TestServer() = default;
    void stop();

    Kind kind_ = Kind::Ftp;
    pid_t pid_ = -1;
    int stdinFd_ = -1;  // the server stops when this closes
    int port_ = 0;
    std::string fingerprint_;
    std::string logFile_;
};

// A loopback port that nothing listens on.
int closedPort();

}  // namespace testsupport
