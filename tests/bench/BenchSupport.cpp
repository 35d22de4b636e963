#include "BenchSupport.h"

#include "Application.h"
#include "Environment.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "RemoteTree.h"
#include "Screen.h"
#include "cFTP.h"

#include <QApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <iterator>
#include <sstream>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

const char* const kPasswordVariable = "VELLUMO_BENCH_PASSWORD";

[[noreturn]] void usageExit(const std::string& usage, const std::string& why) {
    std::cerr << why << "\n" << usage
              << "\nOptions: --runs N (at least 5), --host NAME --port N --user NAME [--folder /remote]"
                 " for an outside server, its password in "
              << kPasswordVariable << ".\n";
    std::exit(2);
}

std::string environmentOr(const char* name, const std::string& fallback = "") {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

struct Figures {
    double min = 0, median = 0, max = 0;
};

Figures figures(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return {samples.front(), median, samples.back()};
}

std::string shown(const Side& side) {
    const Figures f = figures(side.seconds);
    char text[128];
    std::snprintf(text, sizeof text, "%-6s %7.3f / %7.3f / %7.3f s%s", side.name.c_str(), f.min, f.median, f.max,
                  side.ok ? "" : " (FAILED)");
    return text;
}

// Message boxes of the procedures go to stderr and make the client fail: the benchmark
// runs no one at the keyboard.
class FailingDialogs : public platform::DialogService {
public:
    int messageBox(const std::string& prompt, int, const std::string& title) override {
        std::cerr << "message box: " << title << ": " << prompt << "\n";
        shown = true;
        return platform::vbOK;
    }
    bool inputBox(const std::string&, const std::string&, const std::string&, std::string&) override {
        shown = true;
        return false;
    }
    bool shown = false;
};

}  // namespace

Options parseOptions(int argc, char** argv, const std::string& usage) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usageExit(usage, arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--runs") {
            options.runs = std::atoi(value().c_str());
            if (options.runs < 5) usageExit(usage, "--runs must be at least 5");
        } else if (arg == "--host") {
            options.outside = true;
            options.server.host = value();
        } else if (arg == "--port") {
            options.server.port = std::atoi(value().c_str());
        } else if (arg == "--user") {
            options.server.user = value();
        } else if (arg == "--folder") {
            options.server.folder = value();
        } else if (arg.rfind("--", 0) == 0) {
            usageExit(usage, "unknown option " + arg);
        } else {
            options.positional.push_back(arg);
        }
    }
    if (options.outside) {
        if (options.server.user.empty()) usageExit(usage, "--host needs --user");
        options.server.password = environmentOr(kPasswordVariable);
        if (options.server.password.empty()) usageExit(usage, std::string(kPasswordVariable) + " is not set");
    }
    return options;
}

std::unique_ptr<testsupport::TestServer> startServer(Options& options, bool secure, const fs::path& work) {
    Server& server = options.server;
    server.secure = secure;
    if (options.outside) {
        if (server.port == 0) server.port = secure ? 22 : 21;
        return nullptr;
    }
    server.loopbackRoot = work / "server";
    fs::create_directories(server.loopbackRoot);
    auto fixture = testsupport::TestServer::start(
        secure ? testsupport::TestServer::Kind::Sftp : testsupport::TestServer::Kind::Ftp,
        server.loopbackRoot.string(), {}, (work / "host_key").string());
    server.host = fixture->host();
    server.port = fixture->port();
    server.user = fixture->user();
    server.password = fixture->password();
    server.folder = "/";
    server.loopback = fixture.get();
    return fixture;
}

void exportServer(const Server& server) {
    ::setenv("VELLUMO_BENCH_HOST", server.host.c_str(), 1);
    ::setenv("VELLUMO_BENCH_PORT", std::to_string(server.port).c_str(), 1);
    ::setenv("VELLUMO_BENCH_USER", server.user.c_str(), 1);
    ::setenv(kPasswordVariable, server.password.c_str(), 1);
    ::setenv("VELLUMO_BENCH_SECURE", server.secure ? "1" : "0", 1);
}

bool isClient(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "--client") == 0; }

