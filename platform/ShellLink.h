#pragma once
// A shell shortcut (".lnk") as the shell's shortcut object describes it. On Linux the
// shortcut file is a small INI text with one [Shortcut] section holding the fields below,
// so that the programs can create, read and delete shortcuts like any other file.
#include <optional>
#include <string>

namespace platform {

struct ShellLink {
    std::string TargetPath;
    std::string Arguments;
    std::string WorkingDirectory;
    std::string Description;
    std::string IconLocation;
    std::string HotKey;
    int WindowStyle = 1;

    // Writes the shortcut file (a Windows path); false when it could not be written or a
    // field holds a line break.
    bool save(const std::string& path) const;
    static std::optional<ShellLink> load(const std::string& path);
};

}  // namespace platform
