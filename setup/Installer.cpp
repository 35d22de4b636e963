#include "Installer.h"

#include "FileVersionText.h"
#include "RegistryReaders.h"

#include "Environment.h"
#include "FileSystemObject.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "PathMapper.h"
#include "Process.h"
#include "Profile.h"
#include "ShellLink.h"
#include "ShellFolders.h"
#include "Strings.h"

#include <chrono>
#include <filesystem>
#include <future>

namespace setup {

using platform::FileSystemObject;

namespace {

const char* const kCrLf = "\r\n";
const char* const kBrowserEngineMinimum = "0006000000000000";
const char* const kDataAccessMinimum = "0002007090010000";
const char* const kDataAccessLibrary = "program files\\common files\\system\\ado\\msado15.dll";

bool pathExists(const std::string& path) {
    return FileSystemObject::FileExists(path) || FileSystemObject::FolderExists(path);
}

std::string withBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A missing file counts as too old.
bool isTooOld(const std::string& file, const std::string& minimum) {
    if (file.empty() || !FileSystemObject::FileExists(file)) return true;
    return FormatVersion(fileVersionText(file)) < minimum;
}

}  // namespace

int Installer::OsCode(int majorVersion, int minorVersion, bool& windows95) {
    windows95 = majorVersion == 4 && minorVersion == 0;
    if (majorVersion == 4) return 0;
    if (majorVersion == 5) return minorVersion == 0 ? 1 : 2;
    if (majorVersion == 6) return 3;
    return 4;
}

void Installer::readEnvironment(const std::vector<std::string>& environment) {
    for (std::size_t i = 0; i < environment.size() && i < 1000; ++i) {
        const std::string& entry = environment[i];
        if (entry.empty()) break;
        auto valueAfter = [&](const char* prefix) { return entry.substr(std::string(prefix).size()); };
        if (platform::startsWithNoCase(entry, "WINDIR=")) {
            mydd = valueAfter("WINDIR=").substr(0, 1);
        } else if (platform::startsWithNoCase(entry, "TMP=") || platform::startsWithNoCase(entry, "TEMP=")) {
            std::string value = valueAfter(platform::startsWithNoCase(entry, "TMP=") ? "TMP=" : "TEMP=");
            if (!value.empty() && value.back() == '\\') value.pop_back();
            mydir = value;
        }
    }
}

void Installer::readPageSettings() {
    auto setting = [](const char* key, const char* defaultValue) {
        const std::string value =
            platform::cutAtNul(platform::GetPrivateProfileString("Brumvale", key, defaultValue, 1024, kSettingsFile));
        return value.empty() ? std::string(defaultValue) : value;
    };
    supportPage = setting("SupportPage", kSupportPage);
    ieDownloadPage = setting("IeDownloadPage", kIeDownloadPage);
}

Flow Installer::start(const std::vector<std::string>& environment, int majorVersion, int minorVersion) {
    readEnvironment(environment);
    readPageSettings();
    str1.clear();
    windowsFolder = withBackslash(platform::cutAtNul(platform::windowsFolder()));
    systemFolder = withBackslash(platform::cutAtNul(platform::systemFolder()));
    osCode = OsCode(majorVersion, minorVersion, windows95);
    if (windows95) {
        platform::MsgBox("This application is not intended to run on Windows 95.", platform::vbCritical,
                         "Operating System Error");
        return Flow::Quit;
    }
    if (osCode < 2 && !isInstalledVB6()) addMissing("Microsoft VB 6 Runtime Module");
    if (!mydir.empty()) {
        tempFolder = mydir;
    } else if (!mydd.empty()) {
        tempFolder = mydd + ":\\TEMP";
        FileSystemObject::CreateFolder(tempFolder);
    } else {
        tempFolder.clear();
    }
    videoSetupPath = tempFolder + "\\Mardelvo Vellumo Video Help\\setup.exe";
    productSetupPath = tempFolder + "\\Mardelvo Vellumo\\setup.exe";
    installDrive = productSetupPath.substr(0, 1);
    return Flow::Continue;
}

Flow Installer::activate(bool batch) {
    if (activated) return Flow::Continue;
    activated = true;
    iepath = getDir("Program Files\\Internet Explorer\\iexplore.exe");
    if (batch) return install();
    if (osCode < 2 && !FileSystemObject::FileExists(systemFolder + "wmv8ds32.ax"))
        addMissing("Microsoft Media Player 7.1 or greater");
    if (const Flow flow = mediaPlayerOffer(); flow != Flow::Continue) return flow;
    if (osCode == 2) installXPsp1a();
    if (osCode == 0 || osCode == 1) {
        if (const Flow flow = installie60(); flow != Flow::Continue) return flow;
        if (FileSystemObject::FileExists(ieInstaller())) {
            LoadStartUp();
            if (const Flow flow = installie60(); flow != Flow::Continue) return flow;
        }
    }
    installdotnet();
    if (FileSystemObject::FileExists(dotnetInstaller())) {
        LoadStartUp();
        installdotnet();
    }
    if (FileSystemObject::FileExists(soundRecorderInstaller())) installSndRec();
    return Flow::Continue;
}

Flow Installer::install() {
    waitCursor(true);
    if (RunSetups() != Flow::Continue) return Flow::Close;
    waitCursor(false);
    cleanup();
    const std::string folder = FolderOfRegValue(HKEY_LOCAL_MACHINE, kVideoAppPath, "");
    if (!folder.empty() && FileSystemObject::FileExists(folder + "VLVideoHelp.htm")) {
        if (hooks.hideWindow) hooks.hideWindow();
        const int answer = platform::MsgBox(std::string("Do you want to view the Instructional Videos Now?") + kCrLf +
                                                "Please make sure you have a SOUND card" + kCrLf +
                                                "configured properly and the volume turned on.)",
                                            platform::vbYesNo | platform::vbQuestion,
                                            "Mardelvo Installation Program Completed");
        if (answer == platform::vbYes) openInBrowser(folder + "VLVideoHelp.htm", true);
    }
    return Flow::Close;
}

Flow Installer::RunSetups() {
    RemoveStartUp();
    if (hooks.showProgress) hooks.showProgress("Mardelvo Vellumo");
    RunAndWait({productSetupPath});
    if (readSetupValue("xc") == "-1") {
        deleteSetupIni();
        if (hooks.closeProgress) hooks.closeProgress();
        waitCursor(false);
        return Flow::Close;
    }
    if (hooks.showProgress) hooks.showProgress("Video Help");
    RunAndWait({videoSetupPath});
    if (hooks.closeProgress) hooks.closeProgress();
    waitCursor(false);
    if (readSetupValue("rb") == "1")
        platform::MsgBox(std::string("Installation was a success, but you may have to reboot the computer") + kCrLf +
                             "before you can use the new software.",
                         platform::vbInformation, "Installation");
    deleteSetupIni();
    return Flow::Continue;
}

int Installer::RunAndWait(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0].empty()) return -1;
    platform::ProgramStart start;
    start.arguments = arguments;
    start.style = platform::WindowStyle::Normal;
    // The program runs on a helper thread; this thread keeps the window's messages flowing.
    auto running = std::async(std::launch::async, [start] { return platform::runProgramAndWait(start); });
    while (running.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) platform::doEvents();
    return running.get();
}

