#include "ShellLink.h"
#include "FileSystemObject.h"
#include "IniDocument.h"

#include <utility>

namespace platform {

namespace {

const char* const kSection = "Shortcut";

}  // namespace

bool ShellLink::save(const std::string& path) const {
    const std::pair<const char*, std::string> fields[] = {
        {"TargetPath", TargetPath},   {"Arguments", Arguments}, {"WorkingDirectory", WorkingDirectory},
        {"Description", Description}, {"IconLocation", IconLocation}, {"HotKey", HotKey},
        {"WindowStyle", std::to_string(WindowStyle)}};
    IniDocument document = IniDocument::parse("");
    for (const auto& [name, value] : fields) {
        if (value.find_first_of("\r\n") != std::string::npos) return false;
        document.setValue(kSection, name, value);
    }
    return FileSystemObject::WriteAllBytes(path, document.text());
}

std::optional<ShellLink> ShellLink::load(const std::string& path) {
    std::string bytes;
    if (!FileSystemObject::ReadAllBytes(path, bytes)) return std::nullopt;
    const IniDocument document = IniDocument::parse(bytes);
    if (!document.hasSection(kSection)) return std::nullopt;
    auto field = [&](const char* name) { return document.value(kSection, name).value_or(""); };
    ShellLink link;
    link.TargetPath = field("TargetPath");
    link.Arguments = field("Arguments");
    link.WorkingDirectory = field("WorkingDirectory");
    link.Description = field("Description");
    link.IconLocation = field("IconLocation");
    link.HotKey = field("HotKey");
    try {
        link.WindowStyle = std::stoi(field("WindowStyle"));
    } catch (...) {
        link.WindowStyle = 1;
    }
    return link;
}

}  // namespace platform
