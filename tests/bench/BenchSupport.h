#pragma once
// What the transfer benchmarks share. Each benchmark runs both sides as whole processes:
// our side is the benchmark program itself started again in client mode (it logs in through
// cFTP with the window layer's Qt message-loop turn, transfers and exits), the other side is
// curl or lftp (or each side times its own transfer from login to logout: see Side). Runs alternate between the sides, every copy is compared byte for byte, and
// the figures are min, median and max with the ratio of the medians.
//
// The server is the loopback fixture, or an outside one given by
//   --host NAME --port N --user NAME [--folder /remote/folder]
// with the password in the environment variable VELLUMO_BENCH_PASSWORD (never on a command
// line: the comparison tools get it from a private file or the environment too).
#include "TestServers.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

struct Server {
    std::string host;
    int port = 0;
    std::string user, password;
    bool secure = false;
    std::string folder = "/";                     // where the benchmark works on the server
    testsupport::TestServer* loopback = nullptr;  // the fixture, when it is one
    fs::path loopbackRoot;                        // the fixture's folder on this machine
};

struct Options {
    bool outside = false;
    Server server;
    int runs = 5;
    std::vector<std::string> positional;
};

// The options above and --runs N; exits with a usage message on a bad one.
Options parseOptions(int argc, char** argv, const std::string& usage);

// Starts the loopback fixture over root (or takes the outside server of options).
std::unique_ptr<testsupport::TestServer> startServer(Options& options, bool secure, const fs::path& work);

// Client mode: the driver hands the server to its client processes through the environment.
void exportServer(const Server& server);
// When argv asks for client mode (argv[1] == "--client"), runs it and gives its exit code.
bool isClient(int argc, char** argv);
int runClient(int argc, char** argv);

// This program, for starting it again in client mode.
std::string selfPath();
// Runs argv with stdin from /dev/null, stdout and stderr appended to the log file, or stdout
// to outputFile when one is given; true on exit code 0.
bool run(const std::vector<std::string>& argv, const std::string& logFile = "/dev/null",
         const std::string& outputFile = "");
// Whether a program is on PATH.
bool installed(const std::string& program);

// A curl netrc file (mode 0600) under folder with the server's login.
std::string netrcFile(const fs::path& folder, const Server& server);

// One side of the comparison: its command for run i, with untimed preparation and check.
struct Side {
    explicit Side(std::string sideName) : name(std::move(sideName)) {}
    std::string name;
    std::function<void(int run)> prepare = [](int) {};
    std::function<std::vector<std::string>(int run)> command;
    std::function<bool(int run)> verify = [](int) { return true; };
    // Set when the side times itself: its seconds are the last line of its standard output
    // (our client from its login to its logout, curl through -w %{time_total}); else the
    // whole process is timed.
    bool timesItself = false;
    std::vector<double> seconds;
    bool ok = true;
};

// Runs both sides runs times, in turn first and second, timing each command as a whole
// process. False when a run failed or a copy differed.
bool alternate(int runs, Side& ours, Side& theirs, const std::string& logFile);
// "label  ours min/median/max  theirs min/median/max  ratio".
void printComparison(const std::string& label, const Side& ours, const Side& theirs);
void printOne(const std::string& label, const Side& side);

// Byte-for-byte comparison of two files, and of two trees (same names, same bytes).
bool sameFile(const fs::path& a, const fs::path& b);
bool sameTree(const fs::path& a, const fs::path& b, std::string& difference);
// A file of size bytes of pseudo-random data from seed.
void writeFile(const fs::path& file, std::uint64_t size, std::uint64_t seed);

// Commands the loopback server received, as "n per file (VERB n, ...)", with the files' own
// transfers per file apart from the login and the walk through the folders.
std::string commandSummary(const std::vector<std::string>& commands, std::size_t files);

}  // namespace bench

namespace bench {
// ftp_bench and sftp_bench: one file of megabytes (first positional, default 100) up and
// down, cFTP's block transfers against curl's.
int fileBench(int argc, char** argv, bool secure);
}  // namespace bench
