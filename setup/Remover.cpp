#include "Remover.h"

#include "RegistryReaders.h"

#include "ClassRegistry.h"
#include "Environment.h"
#include "FileSystemObject.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "Registry.h"
#include "ShellFolders.h"
#include "Strings.h"

#include <cstdint>
#include <filesystem>

namespace setup {

using platform::FileSystemObject;
namespace fs = std::filesystem;

namespace {

const char* const kCrLf = "\r\n";

std::string withoutBackslash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

fs::path withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A Windows folder as it really lies on the host (links resolved as far as it exists).
fs::path resolved(const std::string& windowsFolder) {
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(withoutSlash(platform::hostPath(windowsFolder)), ec);
    return ec ? fs::path() : path;
}

// inner lies strictly below outer (both resolved).
bool isBelow(const fs::path& inner, const fs::path& outer) {
    if (inner.empty() || outer.empty() || inner == outer) return false;
    auto i = inner.begin();
    for (const auto& part : outer) {
        if (i == inner.end() || *i != part) return false;
        ++i;
    }
    return i != inner.end();
}

// Walks the folder without following links: true when a link in it leads out of it.
bool holdsLinkLeadingOut(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
    if (ec) return true;
    for (; it != end; it.increment(ec)) {
        if (ec) return true;
        if (!it->is_symlink(ec)) continue;
        const fs::path target = fs::weakly_canonical(it->path(), ec);
        if (ec || !isBelow(target, folder)) return true;
    }
    return false;
}

std::string withBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

// A file name matches "Class *.*": it begins with "Class " and holds a dot after it.
bool isClassShortcut(const std::string& name) {
    return platform::startsWithNoCase(name, "Class ") && name.find('.', 6) != std::string::npos;
}

// The special folders an install folder may never be.
const char* const kProtectedFolders[] = {"Programs",       "Desktop",           "StartMenu",       "Startup",
                                         "AllUsersDesktop", "AllUsersStartMenu", "AllUsersPrograms", "AllUsersStartup",
                                         "Favorites",       "Fonts",             "MyDocuments",     "NetHood",
                                         "PrintHood",       "Recent",            "SendTo",          "Templates"};

// Folders that hold what every program or user has.
const char* const kSharedRoots[] = {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\ProgramData",
                                    "C:\\Users"};

}  // namespace

const std::vector<ProductFiles>& productTable() {
    static const std::vector<ProductFiles> table = {
        {"VLVideoHELP.htm", {}, {}, {}, ""},
        {"Vellumo.exe",
         {"Vellumo.exe", "scan.doc", "quickstart.htm", "instruct.htm", "eye.gif", "license.txt"},
         {"MVKestrin.ocx", "MVVellumoFtp.ocx", "objsafe.tlb", "scan.doc", "quickstart.htm", "instruct.htm"},
         {"Ostrale.dll", "Cindral.dll", "Dorvessa.dll"},
         "Vellumo.ini"},
    };
    return table;
}

std::string uninstallLogFolder(const std::string& uninstallString) {
    const auto p = uninstallString.rfind("-n");
    if (p == std::string::npos) return {};
    // What follows "-n" and its blank: the quoted path of the uninstall log.
    std::string s = uninstallString.substr(std::min(p + 3, uninstallString.size()));
    const auto slash = s.rfind('\\');
    if (slash != std::string::npos) s = s.substr(0, slash + 1);
    return platform::replaceAll(s, "\"", "");
}

Remover::Remover()
    : windowsFolder(withBackslash(platform::windowsFolder())), systemFolder(withBackslash(platform::systemFolder())) {}

void Remover::DetectProducts() {
    products_.clear();
    for (const auto& row : productTable()) {
        try {
            DetectProduct(row.key);
        } catch (const std::exception&) {
            // A product that cannot be probed is left out.
        }
    }
}

bool Remover::DetectProduct(const std::string& key) {
    const std::string value = GetRegValue(HKEY_LOCAL_MACHINE, kAppPathsKey + key, "");
    if (value.empty()) return false;
    for (const auto& known : products_)
        if (platform::equalsNoCase(known.key, key)) return false;  // the collection's keys are unique
    CRData record;
    record.key = key;
    const auto slash = value.rfind('\\');
    record.IDir = slash == std::string::npos ? std::string() : value.substr(0, slash + 1);
    MatchUninstallEntry(record);
    products_.push_back(record);
    return true;
}

void Remover::MatchUninstallEntry(CRData& record) {
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = "ST6UNST #" + std::to_string(n);
        const std::string entry = kUninstallKey + name;
        const std::string a = GetRegValue(HKEY_LOCAL_MACHINE, entry, "AppToUninstall");
        if (!platform::startsWithNoCase(a, record.key)) continue;
        record.Ukey = name;
        record.UStr = GetRegValue(HKEY_LOCAL_MACHINE, entry, "UninstallString");
        if (record.UStr.find("-n") != std::string::npos && record.IDir.empty())
            record.IDir = uninstallLogFolder(record.UStr);
        record.pname = GetRegValue(HKEY_LOCAL_MACHINE, entry, "DisplayName");
        record.gname = platform::trim(record.pname);
        return;
    }
}

