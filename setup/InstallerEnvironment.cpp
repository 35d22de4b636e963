#include "InstallerEnvironment.h"

#include "Environment.h"
#include "PathMapper.h"
#include "Strings.h"

#include <cstdlib>

extern char** environ;

namespace setup {

namespace {

std::string withoutBackslash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

}  // namespace

bool hasBatchSwitch(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += std::string(i > 1 ? " " : "") + argv[i];
    return commandLine.find("-b") != std::string::npos;
}

InstallerStart installerStartFromProcess(int argc, char** argv) {
    InstallerStart start;
    bool hasWindir = false;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.empty()) continue;
        const auto equals = entry.find('=');
        const std::string name = entry.substr(0, equals == std::string::npos ? entry.size() : equals);
        // The host's temporary folder may be shared with other users, who could put a
        // setup program of their own where the installer looks for it.
        if (platform::equalsNoCase(name, "TMP") || platform::equalsNoCase(name, "TEMP")) continue;
        if (platform::equalsNoCase(name, "WINDIR") && equals != std::string::npos) {
            const std::string value = entry.substr(equals + 1);
            if (!value.empty() && value[0] == '/') entry = name + "=" + platform::windowsPath(value);
            hasWindir = true;
        }
        start.environment.push_back(entry);
    }
    if (!hasWindir) start.environment.push_back("WINDIR=" + withoutBackslash(platform::windowsFolder()));
    start.environment.push_back("TEMP=" + withoutBackslash(platform::tempFolder()));
    if (const char* version = std::getenv("VELLUMO_WINDOWS_VERSION"); version && *version) {
        const auto parts = platform::split(version, ".");
        start.majorVersion = static_cast<int>(platform::valInt(parts[0]));
        start.minorVersion = parts.size() > 1 ? static_cast<int>(platform::valInt(parts[1])) : 0;
    }
    start.batch = hasBatchSwitch(argc, argv);
    return start;
}

}  // namespace setup
