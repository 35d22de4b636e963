#include "Process.h"
#include "Environment.h"
#include "PathMapper.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace platform {

namespace {

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra, WindowStyle style) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!extra.count(name) && name != "VELLUMO_WINDOW_STYLE") env.push_back(entry);
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    // Our own window programs read the requested window style from here.
    static const char* styles[] = {"normal", "maximized", "minimized", "hidden"};
    env.push_back(std::string("VELLUMO_WINDOW_STYLE=") + styles[static_cast<int>(style)]);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Forks and executes; the child writes the program's input from a pipe when given.
pid_t launch(const ProgramStart& start) {
    if (start.arguments.empty()) return -1;
    std::vector<std::string> args = start.arguments;
    args[0] = programHostPath(args[0]);
    if (args[0].empty()) return -1;
    std::vector<std::string> env = environmentWith(start.environment, start.style);
    auto argv = pointers(args);
    auto envp = pointers(env);

    int input[2] = {-1, -1};
    if (pipe2(input, O_CLOEXEC) != 0) return -1;
    int report[2] = {-1, -1};  // tells the parent whether exec worked
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(input[0]);
    close(report[1]);
    if (pid < 0) {
        close(input[1]);
        close(report[0]);
        return -1;
    }
    int error = 0;
    const bool failed = read(report[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    close(report[0]);
    if (!failed && !start.standardInput.empty()) {
        signal(SIGPIPE, SIG_IGN);
        const char* data = start.standardInput.data();
        std::size_t left = start.standardInput.size();
        while (left > 0) {
            const ssize_t n = write(input[1], data, left);
            if (n <= 0) break;
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    close(input[1]);
    if (failed) {
        waitFor(pid);
        return -1;
    }
    return pid;
}

}  // namespace

std::string programHostPath(const std::string& program) {
    if (program.empty()) return {};
    const bool hasFolder = program.find_first_of("\\/:") != std::string::npos;
    if (hasFolder) return hostPath(program);
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        const auto colon = folders.find(':', from);
        const std::string folder = folders.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return {};
}

std::string findOnSearchPath(const std::string& name, const std::string& applicationFolder) {
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return {};
    for (const std::string& folder : {applicationFolder, systemFolder(), windowsFolder()}) {
        if (folder.empty()) continue;
        const std::string candidate = folder + name;
        if (access(hostPath(candidate).c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

int startProgram(const ProgramStart& start) {
    const pid_t pid = launch(start);
    // Reap the child when it ends so that no zombie stays behind.
    if (pid > 0) std::thread([pid] { waitFor(pid); }).detach();
    return pid;
}

int runProgramAndWait(const ProgramStart& start) {
    const pid_t pid = launch(start);
    return pid < 0 ? -1 : waitFor(pid);
}

}  // namespace platform
