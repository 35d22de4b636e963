// Times a 100 MB upload and download through cFTP (255-byte blocks, a message-loop turn
// and a progress event per block) against the same transfers by the curl program, on
// the loopback FTP server. Not a test: run it by hand.
#include "cFTP.h"
#include "MessageLoop.h"
#include "TempFolder.h"
#include "TestServers.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int runCurl(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp("curl", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const long long size = (argc > 1 ? std::atoll(argv[1]) : 100) * 1024LL * 1024LL;
    testsupport::TempFolder work("vellumo-ftp-bench");
    const fs::path site = fs::path(work.path()) / "site", local = fs::path(work.path()) / "local";
    fs::create_directories(site);
    fs::create_directories(local);
    {
        std::ofstream out(local / "big.bin", std::ios::binary);
        std::vector<char> chunk(1 << 20);
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31 + 7);
        for (long long left = size; left > 0; left -= static_cast<long long>(chunk.size()))
            out.write(chunk.data(), static_cast<std::streamsize>(std::min<long long>(left, chunk.size())));
    }
    auto server = testsupport::TestServer::start(testsupport::TestServer::Kind::Ftp, site.string());
    long long turns = 0, events = 0;
    platform::setMessageLoopTurn([&] { ++turns; });

    ftpclient::cFTP ftp;
    ftp.SetModePassive();
    ftp.FileTransferProgress = [&](std::int32_t&, std::int32_t&) { ++events; };
    if (!ftp.OpenConnection(server->host() + ":" + std::to_string(server->port()), server->user(),
                            server->password())) {
        std::fprintf(stderr, "connect failed: %s\n", ftp.GetLastErrorMessage().c_str());
        return 1;
    }
    const long rssBefore = peakRssKb();
    auto start = std::chrono::steady_clock::now();
    const bool up = ftp.FTPUploadFile((local / "big.bin").string(), "big.bin");
    const double ourUp = seconds(start);
    start = std::chrono::steady_clock::now();
    const bool down = ftp.FTPDownloadFile((local / "back.bin").string(), "big.bin");
    const double ourDown = seconds(start);
    ftp.CloseConnection();
    const bool same = up && down && fs::file_size(local / "back.bin") == static_cast<std::uintmax_t>(size);

    const std::string url = "ftp://" + server->host() + ":" + std::to_string(server->port()) + "/";
    const std::string login = server->user() + ":" + server->password();
    start = std::chrono::steady_clock::now();
    const int curlUpRc = runCurl({"curl", "-s", "-u", login, "-T", (local / "big.bin").string(), url + "curl.bin"});
    const double curlUp = seconds(start);
    start = std::chrono::steady_clock::now();
    const int curlDownRc = runCurl({"curl", "-s", "-u", login, "-o", (local / "curl-back.bin").string(), url + "curl.bin"});
    const double curlDown = seconds(start);

    const double ours = ourUp + ourDown, theirs = curlUp + curlDown;
    std::printf("file size           %lld bytes\n", size);
    std::printf("cFTP   upload %.2f s, download %.2f s, total %.2f s (%s; %lld loop turns, %lld events)\n", ourUp,
                ourDown, ours, same ? "ok" : "FAILED", turns, events);
    std::printf("curl   upload %.2f s, download %.2f s, total %.2f s (rc %d/%d)\n", curlUp, curlDown, theirs, curlUpRc,
                curlDownRc);
    std::printf("ratio  %.2f (cFTP / curl)\n", ours / theirs);
    std::printf("peak RSS %ld kB (before the transfers %ld kB)\n", peakRssKb(), rssBefore);
    return same ? 0 : 1;
}
