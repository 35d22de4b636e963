#pragma once
// The installer's engine: its state, the prerequisite checks, the StartUp shortcut, the
// setup runs and the clean-up. The window frmInstall owns one and supplies the few window
// effects through hooks. No window headers here.
#include <functional>
#include <string>
#include <vector>

namespace setup {

// What follows a step: go on; close the window (its clean-up runs) and end; or end at
// once, leaving everything as it is.
enum class Flow { Continue, Close, Quit };

struct InstallerHooks {
    // frmMsg shown (or updated) with Label3 naming what is installed, and painted.
    std::function<void(const std::string& label3)> showProgress;
    std::function<void()> closeProgress;
    // The hourglass on the screen and the window (true) or the normal pointer (false).
    std::function<void(bool wait)> waitCursor;
    std::function<void()> hideWindow;
};

// The setup programs' report file in the Windows folder.
inline const char* const kSetupIniFile = "MVtmp.ini";
inline const char* const kStartUpShortcutName = "Mardelvo Install";
inline const char* const kVideoAppPath = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VLVideoHelp.htm";
// The maker's pages that the installer opens in the browser: settings of section
// "Brumvale" in Brumvale.ini (Windows folder), keys "SupportPage" and "IeDownloadPage",
// with these defaults.
inline const char* const kSettingsFile = "Brumvale.ini";
inline const char* const kSupportPage = "http://www.mardelvo.com/support/";
inline const char* const kIeDownloadPage = "http://www.microsoft.com/windows/ie/downloads/";

class Installer {
public:
    // Window load: reads the environment entries ("NAME=value"), the folders and the OS code
    // from the reported Windows version. Quit when the version is refused.
    Flow start(const std::vector<std::string>& environment, int majorVersion, int minorVersion);
    // The first activation's checks; batch ("-b" on the command line) installs at once.
    // Later calls do nothing.
    Flow activate(bool batch);
    // The install button: the setup runs, clean-up and the help video offer. Always Close.
    Flow install();

    // Steps of the start, apart for tests.
    void readEnvironment(const std::vector<std::string>& environment);
    void readPageSettings();
    static int OsCode(int majorVersion, int minorVersion, bool& windows95);

    // Prerequisite checks.
    Flow installie60();
    void installXPsp1a();
    Flow installdotnet();
    bool installSndRec();
    Flow mediaPlayerOffer();
    std::string getDir(const std::string& relativePath) const;
    std::string getFrameWorkVrs() const;
    bool isInstalledVB6() const;

    void LoadStartUp();
    void RemoveStartUp();
    std::string startUpShortcutPath() const;
    void CreateLink(int Dest, const std::string& sName, const std::string& sPath, const std::string& sHotKey,
                    const std::string& sIcon, const std::string& sWorkingDirectory, const std::string& sSubFolder,
                    int iWinStyle, const std::string& sArguments);
    void cleanup();

    // The product's and the videos' setups; Close when the product setup was cancelled.
    Flow RunSetups();
    // Starts the program of the argument vector and keeps the messages flowing until it
    // ends; its exit status, or -1 when it could not be started.
    int RunAndWait(const std::vector<std::string>& arguments);

    // Installer programs on the install drive.
    std::string mediaPlayerInstaller() const;
    std::string ieInstaller() const;
    std::string servicePackInstaller() const;
    std::string dotnetInstaller() const;
    std::string soundRecorderInstaller() const;

    InstallerHooks hooks;

    std::string mydd;
    std::string mydir;
    std::string str1;
    std::string iepath;
    std::string windowsFolder;
    std::string systemFolder;
    int osCode = 4;
    bool windows95 = false;
    std::string tempFolder;
    std::string productSetupPath;
    std::string videoSetupPath;
    std::string installDrive;
    bool activated = false;
    // Where the maker's pages are; read from the settings at start.
    std::string supportPage = kSupportPage;
    std::string ieDownloadPage = kIeDownloadPage;

private:
    std::string onInstallDrive(const std::string& path) const;
    void addMissing(const std::string& name);
    void openInBrowser(const std::string& page, bool maximised);
    void waitCursor(bool wait);
    std::string readSetupValue(const std::string& key) const;
    void deleteSetupIni();
};

}  // namespace setup