// --client file-up LOCAL REMOTE | file-down LOCAL REMOTE | file-delete REMOTE | tree-down REMOTE LOCAL |
//          tree-up LOCAL REMOTE | tree-delete REMOTE
// Local paths are Windows paths of the environment root or host paths.
int runClient(int argc, char** argv) {
    if (argc < 4) return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::Application application(argc, argv);
    platform::ui::startUi();
    auto dialogs = std::make_shared<FailingDialogs>();
    platform::setDialogService(dialogs);
    platform::prepareEnvironment();

    archivectl::resetModuleState();
    archivectl::installLibraryContext();
    auto& context = archivectl::archiveLibraryContext();
    context.confirmHostKeyHook = [](const std::string&, const std::string&) { return true; };
    const std::string site = environmentOr("VELLUMO_BENCH_HOST") + ":" + environmentOr("VELLUMO_BENCH_PORT");
    const std::string user = environmentOr("VELLUMO_BENCH_USER"), password = environmentOr(kPasswordVariable);
    auto session = std::make_shared<ftpclient::cFTP>();
    session->SetModePassive();
    session->secure(environmentOr("VELLUMO_BENCH_SECURE") == "1");
    archivectl::moduleState().ftpSession = session;
    context.reconnectHook = [&] {
        archivectl::moduleState().connectFailed = !session->OpenConnection(site, user, password);
    };
    // The control raises an event per block; the handler here is as small as one can be.
    long long events = 0;
    session->FileTransferProgress = [&](std::int32_t&, std::int32_t&) { ++events; };
    const auto start = std::chrono::steady_clock::now();
    if (!session->OpenConnection(site, user, password)) {
        std::cerr << "login failed: " << session->GetLastErrorMessage() << "\n";
        return 2;
    }

    const std::string mode = argv[2], first = argv[3], second = argc > 4 ? argv[4] : "";
    bool done = true;
    if (mode == "file-up") {
        done = session->FTPUploadFile(first, second);
    } else if (mode == "file-down") {
        done = session->FTPDownloadFile(first, second);
    } else if (mode == "file-delete") {
        done = session->DeleteFTPFile(first);
    } else if (mode == "tree-down") {
        archivectl::FTPCopyDown(first, second);
    } else if (mode == "tree-up") {
        std::string remote = second;
        archivectl::FTPCopyUp(first, remote);
    } else if (mode == "tree-delete") {
        done = archivectl::DeleteRemoteTree(first) && session->SetFTPDirectory("/") &&
               session->RemoveFTPDirectory(first);
    } else {
        std::cerr << "unknown client mode " << mode << "\n";
        done = false;
    }
    if (!done) std::cerr << mode << " failed: " << session->GetLastErrorMessage() << "\n";
    session->CloseConnection();
    // From the login to the logout, for a driver that compares transfers without process starts.
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    archivectl::moduleState().ftpSession.reset();
    platform::setDialogService(nullptr);
    return done && !dialogs->shown ? 0 : 1;
}

std::string selfPath() { return fs::read_symlink("/proc/self/exe").string(); }

