// One big file up and down: our client process (cFTP, 255-byte blocks, a message-loop turn
// and a progress event per block) against curl, alternating, each copy compared.
#include "BenchSupport.h"

#include "Environment.h"
#include "TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace bench {

namespace {

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += "/";
    return folder;
}

// curl's URL of a name in the server folder: FTP paths are taken from the login folder, so
// an absolute folder starts with "%2F".
std::string curlUrl(const Server& server, const std::string& name) {
    const std::string folder = withSlash(server.folder);
    const std::string base = (server.secure ? "sftp://" : "ftp://") + server.host + ":" + std::to_string(server.port);
    if (server.secure) return base + folder + name;
    return base + "/" + (folder == "/" ? "" : "%2F" + folder.substr(1)) + name;
}

}  // namespace

int fileBench(int argc, char** argv, bool secure) {
    const char* program = secure ? "sftp_bench" : "ftp_bench";
    Options options = parseOptions(argc, argv, std::string("Usage: ") + program + " [megabytes] [options]");
    const long long megabytes = options.positional.empty() ? 100 : std::atoll(options.positional[0].c_str());
    testsupport::TempFolder work(program);
    ::setenv("VELLUMO_ROOT", (work.path() + "/env").c_str(), 1);
    platform::prepareEnvironment();
    auto fixture = startServer(options, secure, work.path());
    const Server& server = options.server;
    exportServer(server);

    const fs::path local = fs::path(work.path()) / "big.bin", back = fs::path(work.path()) / "back.bin";
    writeFile(local, static_cast<std::uint64_t>(megabytes) << 20, 42);
    const std::string netrc = netrcFile(work.path(), server);
    const std::string log = work.path() + "/clients.log";
    const std::string ours = withSlash(server.folder) + "bench_ours.bin";
    const std::string curlUp = curlUrl(server, "bench_curl.bin");
    std::vector<std::string> curl{"curl", "-s", "-S", "--netrc-file", netrc, "-w", "%{time_total}\n"};
    if (secure) curl.push_back("-k");
    // On the loopback fixture an upload is checked where it landed; on an outside server
    // through the downloads that follow it.
    auto landed = [&](const std::string& name) {
        return [&, name](int) { return !server.loopback || sameFile(server.loopbackRoot / name, local); };
    };

    Side ourUp{"cFTP"}, curlUpSide{"curl"};
    ourUp.command = [&](int) { return std::vector<std::string>{selfPath(), "--client", "file-up", local, ours}; };
    ourUp.verify = landed("bench_ours.bin");
    curlUpSide.command = [&](int) {
        auto argv = curl;
        argv.insert(argv.end(), {"-T", local.string(), curlUp});
        return argv;
    };
    curlUpSide.verify = landed("bench_curl.bin");

    Side ourDown{"cFTP"}, curlDown{"curl"};
    // The program starts once and transfers many files, so what is compared is each
    // transfer with its login and logout, without the process starts (which would be most
    // of curl's time and a good part of ours for a file this size).
    ourUp.timesItself = curlUpSide.timesItself = ourDown.timesItself = curlDown.timesItself = true;
    auto removeBack = [&](int) { fs::remove(back); };
    auto backIntact = [&](int) { return sameFile(back, local); };
    ourDown.prepare = curlDown.prepare = removeBack;
    ourDown.verify = curlDown.verify = backIntact;
    ourDown.command = [&](int) { return std::vector<std::string>{selfPath(), "--client", "file-down", back, ours}; };
    curlDown.command = [&](int) {
        auto argv = curl;
        argv.insert(argv.end(), {"-o", back.string(), curlUp});
        return argv;
    };

    std::printf("%s: %lld MB over %s to %s:%d, %d alternating runs, each side's own clock from login to logout\n", program,
                megabytes, secure ? "SFTP" : "FTP", server.host.c_str(), server.port, options.runs);
    std::printf("%-10s %-6s %s | %s\n", "", "", "min / median / max", "min / median / max");
    bool ok = alternate(options.runs, ourUp, curlUpSide, log);
    printComparison("upload", ourUp, curlUpSide);
    ok = alternate(options.runs, ourDown, curlDown, log) && ok;
    printComparison("download", ourDown, curlDown);
    std::printf("copies compared byte for byte: %s\n", ok ? "all identical" : "FAILURES (see above)");
    if (!ok) std::cerr << "client output:\n" << std::ifstream(log).rdbuf();
    // Leave an outside server as it was.
    if (!server.loopback) run({selfPath(), "--client", "file-delete", ours}, log);
    if (!server.loopback) {
        auto argv = curl;
        const std::string path = withSlash(server.folder) + "bench_curl.bin";
        argv.insert(argv.end(), {"-o", "/dev/null", "-Q", (secure ? "rm " : "DELE ") + path, curlUrl(server, "")});
        run(argv, log);
    }
    return ok ? 0 : 1;
}

}  // namespace bench
