// tree_bench: the maintenance wizard's copy-down and copy-up (FTPCopyDown, FTPCopyUp) of a
// generated site tree -- 12 folders of N files of 2-200 KB -- over plain FTP and over SFTP,
// each run a whole client process with its login, against lftp's mirror (one transfer at a
// time) where lftp is installed. Every copy is compared byte for byte; on the loopback
// fixture the commands per file are counted from the server's command log.
//
//   tree_bench [files per folder, default 200] [ftp|sftp|both] [options]
#include "BenchSupport.h"

#include "Environment.h"
#include "PathMapper.h"
#include "TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

namespace {

using namespace bench;

constexpr int kFolders = 12;

// The site tree: folder01 ... folder12, each with files file0001.bin ... of 2-200 KB.
std::size_t generateTree(const fs::path& root, int perFolder) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> size(2 * 1024, 200 * 1024);
    std::size_t files = 0;
    for (int folder = 1; folder <= kFolders; ++folder) {
        char name[32];
        std::snprintf(name, sizeof name, "folder%02d", folder);
        fs::create_directories(root / name);
        for (int file = 1; file <= perFolder; ++file, ++files) {
            char fileName[32];
            std::snprintf(fileName, sizeof fileName, "file%04d.bin", file);
            writeFile(root / name / fileName, size(random), random());
        }
    }
    return files;
}

std::string remote(const Server& server, const std::string& name) {
    const std::string folder = server.folder.back() == '/' ? server.folder : server.folder + "/";
    return folder + name;
}

// An lftp script (no password in it: lftp takes it from LFTP_PASSWORD).
std::string lftpScript(const fs::path& folder, const Server& server, const std::string& name,
                       const std::string& mirror) {
    const fs::path file = folder / (name + ".lftp");
    std::ofstream out(file);
    out << "set cmd:fail-exit yes\n"
           "set net:max-retries 1\n"
           "set mirror:parallel-transfer-count 1\n"
           "set ftp:ssl-allow no\n"
           "set sftp:auto-confirm yes\n"
           "set sftp:connect-program \"ssh -a -x -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null\"\n"
        << "open --env-password -u " << server.user << " " << (server.secure ? "sftp://" : "ftp://") << server.host
        << ":" << server.port << "\n"
        << mirror << "\n";
    return file.string();
}

class TreeBench {
public:
    TreeBench(Options& options, const fs::path& work, const fs::path& source, std::size_t files, bool secure)
        : options_(options), work_(work), source_(source), files_(files), secure_(secure) {}

    bool runBoth() {
        fixture_ = startServer(options_, secure_, work_ / (secure_ ? "sftp" : "ftp"));
        exportServer(server());
        ::setenv("LFTP_PASSWORD", server().password.c_str(), 1);
        log_ = (work_ / "clients.log").string();
        std::printf("\n%s, %zu files in %d folders, %s:%d, %d alternating runs, whole processes with login\n",
                    secure_ ? "SFTP" : "plain FTP", files_, kFolders, server().host.c_str(), server().port,
                    options_.runs);
        if (!lftp_) std::printf("lftp is not installed: our side only, no comparison\n");
        std::printf("%-10s %-6s %s | %s\n", "", "", "min / median / max", "min / median / max");
        const bool placed = placeSourceTree();
        const bool down = placed && copyDown();
        const bool up = copyUp();
        if (!server().loopback) {
            removeRemote("tree");
            removeRemote("up_ours");
            if (lftp_) removeRemote("up_lftp");
        }
        return placed && down && up;
    }

private:
    const Server& server() const { return options_.server; }

    // The tree the copy-downs take: on the fixture straight into its folder, on an outside
    // server through a copy-up (compared by the copy-downs).
    bool placeSourceTree() {
        if (server().loopback) {
            fs::copy(source_, server().loopbackRoot / "tree", fs::copy_options::recursive);
            return true;
        }
        removeRemote("tree");
        return run({selfPath(), "--client", "tree-up", "C:\\tree", remote(server(), "tree")}, log_);
    }

    void removeRemote(const std::string& name) {
        if (server().loopback) {
            fs::remove_all(server().loopbackRoot / name);
            return;
        }
        run({selfPath(), "--client", "tree-delete", remote(server(), name)}, log_);
    }

    bool landedIntact(const std::string& name) {
        std::string difference;
        bool same;
        if (server().loopback) {
            same = sameTree(server().loopbackRoot / name, source_, difference);
        } else {
            const fs::path check = platform::hostPath("C:\\check");
            fs::remove_all(check);
            same = run({selfPath(), "--client", "tree-down", remote(server(), name), "C:\\check"}, log_) &&
                   sameTree(check, source_, difference);
        }
        if (!same) std::cerr << name << ": " << difference << "\n";
        return same;
    }

    bool cameDownIntact(const fs::path& copy) {
        std::string difference;
        if (sameTree(copy, source_, difference)) return true;
        std::cerr << copy << ": " << difference << "\n";
        return false;
    }

