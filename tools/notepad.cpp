// Stands in for Notepad: "notepad.exe C:\Docs\a.txt" opens the file in the host's text
// editor, $VELLUMO_TEXT_EDITOR when set, else the desktop's default program (xdg-open).
#include "PathMapper.h"
#include "Process.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const char* editor = std::getenv("VELLUMO_TEXT_EDITOR");
    platform::ProgramStart start;
    start.arguments = {editor && *editor ? editor : "xdg-open", platform::hostPath(argv[1])};
    return platform::runProgramAndWait(start) == 0 ? 0 : 1;
}