bool run(const std::vector<std::string>& argvIn, const std::string& logFile, const std::string& outputFile) {
    // VELLUMO_BENCH_WRAP (e.g. "perf record -g -o /tmp/client.data") runs our client
    // processes under a profiler.
    std::vector<std::string> argv = argvIn;
    const std::string wrap = environmentOr("VELLUMO_BENCH_WRAP");
    if (!wrap.empty() && argv.size() > 1 && argv[1] == "--client") {
        std::istringstream words(wrap);
        std::vector<std::string> prefix{std::istream_iterator<std::string>(words), {}};
        argv.insert(argv.begin(), prefix.begin(), prefix.end());
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int output = outputFile.empty() ? out : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(output, 1);
        ::dup2(out, 2);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool installed(const std::string& program) {
    return run({"sh", "-c", "command -v " + program + " >/dev/null"});
}

std::string netrcFile(const fs::path& folder, const Server& server) {
    const fs::path file = folder / "netrc";
    {
        std::ofstream out(file);
        out << "machine " << server.host << " login " << server.user << " password " << server.password << "\n";
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    return file.string();
}

bool alternate(int runs, Side& ours, Side& theirs, const std::string& logFile) {
    const std::string output = logFile + ".out";
    auto once = [&](Side& side, int i) {
        side.prepare(i);
        const auto command = side.command(i);
        const auto start = Clock::now();
        bool ran = run(command, logFile, side.timesItself ? output : "");
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (side.timesItself) {
            std::ifstream in(output);
            std::string line, last;
            while (std::getline(in, line))
                if (!line.empty()) last = line;
            char* end = nullptr;
            seconds = std::strtod(last.c_str(), &end);
            ran = ran && end != last.c_str();
        }
        side.seconds.push_back(seconds);
        const bool intact = ran && side.verify(i);
        if (!intact) std::cerr << side.name << " run " << i + 1 << (ran ? ": copy differs" : ": failed") << "\n";
        side.ok = side.ok && intact;
    };
    for (int i = 0; i < runs; ++i) {
        Side& first = i % 2 == 0 ? ours : theirs;
        Side& second = i % 2 == 0 ? theirs : ours;
        once(first, i);
        once(second, i);
    }
    return ours.ok && theirs.ok;
}

void printComparison(const std::string& label, const Side& ours, const Side& theirs) {
    const double ratio = figures(ours.seconds).median / figures(theirs.seconds).median;
    std::printf("%-10s %s | %s | ratio of medians %.2f\n", label.c_str(), shown(ours).c_str(), shown(theirs).c_str(),
                ratio);
    std::fflush(stdout);
}

void printOne(const std::string& label, const Side& side) {
    std::printf("%-10s %s\n", label.c_str(), shown(side).c_str());
    std::fflush(stdout);
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::file_size(a, error) != fs::file_size(b, error) || error) return false;
    std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
    std::vector<char> x(1 << 16), y(1 << 16);
    while (left && right) {
        left.read(x.data(), static_cast<std::streamsize>(x.size()));
        right.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (left.gcount() != right.gcount() || std::memcmp(x.data(), y.data(), left.gcount()) != 0) return false;
    }
    return left.eof() && right.eof();
}

bool sameTree(const fs::path& a, const fs::path& b, std::string& difference) {
    auto names = [](const fs::path& root) {
        std::vector<std::string> list;
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            list.push_back(fs::relative(it->path(), root).generic_string() + (it->is_directory() ? "/" : ""));
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto left = names(a), right = names(b);
    if (left != right) {
        difference = "different names (" + std::to_string(left.size()) + " against " + std::to_string(right.size()) +
                     " entries)";
        return false;
    }
    for (const auto& name : left) {
        if (name.back() == '/') continue;
        if (!sameFile(a / name, b / name)) {
            difference = "different bytes in " + name;
            return false;
        }
    }
    return true;
}

void writeFile(const fs::path& file, std::uint64_t size, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> block(1 << 14);
    std::ofstream out(file, std::ios::binary);
    for (std::uint64_t left = size; left > 0;) {
        for (auto& word : block) word = random();
        const std::uint64_t now = std::min<std::uint64_t>(left, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(now));
        left -= now;
    }
}

namespace {

// The commands a file's own transfer sends: the transfer, its data connection, the size
// asked beforehand, the rename into place and a delete. What is left is the login and the
// walk through the folders (folder changes, listings and their data connections).
std::size_t fileCommands(const std::map<std::string, std::size_t>& counts) {
    auto count = [&](const char* verb) {
        const auto found = counts.find(verb);
        return found == counts.end() ? std::size_t{0} : found->second;
    };
    const std::size_t connections = count("EPSV") + count("PASV") + count("PORT") + count("EPRT");
    const std::size_t listings = count("MLSD") + count("LIST") + count("NLST");
    return count("RETR") + count("STOR") + count("APPE") + (connections > listings ? connections - listings : 0) +
           count("MLST") + count("SIZE") + count("RNFR") + count("RNTO") + count("DELE") + count("MFMT") +
           count("SITE");
}

std::string perFile(std::size_t commands, std::size_t files) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", files ? static_cast<double>(commands) / files : 0.0);
    return text;
}

}  // namespace

std::string commandSummary(const std::vector<std::string>& commands, std::size_t files) {
    std::map<std::string, std::size_t> counts;
    for (const auto& verb : commands) ++counts[verb];
    std::ostringstream text;
    text << perFile(commands.size(), files) << " per file, " << commands.size() << " in all (";
    bool first = true;
    for (const auto& [verb, count] : counts) {
        text << (first ? "" : " ") << verb << " " << count;
        first = false;
    }
    const std::size_t own = fileCommands(counts);
    text << "); the files' own transfers " << perFile(own, files) << " per file, login and folder walk "
         << commands.size() - own;
    return text.str();
}

}  // namespace bench