std::string Installer::onInstallDrive(const std::string& path) const { return installDrive + ":\\" + path; }
std::string Installer::mediaPlayerInstaller() const {
    return onInstallDrive("Microsoft Media Player 7.1\\mp71.exe");
}
std::string Installer::ieInstaller() const { return onInstallDrive("Microsoft Internet Explorer 6.0\\ie6setup.exe"); }
std::string Installer::servicePackInstaller() const {
    return onInstallDrive("Microsoft Windows XP SP1a\\xpsp1a_en_x86.exe");
}
std::string Installer::dotnetInstaller() const { return onInstallDrive("Microsoft dNetFW 1.1\\dotnetfx.exe"); }
std::string Installer::soundRecorderInstaller() const {
    return onInstallDrive("Microsoft Sound Recorder XP\\sndrec32.exe");
}

Flow Installer::mediaPlayerOffer() {
    if (!FileSystemObject::FileExists(mediaPlayerInstaller()) || osCode >= 2 ||
        FileSystemObject::FileExists(systemFolder + "wmv8ds32.ax"))
        return Flow::Continue;
    const int answer = platform::MsgBox(std::string("You require Microsoft Media Codec 8 to view the help.") + kCrLf +
                                            "Do you want to install Media Player 7.1 with the desired codec, now?" +
                                            kCrLf + "The computer will reboot after the installation.",
                                        platform::vbYesNo | platform::vbQuestion, "WMV8 Codec not installed");
    if (answer != platform::vbYes) return Flow::Continue;
    LoadStartUp();
    RunAndWait({mediaPlayerInstaller(), "/q"});
    return Flow::Close;
}

