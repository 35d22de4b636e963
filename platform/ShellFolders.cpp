#include "ShellFolders.h"
#include "Strings.h"

#include <cstdlib>
#include <utility>

namespace platform {

namespace {

std::string userName() {
    for (const char* variable : {"USERNAME", "USER"}) {
        const char* value = std::getenv(variable);
        // A name that could leave the profile folder is not used.
        if (value && *value && std::string(value).find_first_of("\\/:*?\"<>|") == std::string::npos &&
            std::string(value) != "." && std::string(value) != "..")
            return value;
    }
    return "User";
}

std::vector<std::pair<std::string, std::string>> folders() {
    const std::string profile = "C:\\Users\\" + userName();
    const std::string roaming = profile + "\\AppData\\Roaming\\Microsoft\\Windows";
    const std::string common = "C:\\ProgramData\\Microsoft\\Windows";
    return {
        {"AllUsersDesktop", "C:\\Users\\Public\\Desktop"},
        {"AllUsersStartMenu", common + "\\Start Menu"},
        {"AllUsersPrograms", common + "\\Start Menu\\Programs"},
        {"AllUsersStartup", common + "\\Start Menu\\Programs\\Startup"},
        {"Desktop", profile + "\\Desktop"},
        {"Favorites", profile + "\\Favorites"},
        {"Fonts", "C:\\Windows\\Fonts"},
        {"MyDocuments", profile + "\\Documents"},
        {"NetHood", roaming + "\\Network Shortcuts"},
        {"PrintHood", roaming + "\\Printer Shortcuts"},
        {"Programs", roaming + "\\Start Menu\\Programs"},
        {"Recent", roaming + "\\Recent"},
        {"SendTo", roaming + "\\SendTo"},
        {"StartMenu", roaming + "\\Start Menu"},
        {"Startup", roaming + "\\Start Menu\\Programs\\Startup"},
        {"Templates", roaming + "\\Templates"},
    };
}

}  // namespace

std::string specialFolder(const std::string& name) {
    for (const auto& [known, path] : folders())
        if (equalsNoCase(known, name)) return path;
    return {};
}

const std::vector<std::string>& specialFolderNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : folders()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

}  // namespace platform
