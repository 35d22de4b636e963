// sftp_bench: times a 100 MB upload and download over SFTP through our secure-FTP library
// (FtpCmd put and get) and through curl against the same loopback SFTP server in one run,
// and prints the times and their ratio. Runs in a temporary environment root.
//
//   sftp_bench [megabytes]
#include "CommandText.h"
#include "Environment.h"
#include "PathMapper.h"
#include "SecureFtpLibrary.h"
#include "TempFolder.h"
#include "TestServers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int run(const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void writeTestFile(const std::string& path, std::size_t megabytes) {
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block(1 << 17);  // 1 MB
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < megabytes; ++i) {
        for (auto& word : block) word = random();
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    return run({"cmp", "-s", a, b}) == 0;
}

}  // namespace

std::string trusted;
int trustServer(const char*, const char* fingerprint) { return trusted == fingerprint; }

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 100;
    testsupport::TempFolder work("sftp-bench");
    ::setenv("VELLUMO_ROOT", (work.path() + "/env").c_str(), 1);
    const std::string serverRoot = work.path() + "/server";
    fs::create_directories(serverRoot);
    auto server = testsupport::TestServer::start(testsupport::TestServer::Kind::Sftp, serverRoot, {},
                                                 work.path() + "/host_key");
    trusted = server->hostKeyFingerprint();
    const std::string host = server->host(), port = std::to_string(server->port());
    const std::string user = server->user(), password = server->password();

    platform::prepareEnvironment();
    const std::string localWindows = "C:\\bench\\bench.bin", localBack = "C:\\bench\\back.bin";
    const std::string local = platform::hostPath(localWindows);
    fs::create_directories(fs::path(local).parent_path());
    writeTestFile(local, megabytes);
    const std::string back = platform::hostPath(localBack);

    std::vector<char> reply(8192, '\0');
    const std::string site = host + ":" + port;
    if (sftp::FtpConnect(user.c_str(), password.c_str(), site.c_str(), reply.data(), reply.size(), [] { return 1; }, trustServer) != 1) {
        std::cerr << "connect: " << reply.data() << "\n";
        return 1;
    }
    auto start = Clock::now();
    const std::string put = sftp::composeCommand("put ", {localWindows, "bench_lib.bin"});
    if (!sftp::FtpCmd(put.c_str(), reply.data(), reply.size())) {
        std::cerr << "put: " << reply.data() << "\n";
        return 1;
    }
    const double libraryUp = secondsSince(start);
    start = Clock::now();
    const std::string get = sftp::composeCommand("get ", {"bench_lib.bin", localBack});
    if (!sftp::FtpCmd(get.c_str(), reply.data(), reply.size())) {
        std::cerr << "get: " << reply.data() << "\n";
        return 1;
    }
    const double libraryDown = secondsSince(start);
    const bool libraryIntact = sameFile(local, back);
    sftp::FtpCmd("del \"bench_lib.bin\"", reply.data(), reply.size());
    sftp::FtpClose(reply.data(), reply.size());
    sftp::FtpExit();

    const std::string url = "sftp://" + host + ":" + port + "/";
    const std::string login = user + ":" + password;
    start = Clock::now();
    if (run({"curl", "-s", "-S", "-k", "-u", login, "-T", local, url + "bench_curl.bin"}) != 0) return 1;
    const double curlUp = secondsSince(start);
    fs::remove(back);
    start = Clock::now();
    if (run({"curl", "-s", "-S", "-k", "-u", login, "-o", back, url + "bench_curl.bin"}) != 0) return 1;
    const double curlDown = secondsSince(start);
    const bool curlIntact = sameFile(local, back);
    run({"curl", "-s", "-S", "-k", "-u", login, "-o", "/dev/null", "-Q", "-rm /bench_curl.bin", url});
    fs::remove(back);
    fs::remove(local);

    std::printf("%zu MB over SFTP to %s\n", megabytes, site.c_str());
    std::printf("upload:   library %.2f s, curl %.2f s, ratio %.2f\n", libraryUp, curlUp, libraryUp / curlUp);
    std::printf("download: library %.2f s, curl %.2f s, ratio %.2f\n", libraryDown, curlDown, libraryDown / curlDown);
    std::printf("total:    library %.2f s, curl %.2f s, ratio %.2f\n", libraryUp + libraryDown, curlUp + curlDown,
                (libraryUp + libraryDown) / (curlUp + curlDown));
    std::printf("copies intact: library %s, curl %s\n", libraryIntact ? "yes" : "NO", curlIntact ? "yes" : "NO");
    return libraryIntact && curlIntact ? 0 : 1;
}
