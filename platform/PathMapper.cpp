#include "PathMapper.h"
#include "Environment.h"
#include "FolderNameIndex.h"
#include "Strings.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

std::string driveRoot(const std::string& drive) {
    if (drive.empty()) return {};
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    if (letter == 'C') return environmentRoot() + "/drive_c";
    if (letter == 'Z') return "/";
    return {};
}

std::string mappedDrives() { return "CZ"; }

namespace {

// Looks for a name in a folder without regard to case; the exact name wins.
std::string matchComponent(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return name;
    const std::string found = FolderNameIndex::find(folder.string(), name);
    return found.empty() ? name : found;
}

std::vector<std::string> splitComponents(const std::string& rest) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

}  // namespace

std::string hostPath(const std::string& windowsPath) {
    // The system calls would end the path at a NUL, so what they touch would not be the
    // path mapped here (C:\..<NUL> would be the environment root).
    if (windowsPath.find('\0') != std::string::npos) return {};
    if (!windowsPath.empty() && windowsPath[0] == '/') return windowsPath;
    std::string root = driveRoot("C");
    std::string rest = windowsPath;
    if (windowsPath.size() >= 2 && windowsPath[1] == ':') {
        root = driveRoot(windowsPath.substr(0, 1));
        if (root.empty()) root = environmentRoot() + "/drive_" + lowerCase(windowsPath.substr(0, 1));
        rest = windowsPath.substr(2);
    }
    fs::path result(root);
    bool existing = true;
    for (const auto& part : splitComponents(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            if (result.has_parent_path() && result != fs::path(root)) result = result.parent_path();
            continue;
        }
        const std::string name = existing ? matchComponent(result, part) : part;
        result /= name;
        std::error_code ec;
        existing = existing && fs::exists(result, ec);
    }
    std::string text = result.string();
    const char last = windowsPath.empty() ? '\0' : windowsPath.back();
    if ((last == '\\' || last == '/') && text.back() != '/') text += '/';
    return text;
}

void rememberHostName(const std::string& hostPath) { FolderNameIndex::remember(hostPath); }

std::string windowsPath(const std::string& host) {
    const std::string driveC = driveRoot("C");
    std::string rest;
    std::string drive;
    if (host.rfind(driveC, 0) == 0 && (host.size() == driveC.size() || host[driveC.size()] == '/')) {
        drive = "C:";
        rest = host.substr(driveC.size());
    } else {
        drive = "Z:";
        rest = host;
    }
    for (char& c : rest)
        if (c == '/') c = '\\';
    if (rest.empty() || rest[0] != '\\') rest = "\\" + rest;
    return drive + rest;
}

}  // namespace platform
