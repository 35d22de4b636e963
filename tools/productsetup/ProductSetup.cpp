#include "ProductSetup.h"

#include "ClassRegistry.h"
#include "Environment.h"
#include "FileSystemObject.h"
#include "IniDocument.h"
#include "PathMapper.h"
#include "Registry.h"
#include "ShellFolders.h"
#include "ShellLink.h"
#include "Strings.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace productsetup {

namespace {

const char* const kAppPathsKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const char* const kUninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char* const kProgramFiles = "C:\\Program Files";

std::string withBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

std::string withoutBackslash(std::string folder) {
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::string expand(std::string text, const std::string& appPath) {
    text = platform::replaceAll(text, "$(ProgramFiles)", kProgramFiles);
    text = platform::replaceAll(text, "$(AppPath)", withoutBackslash(appPath));
    return platform::replaceAll(text, "$(WinSysPath)", withoutBackslash(platform::systemFolder()));
}

// The package's own files, which are not installed.
bool isSetupFile(const std::string& name) {
    return platform::equalsNoCase(name, "setup.exe") || platform::equalsNoCase(name, "setup.lst");
}

// A name that stays inside the folder it is put in.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

bool parsePackageList(const std::string& text, PackageList& list, std::string& problem) {
    const platform::IniDocument document = platform::IniDocument::parse(text);
    auto setupValue = [&](const char* key) { return platform::trim(document.value("Setup", key).value_or("")); };
    list = PackageList{};
    list.title = setupValue("Title");
    list.installFolder = withBackslash(expand(setupValue("DefaultDir"), ""));
    list.appExe = setupValue("AppExe");
    list.appToUninstall = setupValue("AppToUninstall");
    list.uninstaller = expand(setupValue("Uninstaller"), list.installFolder);
    list.group = setupValue("Group");
    if (list.title.empty() || list.installFolder == "\\" || !isPlainName(list.appExe) || list.appToUninstall.empty()) {
        problem = "setup.lst lacks the title, the install folder, the program or the uninstall name";
        return false;
    }
    for (const auto& key : document.keyNames("Files")) {
        const auto fields = platform::split(document.value("Files", key).value_or(""), ",");
        FilePlacement placement;
        if (fields.size() >= 3) {
            placement.packageName = platform::trim(fields[0]);
            placement.destination = withBackslash(expand(platform::trim(fields[1]), list.installFolder));
            placement.installedName = platform::trim(fields[2]);
            placement.selfRegister = fields.size() >= 4 && platform::trim(fields[3]) == "$(DLLSelfRegister)";
        }
        if (!isPlainName(placement.packageName) || !isPlainName(placement.installedName)) {
            problem = "setup.lst: the entry " + key + " names no file";
            return false;
        }
        list.files.push_back(placement);
    }
    for (const auto& key : document.keyNames("Shortcuts")) {
        const auto fields = platform::split(document.value("Shortcuts", key).value_or(""), ",");
        if (fields.size() < 2 || !isPlainName(platform::trim(fields[0]))) {
            problem = "setup.lst: the entry " + key + " names no shortcut";
            return false;
        }
        list.shortcuts.push_back({platform::trim(fields[0]), expand(platform::trim(fields[1]), list.installFolder)});
    }
    return true;
}

ProductSetup::ProductSetup(std::string packageHostFolder) : package_(std::move(packageHostFolder)) {}

bool ProductSetup::fail(const std::string& problem) {
    problem_ = problem;
    return false;
}

bool ProductSetup::install() {
    std::string text;
    if (!platform::FileSystemObject::ReadAllBytes(package_ + "/setup.lst", text))
        return fail("the package holds no setup.lst: " + package_);
    if (!parsePackageList(text, list_, problem_)) return false;
    platform::prepareEnvironment();
    log_.clear();
    libraries_.clear();
    return copyFiles() && registerLibraries() && writeAppPaths() && writeUninstallEntry() && createShortcuts() &&
           writeLog();
}

bool ProductSetup::copyFiles() {
    const std::string appSource = [&] {
        for (const auto& placement : list_.files)
            if (platform::equalsNoCase(placement.installedName, list_.appExe)) return placement.packageName;
        return list_.appExe;
    }();
    std::error_code ec;
    if (!fs::is_regular_file(package_ + "/" + appSource, ec)) return fail("the package holds no program " + appSource);
    if (!platform::FileSystemObject::CreateFolder(list_.installFolder))
        return fail("cannot create the install folder " + list_.installFolder);
    logLine("CreateDir", list_.installFolder);
    // Directory symbolic links are not followed: the package holds real files only.
    fs::recursive_directory_iterator it(package_, ec), end;
    if (ec) return fail("cannot read the package " + package_);
    for (; it != end; it.increment(ec)) {
        if (ec) return fail("cannot read the package " + package_);
        const fs::path relative = it->path().lexically_relative(package_);
        const std::string name = relative.filename().string();
        const bool topLevel = it.depth() == 0;
        if (it->is_directory(ec)) {
            const std::string folder = list_.installFolder + platform::replaceAll(relative.string(), "/", "\\");
            if (!platform::FileSystemObject::CreateFolder(folder)) return fail("cannot create " + folder);
            continue;
        }
        if (topLevel && isSetupFile(name)) continue;
        bool placed = false;
        if (topLevel)
            for (const auto& placement : list_.files) {
                if (placement.packageName != name) continue;
                placed = true;
                if (!copyOne(it->path().string(), placement.destination + placement.installedName)) return false;
                if (placement.selfRegister) libraries_.push_back(placement.destination + placement.installedName);
            }
        if (!placed && !copyOne(it->path().string(),
                                list_.installFolder + platform::replaceAll(relative.string(), "/", "\\")))
            return false;
    }
    return true;
}

// Copies through a temporary name renamed over the target, so that a program that runs
// from the install folder keeps its old file until it ends. The mode comes along.
bool ProductSetup::copyOne(const std::string& sourceHost, const std::string& targetWindows) {
    if (report) report("Copying " + targetWindows);
    const fs::path target = platform::hostPath(targetWindows);
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".setup");
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::remove(temporary, ec);
    fs::copy_file(sourceHost, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return fail("cannot copy " + sourceHost + " to " + targetWindows);
    }
    logLine("CopyFile", targetWindows);
    return true;
}

bool ProductSetup::registerLibraries() {
    for (const auto& library : libraries_) {
        if (report) report("Registering " + library);
        if (!platform::registerLibrary(platform::hostPath(library))) return fail("cannot register " + library);
        logLine("DllSelfRegister", library);
    }
    return true;
}

bool ProductSetup::writeAppPaths() {
    const std::string key = kAppPathsKey + list_.appExe;
    if (!platform::registry::setValue(key, "", list_.installFolder + list_.appExe) ||
        !platform::registry::setValue(key, "Path", list_.installFolder))
        return fail("cannot write the App Paths entry " + key);
    logLine("RegKey", key);
    return true;
}

// The entry of an earlier install of this product is used again, else the first free one.
bool ProductSetup::writeUninstallEntry() {
    std::string free;
    for (int n = 1; n <= 1000 && uninstallEntry_.empty(); ++n) {
        const std::string name = "ST6UNST #" + std::to_string(n);
        const std::string key = kUninstallKey + name;
        if (!platform::registry::keyExists(key)) {
            if (free.empty()) free = name;
            continue;
        }
        const auto app = platform::registry::getValue(key, "AppToUninstall");
        if (app && platform::startsWithNoCase(*app, list_.appToUninstall)) uninstallEntry_ = name;
    }
    if (uninstallEntry_.empty()) uninstallEntry_ = free;
    if (uninstallEntry_.empty()) return fail("no free uninstall entry");
    const std::string key = kUninstallKey + uninstallEntry_;
    const std::string log = list_.installFolder + kInstallLogName;
    namespace registry = platform::registry;
    if (!registry::setValue(key, "AppToUninstall", list_.appToUninstall) ||
        !registry::setValue(key, "DisplayName", list_.title) ||
        !registry::setValue(key, "UninstallString", list_.uninstaller + " -n \"" + log + "\""))
        return fail("cannot write the uninstall entry " + key);
    logLine("RegKey", key);
    return true;
}

bool ProductSetup::createShortcuts() {
    if (list_.group.empty()) return true;
    const std::string group = platform::specialFolder("Programs") + "\\" + list_.group;
    if (!platform::FileSystemObject::CreateFolder(group)) return fail("cannot create the program group " + group);
    logLine("CreateDir", group);
    for (const auto& shortcut : list_.shortcuts) {
        platform::ShellLink link;
        link.TargetPath = shortcut.target;
        link.WorkingDirectory = withoutBackslash(list_.installFolder);
        link.Description = shortcut.name;
        link.WindowStyle = 1;
        const std::string file = group + "\\" + shortcut.name + ".lnk";
        if (!link.save(file)) return fail("cannot create the shortcut " + file);
        logLine("CreateShortcut", file);
    }
    return true;
}

bool ProductSetup::writeLog() {
    std::string text = "Install log of " + list_.title + "\r\n";
    for (const auto& line : log_) text += line + "\r\n";
    const std::string file = list_.installFolder + kInstallLogName;
    if (!platform::FileSystemObject::WriteAllBytes(file, text)) return fail("cannot write the install log " + file);
    return true;
}

void ProductSetup::logLine(const std::string& action, const std::string& item) {
    log_.push_back(action + ": \"" + item + "\"");
}

}  // namespace productsetup