bool Remover::DeleteRegKey(std::uint32_t rootKey, const std::string& subKey) {
    if (rootKey != HKEY_LOCAL_MACHINE || subKey.empty()) return false;
    const std::string key = "HKLM\\" + subKey;
    // As the system's key deletion does, a key that still has sub-keys stays.
    if (!platform::registry::subKeys(key).empty()) return false;
    return platform::registry::deleteKey(key);
}

void Remover::RemoveProductFiles(const std::string& key) {
    const std::string installFolder = [&] {
        for (const auto& record : products_)
            if (platform::equalsNoCase(record.key, key)) return record.IDir;
        return std::string();
    }();
    for (const auto& row : productTable()) {
        if (!platform::equalsNoCase(row.key, key)) continue;
        if (!installFolder.empty())
            for (const auto& file : row.installFolderFiles) DeleteFileShowing(installFolder + file);
        for (const auto& file : row.systemFolderFiles) removeComponentFile(systemFolder + file);
    }
}

void Remover::RemoveSharedFiles(const std::string& key) {
    for (const auto& row : productTable()) {
        if (!platform::equalsNoCase(row.key, key)) continue;
        for (const auto& file : row.sharedFiles) removeComponentFile(systemFolder + file);
        if (!row.settingsFile.empty()) DeleteFileShowing(windowsFolder + row.settingsFile);
    }
}

bool Remover::IsRemovableFolder(const std::string& path, const std::string& logFolder) const {
    try {
        if (platform::trim(path).size() <= 3) return false;
        for (const char* name : kProtectedFolders) {
            const std::string folder = platform::specialFolder(name);
            if (!folder.empty() && platform::equalsNoCase(path, folder)) return false;
        }
        if (platform::equalsNoCase(path + "\\", windowsFolder) || platform::equalsNoCase(path + "\\", systemFolder))
            return false;

        // The folder as it really lies on the host, every link on the way resolved.
        const fs::path host = withoutSlash(platform::hostPath(path));
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(host, ec)) || !fs::is_directory(fs::symlink_status(host, ec)))
            return false;
        const fs::path real = fs::canonical(host, ec);
        if (ec || real == real.root_path()) return false;
        const bool inProgramFiles = isBelow(real, resolved("C:\\Program Files"));
        const bool isLogFolder = !logFolder.empty() &&
                                 platform::equalsNoCase(withoutBackslash(path), withoutBackslash(logFolder)) &&
                                 isBelow(real, resolved("C:\\"));
        if (!inProgramFiles && !isLogFolder) return false;

        // Nor a folder that holds what Windows, all programs or the user have.
        std::vector<std::string> kept = {windowsFolder, systemFolder};
        for (const char* name : kProtectedFolders) kept.push_back(platform::specialFolder(name));
        for (const char* folder : kSharedRoots) kept.push_back(folder);
        for (const auto& folder : kept) {
            if (folder.empty()) continue;
            const fs::path other = resolved(folder);
            if (other == real || isBelow(other, real)) return false;
        }
        return !holdsLinkLeadingOut(real);
    } catch (const std::exception&) {
        return false;
    }
}