    // Counts the fixture's commands during the first run of a side.
    void countFirstRun(Side& side, std::string& summary) {
        if (!server().loopback || secure_) return;
        auto prepare = side.prepare;
        auto verify = side.verify;
        side.prepare = [this, prepare](int i) {
            prepare(i);
            before_ = server().loopback->commands().size();
        };
        side.verify = [this, verify, &summary](int i) {
            if (i == 0) {
                const auto all = server().loopback->commands();
                summary = commandSummary({all.begin() + static_cast<long>(before_), all.end()}, files_);
            }
            return verify(i);
        };
    }

    bool finish(const std::string& label, Side& ours, Side& theirs, bool ok, const std::string& ourCommands,
                const std::string& theirCommands) {
        if (lftp_)
            printComparison(label, ours, theirs);
        else
            printOne(label, ours);
        if (!ourCommands.empty()) std::printf("  commands, cFTP: %s\n", ourCommands.c_str());
        if (!theirCommands.empty()) std::printf("  commands, lftp: %s\n", theirCommands.c_str());
        return ok;
    }

    bool runSides(Side& ours, Side& theirs) {
        if (lftp_) return alternate(options_.runs, ours, theirs, log_);
        Side none{"none"};
        none.command = [](int) { return std::vector<std::string>{"true"}; };
        return alternate(options_.runs, ours, none, log_);
    }

    bool copyDown() {
        const fs::path ourCopy = platform::hostPath("C:\\down_ours"), lftpCopy = work_ / "down_lftp";
        Side ours{"cFTP"}, theirs{"lftp"};
        ours.prepare = [=](int) { fs::remove_all(ourCopy); };
        ours.command = [this](int) {
            return std::vector<std::string>{selfPath(), "--client", "tree-down", remote(server(), "tree"),
                                            "C:\\down_ours"};
        };
        ours.verify = [=, this](int) { return cameDownIntact(ourCopy); };
        theirs.prepare = [=](int) { fs::remove_all(lftpCopy); };
        theirs.command = [=, this](int) {
            return std::vector<std::string>{
                "lftp", "-f", lftpScript(work_, server(), "down", "mirror " + remote(server(), "tree") + " " +
                                                                     lftpCopy.string())};
        };
        theirs.verify = [=, this](int) { return cameDownIntact(lftpCopy); };
        std::string ourCommands, theirCommands;
        countFirstRun(ours, ourCommands);
        countFirstRun(theirs, theirCommands);
        const bool ok = runSides(ours, theirs);
        fs::remove_all(ourCopy);
        fs::remove_all(lftpCopy);
        return finish("copy-down", ours, theirs, ok, ourCommands, lftp_ ? theirCommands : "");
    }

    bool copyUp() {
        Side ours{"cFTP"}, theirs{"lftp"};
        ours.prepare = [this](int) { removeRemote("up_ours"); };
        ours.command = [this](int) {
            return std::vector<std::string>{selfPath(), "--client", "tree-up", "C:\\tree", remote(server(), "up_ours")};
        };
        ours.verify = [this](int) { return landedIntact("up_ours"); };
        theirs.prepare = [this](int) { removeRemote("up_lftp"); };
        theirs.command = [this](int) {
            return std::vector<std::string>{
                "lftp", "-f",
                lftpScript(work_, server(), "up", "mirror -R " + source_.string() + " " + remote(server(), "up_lftp"))};
        };
        theirs.verify = [this](int) { return landedIntact("up_lftp"); };
        std::string ourCommands, theirCommands;
        countFirstRun(ours, ourCommands);
        countFirstRun(theirs, theirCommands);
        const bool ok = runSides(ours, theirs);
        return finish("copy-up", ours, theirs, ok, ourCommands, lftp_ ? theirCommands : "");
    }

    Options& options_;
    fs::path work_, source_;
    std::size_t files_;
    bool secure_;
    bool lftp_ = installed("lftp");
    std::unique_ptr<testsupport::TestServer> fixture_;
    std::string log_;
    std::size_t before_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (isClient(argc, argv)) return runClient(argc, argv);
    Options options = parseOptions(argc, argv, "Usage: tree_bench [files per folder] [ftp|sftp|both] [options]");
    const int perFolder = options.positional.size() > 0 ? std::atoi(options.positional[0].c_str()) : 200;
    const std::string roads = options.positional.size() > 1 ? options.positional[1] : "both";
    testsupport::TempFolder work("tree_bench");
    ::setenv("VELLUMO_ROOT", (work.path() + "/env").c_str(), 1);
    platform::prepareEnvironment();
    const fs::path source = platform::hostPath("C:\\tree");
    const std::size_t files = generateTree(source, perFolder);

    bool ok = true;
    for (const bool secure : {false, true}) {
        if (roads != "both" && roads != (secure ? "sftp" : "ftp")) continue;
        Options forRoad = options;
        TreeBench road(forRoad, work.path(), source, files, secure);
        ok = road.runBoth() && ok;
    }
    std::printf("\ncopies compared byte for byte: %s\n", ok ? "all identical" : "FAILURES (see above)");
    if (!ok) std::cerr << "client output in the runs' log was:\n" << std::ifstream(work.path() + "/clients.log").rdbuf();
    return ok ? 0 : 1;
}
