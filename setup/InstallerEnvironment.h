#pragma once
// What the installer reads of the process: its environment entries and the Windows
// version it reports.
#include <string>
#include <vector>

namespace setup {

struct InstallerStart {
    std::vector<std::string> environment;  // "NAME=value", in the environment's order
    int majorVersion = 6;
    int minorVersion = 1;
    bool batch = false;  // "-b" on the command line
};

// The process's environment as the emulated Windows has it: a WINDIR value that is a host
// path becomes a Windows path, WINDIR is supplied from the emulated Windows folder when
// the host has none, and the temporary folder (TEMP) is always the emulated one under the
// environment root, never the host's TMP or TEMP. The version is 6.1 unless
// VELLUMO_WINDOWS_VERSION says otherwise ("5.1").
InstallerStart installerStartFromProcess(int argc, char** argv);
// True when the command line holds "-b" anywhere (case-sensitive).
bool hasBatchSwitch(int argc, char** argv);

}  // namespace setup
