#include "TestServers.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef VELLUMO_SOURCE_DIR
#define VELLUMO_SOURCE_DIR ""
#endif

namespace testsupport {

namespace {

// Debian's interpreter, which has pyftpdlib and asyncssh; PATH may name another one.
const char* const kPython = "/usr/bin/python3";
const char* const kUser = "teacher";
const char* const kPassword = "s3cret-pw";
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);

std::string sourceDir() {
    const char* fromEnv = std::getenv("VELLUMO_SOURCE");
    return fromEnv && *fromEnv ? fromEnv : VELLUMO_SOURCE_DIR;
}

std::string scriptFor(TestServer::Kind kind) {
    const char* name = kind == TestServer::Kind::Ftp    ? "ftp_server.py"
                       : kind == TestServer::Kind::Sftp ? "sftp_server.py"
                                                        : "http_server.py";
    return sourceDir() + "/tests/servers/" + name;
}

std::vector<std::string> argumentsFor(TestServer::Kind kind, const std::string& rootFolder,
                                      const FaultPlan& faults, const std::string& hostKeyFile) {
    std::vector<std::string> args{kPython, scriptFor(kind), "--root", rootFolder};
    if (kind == TestServer::Kind::Http) return args;
    args.insert(args.end(), {"--user", kUser, "--password", kPassword});
    auto option = [&args](const char* name, const std::string& value) {
        if (!value.empty()) args.insert(args.end(), {name, value});
    };
    option("--refuse-command", faults.refuseCommand);
    option("--refuse-path", faults.refusePath);
    option("--drop-after-command", faults.dropAfterCommand);
    if (faults.dropAfterBytes >= 0) option("--drop-after-bytes", std::to_string(faults.dropAfterBytes));
    if (kind == TestServer::Kind::Ftp) {
        option("--home", faults.loginFolder);
        if (faults.noUtf8) args.push_back("--no-utf8");
    }
    if (faults.renameNoReplace) args.push_back("--rename-no-replace");
    if (faults.stopAfterDrop) args.push_back("--stop-after-drop");
    if (kind == TestServer::Kind::Sftp) {
        option("--host-key", hostKeyFile);
        if (faults.newHostKey) args.push_back("--new-host-key");
        for (const std::string& name : faults.extraNames) option("--extra-name", name);
    }
    return args;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads one line from fd, giving up at the deadline or at end of file.
std::string readLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    char c = 0;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return line;
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return line;
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') return line;
        line += c;
    }
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void execServer(char* const argv[], int stdinFd, int stdoutFd, int logFd, pid_t parent) {
    // Die with the test program, even when it crashes and never runs a destructor.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    dup2(stdinFd, STDIN_FILENO);
    dup2(stdoutFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    execv(argv[0], argv);
    const char message[] = "cannot run /usr/bin/python3\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(127);
}

}  // namespace

std::unique_ptr<TestServer> TestServer::start(Kind kind, const std::string& rootFolder,
                                              const FaultPlan& faults, const std::string& hostKeyFile) {
    std::vector<std::string> args = argumentsFor(kind, rootFolder, faults, hostKeyFile);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::unique_ptr<TestServer> server(new TestServer);
    server->kind_ = kind;

    char logName[] = "/tmp/vellumo-server-XXXXXX";
    int logFd = mkostemp(logName, O_CLOEXEC);
    if (logFd < 0) throw std::runtime_error(std::string("cannot create a server log: ") + std::strerror(errno));
    server->logFile_ = logName;

    // Close-on-exec everywhere, so no other child keeps a server's stdin open.
    int toServer[2], fromServer[2];
    if (pipe2(toServer, O_CLOEXEC) != 0) {
        close(logFd);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    if (pipe2(fromServer, O_CLOEXEC) != 0) {
        close(logFd);
        close(toServer[0]);
        close(toServer[1]);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }

    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) execServer(argv.data(), toServer[0], fromServer[1], logFd, parent);
    close(toServer[0]);
    close(fromServer[1]);
    close(logFd);
    server->stdinFd_ = toServer[1];
    if (pid < 0) {
        close(fromServer[0]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    server->pid_ = pid;

    // The destructor of server stops the process if anything below throws.
    std::string line = readLine(fromServer[0], std::chrono::steady_clock::now() + kStartTimeout);
    close(fromServer[0]);  // the servers print nothing after READY
    std::istringstream fields(line);
    std::string word;
    fields >> word >> server->port_ >> server->fingerprint_;
    bool ready = word == "READY" && server->port_ > 0 && (kind != Kind::Sftp || !server->fingerprint_.empty());
    if (!ready) {
        server->stop();
        throw std::runtime_error(args[1] + " did not start (got \"" + line + "\"):\n" + server->log());
    }
    return server;
}

TestServer::~TestServer() {
    stop();
    if (!logFile_.empty()) unlink(logFile_.c_str());
}

void TestServer::stop() {
    if (stdinFd_ >= 0) {
        close(stdinFd_);
        stdinFd_ = -1;
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

std::string TestServer::user() const { return kUser; }
std::string TestServer::password() const { return kPassword; }

std::string TestServer::url() const {
    const char* scheme = kind_ == Kind::Ftp ? "ftp" : kind_ == Kind::Sftp ? "sftp" : "http";
    return std::string(scheme) + "://" + host() + ":" + std::to_string(port_) + "/";
}

std::string TestServer::log() const { return readFile(logFile_); }

std::vector<std::string> TestServer::commands() const {
    static const std::string mark = "command: ";
    std::vector<std::string> verbs;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(mark, 0) == 0) verbs.push_back(line.substr(mark.size()));
    return verbs;
}

int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace testsupport