Flow Installer::installie60() {
    const std::string engine = systemFolder + "mshtml.dll";
    if (!isTooOld(engine, kBrowserEngineMinimum)) return Flow::Continue;
    if (!FileSystemObject::FileExists(ieInstaller())) {
        openInBrowser(ieDownloadPage, true);
        addMissing("Microsoft Internet Explorer 6.0");
        return Flow::Continue;
    }
    const int answer = platform::MsgBox(std::string("Internet Explorer 6.0+ was not detected.") + kCrLf +
                                            "It is strongly advised to upgrade." + kCrLf +
                                            "Do you want to install it now?",
                                        platform::vbYesNo | platform::vbInformation, "Mardelvo Install");
    if (answer != platform::vbYes) return Flow::Continue;
    deleteSetupIni();
    RunAndWait({ieInstaller()});
    return Flow::Quit;
}

void Installer::installXPsp1a() {
    if (osCode != 2) return;
    const std::string library = getDir(kDataAccessLibrary);
    if (!library.empty() && !isTooOld(library, kDataAccessMinimum)) return;
    if (FileSystemObject::FileExists(servicePackInstaller())) {
        platform::MsgBox(std::string("Your computer requires a FREE operating system upgrade.") + kCrLf +
                             "Mardelvo Halvicon" + " and Mardelvo Vellumo" + kCrLf + "require that you install" +
                             " Windows XP Service Pack 1 or greater." + kCrLf +
                             "You can 'Browse' this Mardelvo Installation Disk and install" + kCrLf +
                             "'Microsoft Windows XP SP1a' from there, if you like," + kCrLf +
                             "then you can rerun this installation program.",
                         platform::vbInformation, "Windows XP Service Pack 1 not detected");
        return;
    }
    addMissing("Windows XP Service Pack 1a");
}

Flow Installer::installdotnet() {
    if (osCode == 0) return Flow::Continue;
    if (!getFrameWorkVrs().empty()) return Flow::Continue;
    if (FileSystemObject::FileExists(dotnetInstaller())) {
        const int answer =
            platform::MsgBox(std::string(".NET Framework is required to create web pictures in Halvicon") + "." +
                                 kCrLf + "Do you want to install it now?",
                             platform::vbYesNo | platform::vbQuestion, "Install .NET Framework 1.1");
        if (answer == platform::vbYes) RunAndWait({dotnetInstaller(), "/Q"});
        return Flow::Continue;
    }
    addMissing("Microsoft .NET Framework 1.1 or greater");
    return Flow::Continue;
}

bool Installer::installSndRec() {
    if (osCode != 3 && osCode != 4) return false;
    const std::string source = soundRecorderInstaller();
    const std::string target = systemFolder + "sndrec32.exe";
    if (!FileSystemObject::FileExists(source) || FileSystemObject::FileExists(target)) return false;
    return FileSystemObject::CopyFile(source, target, false);
}

std::string Installer::getDir(const std::string& relativePath) const {
    std::string current;
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    if (!ec) current = withBackslash(platform::windowsPath(here.string()));
    if (!mydd.empty() && pathExists(mydd + ":\\" + relativePath)) return mydd + ":\\" + relativePath;
    if (!current.empty() && pathExists(current + relativePath)) return current + relativePath;
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const std::string drive(1, letter);
        if (platform::driveRoot(drive).empty()) continue;
        if (pathExists(drive + ":\\" + relativePath)) return drive + ":\\" + relativePath;
    }
    return {};
}

