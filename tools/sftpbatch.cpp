// mvsftp: the batch secure-FTP program. It connects with the given login and carries out
// the commands of a script file, one a line, over the secure-FTP library:
//
//   mvsftp -l "user" [-pw "password"] -b "script" [-be] [-k] [-mv "message"] [-P port] "site"
//
// The password comes from the environment (VELLUMO_SFTP_PASSWORD) or the first line of
// standard input, where other users of the machine cannot read it; -pw is still taken
// for callers that pass it. Only host keys already in the known-hosts file are accepted.
// -be goes on after a failing command; -mv prints its message when everything worked.
// Exit status: 0 every command worked, 1 a command failed, 2 bad command line,
// 3 no connection.
#include "PathMapper.h"
#include "SecureFtpLibrary.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kReplySize = 8192;

struct Options {
    std::string user, script, message, site;
    std::optional<std::string> password;
    std::string port;
    bool continueOnError = false;
};

int usage(const std::string& problem) {
    std::cerr << "mvsftp: " << problem << "\n"
              << "usage: mvsftp -l user -b script [-be] [-k] [-mv message] [-P port] site\n"
              << "       (password in VELLUMO_SFTP_PASSWORD or on standard input)\n";
    return 2;
}

std::optional<Options> readOptions(int argc, char** argv, std::string& problem) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "-l") ok = value(options.user);
        else if (arg == "-pw") ok = value(options.password.emplace());
        else if (arg == "-b") ok = value(options.script);
        else if (arg == "-mv") ok = value(options.message);
        else if (arg == "-P") ok = value(options.port);
        else if (arg == "-be") options.continueOnError = true;
        else if (arg == "-k" || arg == "-batch") continue;  // accepted; nothing to do
        else if (!arg.empty() && arg[0] == '-') {
            problem = "unknown option " + arg;
            return std::nullopt;
        } else if (options.site.empty()) options.site = arg;
        else {
            problem = "more than one site: " + arg;
            return std::nullopt;
        }
        if (!ok) {
            problem = arg + " needs a value";
            return std::nullopt;
        }
    }
    if (options.site.empty()) problem = "no site given";
    else if (options.script.empty()) problem = "no script given (-b)";
    if (!problem.empty()) return std::nullopt;
    if (!options.port.empty()) options.site += ":" + options.port;
    return options;
}

std::string password(const Options& options) {
    if (options.password) return *options.password;
    if (const char* fromEnvironment = std::getenv("VELLUMO_SFTP_PASSWORD")) return fromEnvironment;
    if (::isatty(STDIN_FILENO)) std::cerr << "Password: " << std::flush;
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The script's commands: its non-empty lines, without their line ends.
std::optional<std::vector<std::string>> readScript(const std::string& path) {
    std::ifstream in(platform::hostPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> commands;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) commands.push_back(line);
    }
    return commands;
}

std::int32_t goOn() { return 1; }

std::string replyText(const std::vector<char>& reply) { return std::string(reply.data()); }

}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    const auto options = readOptions(argc, argv, problem);
    if (!options) return usage(problem);
    const auto commands = readScript(options->script);
    if (!commands) {
        std::cerr << "mvsftp: cannot read the script " << options->script << "\n";
        return 2;
    }

    std::vector<char> reply(kReplySize, '\0');
    const std::string secret = password(*options);
    // No confirmation: a host key that is not already known is refused.
    if (sftp::FtpConnect(options->user.c_str(), secret.c_str(), options->site.c_str(), reply.data(), reply.size(),
                         goOn, nullptr) != 1) {
        std::cerr << "mvsftp: " << replyText(reply) << "\n";
        sftp::FtpExit();
        return 3;
    }

    bool allWorked = true;
    for (const std::string& command : *commands) {
        std::fill(reply.begin(), reply.end(), '\0');
        const bool ok = sftp::FtpCmd(command.c_str(), reply.data(), reply.size()) != 0;
        (ok ? std::cout : std::cerr) << command << ": " << replyText(reply) << "\n";
        if (!ok) {
            allWorked = false;
            if (!options->continueOnError) break;
        }
    }
    sftp::FtpClose(reply.data(), reply.size());
    sftp::FtpExit();
    if (allWorked && !options->message.empty()) std::cout << options->message << "\n";
    return allWorked ? 0 : 1;
}