void Remover::DeleteFileShowing(const std::string& path) {
    showStatus("    " + path);
    if (FileSystemObject::FileExists(path)) FileSystemObject::DeleteFile(path);
}

void Remover::removeGroup(const std::string& sSubFolder) {
    if (sSubFolder.empty()) return;
    const std::string group = platform::specialFolder("Programs") + "\\" + sSubFolder;
    if (!FileSystemObject::FolderExists(group)) return;
    if (!FileSystemObject::FileExists(group + "\\" + sSubFolder + " SA.lnk")) {
        const std::string desktop = platform::specialFolder("Desktop");
        for (const auto& name : FileSystemObject::FileNames(group))
            if (isClassShortcut(name)) DeleteFileShowing(desktop + "\\" + name);
        FileSystemObject::DeleteFolder(group);
    } else if (!FileSystemObject::FileExists(group + "\\" + sSubFolder + ".lnk")) {
        FileSystemObject::DeleteFolder(group);
    } else {
        FileSystemObject::DeleteFile(group + "\\" + sSubFolder + ".lnk");
    }
}

void Remover::run(const std::vector<std::size_t>& ticked, const RemovalOptions& options) {
    for (std::size_t index : ticked)
        if (index < products_.size()) removeProduct(products_[index], options);
    showOut("You can now exit the program");
    showStatus("");
}

void Remover::removeProduct(const CRData& record, const RemovalOptions& options) {
    if (options.registryAndPrograms) {
        showOut(record.pname + " - Registry Entries");
        DeleteRegKey(HKEY_LOCAL_MACHINE, kAppPathsKey + record.key);
        if (!record.Ukey.empty()) DeleteRegKey(HKEY_LOCAL_MACHINE, kUninstallKey + record.Ukey);
        removeGroup(record.gname);
        RemoveProductFiles(record.key);
    }
    if (options.installFolder) {
        showOut(record.pname + "\r\nInstallation Folder");
        removeInstallFolder(record);
    }
    if (options.sharedPrograms) RemoveSharedFiles(record.key);
}

// The folder goes whole only when it is the product's own; otherwise only the product's
// files go and the user is told that the folder stays.
void Remover::removeInstallFolder(const CRData& record) {
    const std::string folder = withoutBackslash(record.IDir);
    if (folder.empty() || !FileSystemObject::FolderExists(folder)) return;
    if (IsRemovableFolder(folder, uninstallLogFolder(record.UStr))) {
        FileSystemObject::DeleteFolder(folder);
        return;
    }
    for (const auto& row : productTable())
        if (platform::equalsNoCase(row.key, record.key))
            for (const auto& file : row.installFolderFiles) DeleteFileShowing(withBackslash(folder) + file);
    platform::MsgBox("The folder " + withBackslash(folder) + " was kept: it is not the product's own install folder." + kCrLf +
                         "Only the product's files were removed from it.",
                     platform::vbInformation, "Pastrum");
}

// A component library leaves the class registry through its own entry point before it goes.
void Remover::removeComponentFile(const std::string& path) {
    const std::string extension = FileSystemObject::GetExtensionName(path);
    const bool component = platform::equalsNoCase(extension, "ocx") || platform::equalsNoCase(extension, "dll");
    if (component && FileSystemObject::FileExists(path)) platform::unregisterLibrary(platform::hostPath(path));
    DeleteFileShowing(path);
}

void Remover::showOut(const std::string& text) {
    if (hooks.showOut) hooks.showOut(text);
}

void Remover::showStatus(const std::string& text) {
    if (hooks.showStatus) hooks.showStatus(text);
}

}  // namespace setup
