#pragma once
// Starting programs. Programs are always started from an argument vector, never through
// a shell, so no argument can change what runs.
#include <map>
#include <string>
#include <vector>

namespace platform {

enum class WindowStyle { Normal, Maximized, Minimized, Hidden };

struct ProgramStart {
    std::vector<std::string> arguments;            // arguments[0] is the program (Windows or host path)
    std::map<std::string, std::string> environment;  // added to the caller's environment
    std::string standardInput;                     // handed to the program's standard input
    WindowStyle style = WindowStyle::Normal;
};

// Starts the program and returns its process id, or -1 when it could not be started.
int startProgram(const ProgramStart& start);
// Starts the program, waits for it and returns its exit status (-1 when it did not start).
int runProgramAndWait(const ProgramStart& start);

// The host path of a program: mapped Windows paths, or a bare name looked up on PATH.
std::string programHostPath(const std::string& program);

// The Windows path of a program found by its bare name ("notepad.exe") as Windows searches:
// the calling application's folder (when given), the system folder, then the Windows folder
// of the emulated installation; "" when in none.
std::string findOnSearchPath(const std::string& name, const std::string& applicationFolder = "");

}  // namespace platform
