#include "Remover.h"

#include "RegistryReaders.h"

#include "Environment.h"
#include "FileSystemObject.h"
#include "Registry.h"
#include "ShellFolders.h"
#include "Strings.h"

#include <cstdint>

namespace setup {

using platform::FileSystemObject;

namespace {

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
        const auto p = record.UStr.rfind("-n");
        if (p != std::string::npos) {
            // What follows "-n" and its blank: the quoted path of the uninstall log.
            std::string s = record.UStr.substr(std::min(p + 3, record.UStr.size()));
            const auto slash = s.rfind('\\');
            if (slash != std::string::npos) s = s.substr(0, slash + 1);
            s = platform::replaceAll(s, "\"", "");
            if (record.IDir.empty()) record.IDir = s;
        }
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
        for (const auto& file : row.systemFolderFiles) DeleteFileShowing(systemFolder + file);
    }
}

void Remover::RemoveSharedFiles(const std::string& key) {
    for (const auto& row : productTable()) {
        if (!platform::equalsNoCase(row.key, key)) continue;
        for (const auto& file : row.sharedFiles) DeleteFileShowing(systemFolder + file);
        if (!row.settingsFile.empty()) DeleteFileShowing(windowsFolder + row.settingsFile);
    }
}

bool Remover::IsRemovableFolder(const std::string& path) const {
    if (platform::trim(path).size() <= 3) return false;
    for (const char* name : kProtectedFolders) {
        const std::string folder = platform::specialFolder(name);
        if (!folder.empty() && platform::equalsNoCase(path, folder)) return false;
    }
    if (platform::equalsNoCase(path + "\\", windowsFolder) || platform::equalsNoCase(path + "\\", systemFolder))
        return false;
    // Nor a folder that holds one of those or the folders all programs and users share:
    // a product entry naming "C:\Program Files\" would otherwise take every program with it.
    const std::string below = path + "\\";
    auto holds = [&](const std::string& folder) {
        return platform::equalsNoCase(path, folder) || platform::startsWithNoCase(withBackslash(folder), below);
    };
    for (const char* name : kProtectedFolders)
        if (holds(platform::specialFolder(name))) return false;
    for (const char* folder : kSharedRoots)
        if (holds(folder)) return false;
    if (holds(windowsFolder) || holds(systemFolder)) return false;
    return true;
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
        std::string folder = record.IDir;
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        if (IsRemovableFolder(folder) && FileSystemObject::FolderExists(folder)) FileSystemObject::DeleteFolder(folder);
    }
    if (options.sharedPrograms) RemoveSharedFiles(record.key);
}

void Remover::showOut(const std::string& text) {
    if (hooks.showOut) hooks.showOut(text);
}

void Remover::showStatus(const std::string& text) {
    if (hooks.showStatus) hooks.showStatus(text);
}

}  // namespace setup