std::string Installer::getFrameWorkVrs() const {
    const std::string base = windowsFolder + "Microsoft.NET\\Framework\\";
    if (!FileSystemObject::FolderExists(base)) return {};
    std::string result;
    // The folder's entries in the order the file system lists them.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(platform::hostPath(base), ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(ec) || !FileSystemObject::FileExists(base + name + "\\RegAsm.exe")) continue;
        const auto lastDot = name.rfind('.');
        if (lastDot == std::string::npos || lastDot < 1) continue;
        result = name.substr(1, lastDot - 1);
    }
    return result;
}

bool Installer::isInstalledVB6() const { return FileSystemObject::FileExists(systemFolder + "msvbvm60.dll"); }

std::string Installer::startUpShortcutPath() const {
    return withBackslash(platform::specialFolder("Startup")) + kStartUpShortcutName + ".lnk";
}

void Installer::LoadStartUp() {
    if (FileSystemObject::FileExists(startUpShortcutPath())) return;
    CreateLink(3, kStartUpShortcutName, installDrive + ":\\Brumvale.exe", "", "", "", "", 1, "");
}

void Installer::RemoveStartUp() {
    if (FileSystemObject::FileExists(startUpShortcutPath())) FileSystemObject::DeleteFile(startUpShortcutPath());
}

void Installer::CreateLink(int Dest, const std::string& sName, const std::string& sPath, const std::string& sHotKey,
                           const std::string& sIcon, const std::string& sWorkingDirectory,
                           const std::string& sSubFolder, int iWinStyle, const std::string& sArguments) {
    static const char* const kFolders[] = {"Desktop", "Programs", "StartMenu", "Startup"};
    if (Dest < 0 || Dest > 3) return;
    std::string folder = platform::specialFolder(kFolders[Dest]);
    if (folder.empty()) return;
    if (!sSubFolder.empty()) folder += "\\" + sSubFolder;
    if (!FileSystemObject::FolderExists(folder)) FileSystemObject::CreateFolder(folder);
    platform::ShellLink link;
    link.WindowStyle = iWinStyle;
    link.HotKey = sHotKey;
    link.TargetPath = sPath;
    link.IconLocation = sIcon;
    link.Description = sName;
    link.WorkingDirectory = sWorkingDirectory;
    link.Arguments = sArguments;
    link.save(folder + "\\" + sName + ".lnk");
}

void Installer::cleanup() {
    waitCursor(false);
    for (const auto& path : {productSetupPath, videoSetupPath}) {
        const std::string folder = folderOf(path);
        // Without a temporary folder the setup paths name folders at a drive's root,
        // which are not the installer's to delete.
        if (tempFolder.empty() || folder.empty() || platform::equalsNoCase(folder, mydir)) continue;
        if (FileSystemObject::FolderExists(folder)) FileSystemObject::DeleteFolder(folder);
    }
    if (mydir.empty()) return;
    for (const char* name : {"Brumvale.exe", "Brumvale.lst", "setup.lst"}) {
        const std::string file = mydir + "\\" + name;
        if (FileSystemObject::FileExists(file)) FileSystemObject::DeleteFile(file);
    }
}

void Installer::addMissing(const std::string& name) { str1 += "  - " + name + kCrLf; }

void Installer::openInBrowser(const std::string& page, bool maximised) {
    if (iepath.empty()) return;
    platform::ProgramStart start;
    start.arguments = {iepath, page};
    start.style = maximised ? platform::WindowStyle::Maximized : platform::WindowStyle::Normal;
    platform::startProgram(start);
}

void Installer::waitCursor(bool wait) {
    if (hooks.waitCursor) hooks.waitCursor(wait);
}

std::string Installer::readSetupValue(const std::string& key) const {
    return platform::cutAtNul(platform::GetPrivateProfileString("Setup", key, "0", 256, kSetupIniFile));
}

void Installer::deleteSetupIni() {
    const std::string file = windowsFolder + kSetupIniFile;
    if (FileSystemObject::FileExists(file)) FileSystemObject::DeleteFile(file);
}

}  // namespace setup
