#include "FileVersionText.h"
#include "Installer.h"
#include "InstallerEnvironment.h"
#include "SetupTestFiles.h"

#include "Environment.h"
#include "MessageLoop.h"
#include "Profile.h"
#include "ScriptedDialogs.h"
#include "ShellLink.h"
#include "ShellFolders.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace setup;
using namespace setuptest;
using platform::FileSystemObject;

const std::vector<std::string> kEnvironment = {"WINDIR=C:\\Windows", "TEMP=C:\\Temp\\"};

class InstallerTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        platform::prepareEnvironment();
    }
    // An installer started as on a system of the given OS code.
    Installer started(int major, int minor, const std::vector<std::string>& environment = kEnvironment) {
        Installer installer;
        EXPECT_EQ(installer.start(environment, major, minor), Flow::Continue);
        return installer;
    }
    vellumo::test::ScopedScriptedDialogs dialogs;
};

TEST(InstallerOsCode, FromTheReportedVersion) {
    struct Case {
        int major, minor, code;
        bool windows95;
    };
    const Case cases[] = {{4, 0, 0, true}, {4, 10, 0, false}, {4, 90, 0, false}, {5, 0, 1, false},
                          {5, 1, 2, false}, {5, 2, 2, false},  {6, 0, 3, false},  {6, 3, 3, false},
                          {10, 0, 4, false}, {3, 51, 4, false}};
    for (const auto& c : cases) {
        bool windows95 = !c.windows95;
        EXPECT_EQ(Installer::OsCode(c.major, c.minor, windows95), c.code) << c.major << "." << c.minor;
        EXPECT_EQ(windows95, c.windows95) << c.major << "." << c.minor;
    }
}

TEST(InstallerFormatVersion, ComparisonForms) {
    EXPECT_EQ(FormatVersion("6.0.0.0"), "0006000000000000");
    EXPECT_EQ(FormatVersion("2.70.9001.0"), "0002007090010000");
    EXPECT_EQ(FormatVersion("5.50.4807.2300"), "0005005048072300");
    EXPECT_EQ(FormatVersion("6.0.2900.2180"), "0006000029002180");
    EXPECT_LT(FormatVersion("5.50.4807.2300"), "0006000000000000");
    EXPECT_GE(FormatVersion("6.0.2900.2180"), "0006000000000000");
    // A wide part widens the form; the wider text is compared as it is.
    EXPECT_EQ(FormatVersion("6.0.12345.1"), "00060000123450001");
}

TEST_F(InstallerTest, WindowsNinetyFiveIsRefused) {
    Installer installer;
    EXPECT_EQ(installer.start(kEnvironment, 4, 0), Flow::Quit);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "This application is not intended to run on Windows 95.");
    EXPECT_EQ(dialogs->last().title, "Operating System Error");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_TRUE(installer.productSetupPath.empty());
}

TEST_F(InstallerTest, EnvironmentGivesDriveAndTemporaryFolder) {
    // The later of TMP and TEMP wins; one trailing backslash goes.
    Installer a = started(6, 1, {"windir=D:\\Win", "TEMP=C:\\First\\", "Tmp=C:\\Second\\", "", "TEMP=C:\\Ignored"});
    EXPECT_EQ(a.mydd, "D");
    EXPECT_EQ(a.mydir, "C:\\Second");
    EXPECT_EQ(a.productSetupPath, "C:\\Second\\Mardelvo Vellumo\\setup.exe");
    EXPECT_EQ(a.videoSetupPath, "C:\\Second\\Mardelvo Vellumo Video Help\\setup.exe");
    EXPECT_EQ(a.installDrive, "C");

    // Without TMP and TEMP: the Windows drive's TEMP folder, created.
    Installer b = started(6, 1, {"WINDIR=C:\\Windows"});
    EXPECT_EQ(b.mydir, "");
    EXPECT_EQ(b.productSetupPath, "C:\\TEMP\\Mardelvo Vellumo\\setup.exe");
    EXPECT_TRUE(FileSystemObject::FolderExists("C:\\TEMP"));

    // With none of them the paths begin with a backslash and no installer is found.
    Installer c = started(6, 1, {"PATH=/usr/bin"});
    EXPECT_EQ(c.productSetupPath, "\\Mardelvo Vellumo\\setup.exe");
    EXPECT_EQ(c.installDrive, "\\");
    EXPECT_FALSE(FileSystemObject::FileExists(c.dotnetInstaller()));
}

// The host's temporary folder (shared, world-writable /tmp) never becomes the installer's:
// the setup paths lie in the emulated temporary folder under the environment root.
TEST_F(InstallerTest, TemporaryFolderIsTheEmulatedOne) {
    const std::string previousTmp = std::getenv("TMP") ? std::getenv("TMP") : "";
    const std::string previousTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
    ::setenv("TMP", "/tmp", 1);
    ::setenv("TEMP", "/var/tmp/", 1);
    char name[] = "Brumvale";
    char* argv[] = {name, nullptr};
    const InstallerStart start = installerStartFromProcess(1, argv);
    auto restore = [](const char* variable, const std::string& value) {
        if (value.empty()) ::unsetenv(variable); else ::setenv(variable, value.c_str(), 1);
    };
    restore("TMP", previousTmp);
    restore("TEMP", previousTemp);
    Installer installer = started(6, 1, start.environment);
    EXPECT_EQ(installer.mydir, "C:\\Windows\\Temp");
    EXPECT_EQ(installer.productSetupPath, "C:\\Windows\\Temp\\Mardelvo Vellumo\\setup.exe");
    for (const auto& entry : start.environment) EXPECT_EQ(entry.find("Z:"), std::string::npos) << entry;
}

TEST_F(InstallerTest, MakersPagesAreSettings) {
    Installer defaults = started(6, 1);
    EXPECT_EQ(defaults.supportPage, kSupportPage);
    EXPECT_EQ(defaults.ieDownloadPage, kIeDownloadPage);
    platform::WritePrivateProfileString("Brumvale", "SupportPage", "https://support.example.org/", "Brumvale.ini");
    platform::WritePrivateProfileString("Brumvale", "IeDownloadPage", "https://browser.example.org/get", "Brumvale.ini");
    Installer set = started(6, 1);
    EXPECT_EQ(set.supportPage, "https://support.example.org/");
    EXPECT_EQ(set.ieDownloadPage, "https://browser.example.org/get");
}

TEST_F(InstallerTest, OldSystemsListTheVisualBasicRuntime) {
    EXPECT_EQ(started(5, 0).str1, "  - Microsoft VB 6 Runtime Module\r\n");
    EXPECT_EQ(started(5, 1).str1, "");
    makeFile("C:\\Windows\\System32\\msvbvm60.dll");
    EXPECT_EQ(started(4, 10).str1, "");
}

TEST_F(InstallerTest, BrowserEngineCheck) {
    // Missing engine, no installer: listed.
    Installer missing = started(5, 0);
    missing.str1.clear();
    EXPECT_EQ(missing.installie60(), Flow::Continue);
    EXPECT_EQ(missing.str1, "  - Microsoft Internet Explorer 6.0\r\n");

    // Recent enough: nothing.
    makeVersionedFile("C:\\Windows\\System32\\mshtml.dll", "6.0.2900.2180");
    Installer recent = started(5, 0);
    recent.str1.clear();
    EXPECT_EQ(recent.installie60(), Flow::Continue);
    EXPECT_EQ(recent.str1, "");
    EXPECT_TRUE(dialogs->boxes().empty());

    // Too old with the installer at hand: asked; No adds nothing, Yes runs it and ends.
    makeVersionedFile("C:\\Windows\\System32\\mshtml.dll", "5.50.4807.2300");
    makeProgram("C:\\Microsoft Internet Explorer 6.0\\ie6setup.exe", "echo \"ran $#\" > \"$VELLUMO_ROOT/ie.ran\"");
    makeFile("C:\\Windows\\MVtmp.ini", "[Setup]\r\nrb=1\r\n");
    Installer old = started(5, 0);
    old.str1.clear();
    dialogs->answer(platform::vbNo);
    EXPECT_EQ(old.installie60(), Flow::Continue);
    EXPECT_EQ(old.str1, "");
    EXPECT_EQ(dialogs->last().prompt,
              "Internet Explorer 6.0+ was not detected.\r\nIt is strongly advised to upgrade.\r\nDo you want to install it now?");
    EXPECT_EQ(dialogs->last().style, platform::vbYesNo | platform::vbInformation);
    EXPECT_EQ(dialogs->last().title, "Mardelvo Install");
    dialogs->answer(platform::vbYes);
    EXPECT_EQ(old.installie60(), Flow::Quit);
    EXPECT_EQ(testsupport::readFile(root() + "/ie.ran"), "ran 0\n");
    EXPECT_FALSE(FileSystemObject::FileExists("C:\\Windows\\MVtmp.ini"));
}

TEST_F(InstallerTest, ServicePackCheck) {
    const std::string library = "C:\\program files\\common files\\system\\ado\\msado15.dll";
    Installer none = started(5, 1);
    none.installXPsp1a();
    EXPECT_EQ(none.str1, "  - Windows XP Service Pack 1a\r\n");

    makeVersionedFile(library, "2.70.9001.0");
    Installer recent = started(5, 1);
    recent.installXPsp1a();
    EXPECT_EQ(recent.str1, "");

    makeVersionedFile(library, "2.53.6200.0");
    makeFile("C:\\Microsoft Windows XP SP1a\\xpsp1a_en_x86.exe");
    Installer old = started(5, 1);
    old.installXPsp1a();
    EXPECT_EQ(old.str1, "");
    EXPECT_EQ(dialogs->last().title, "Windows XP Service Pack 1 not detected");
    EXPECT_EQ(dialogs->last().style, platform::vbInformation);
    EXPECT_EQ(dialogs->last().prompt,
              "Your computer requires a FREE operating system upgrade.\r\nMardelvo Halvicon and Mardelvo Vellumo\r\n"
              "require that you install Windows XP Service Pack 1 or greater.\r\n"
              "You can 'Browse' this Mardelvo Installation Disk and install\r\n"
              "'Microsoft Windows XP SP1a' from there, if you like,\r\n"
              "then you can rerun this installation program.");
}

TEST_F(InstallerTest, DotNetCheck) {
    Installer none = started(6, 1);
    EXPECT_EQ(none.getFrameWorkVrs(), "");
    none.installdotnet();
    EXPECT_EQ(none.str1, "  - Microsoft .NET Framework 1.1 or greater\r\n");

    // OS code 0: no check at all.
    Installer old = started(4, 10);
    old.str1.clear();
    old.installdotnet();
    EXPECT_EQ(old.str1, "");

    // With the installer: asked, and on Yes run with /Q.
    makeProgram("C:\\Microsoft dNetFW 1.1\\dotnetfx.exe", "echo \"$@\" > \"$VELLUMO_ROOT/dotnet.args\"");
    Installer offered = started(6, 1);
    dialogs->answer(platform::vbYes);
    EXPECT_EQ(offered.installdotnet(), Flow::Continue);
    EXPECT_EQ(dialogs->last().prompt,
              ".NET Framework is required to create web pictures in Halvicon.\r\nDo you want to install it now?");
    EXPECT_EQ(dialogs->last().title, "Install .NET Framework 1.1");
    EXPECT_EQ(testsupport::readFile(root() + "/dotnet.args"), "/Q\n");
    EXPECT_EQ(offered.str1, "");

    // Framework folders: only those holding RegAsm.exe count; any satisfies the check.
    makeFile("C:\\Windows\\Microsoft.NET\\Framework\\v1.0.3705\\RegAsm.exe");
    makeFile("C:\\Windows\\Microsoft.NET\\Framework\\v2.0.50727\\RegAsm.exe");
    makeFile("C:\\Windows\\Microsoft.NET\\Framework\\v3.5\\other.exe");
    const std::string version = offered.getFrameWorkVrs();
    EXPECT_TRUE(version == "1.0" || version == "2.0") << version;
    dialogs->clear();
    offered.installdotnet();
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(InstallerTest, SoundRecorderIsCopiedOnce) {
    makeFile("C:\\Microsoft Sound Recorder XP\\sndrec32.exe", "recorder");
    Installer xp = started(5, 1);
    EXPECT_FALSE(xp.installSndRec());
    Installer later = started(6, 1);
    EXPECT_TRUE(later.installSndRec());
    EXPECT_EQ(testsupport::readFile(host("C:\\Windows\\System32\\sndrec32.exe")), "recorder");
    EXPECT_FALSE(later.installSndRec());
}

TEST_F(InstallerTest, GetDirTriesWindowsDriveThenCurrentFolderThenDrives) {
    testsupport::TempFolder current("vellumo-current");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(current.path());
    testsupport::writeFile(current.path() + "/Tools/app.exe", "x");
    Installer installer = started(6, 1);
    const std::string currentFolder = platform::windowsPath(current.path());
    EXPECT_EQ(installer.getDir("Tools\\app.exe"), currentFolder + "\\Tools\\app.exe");
    makeFile("C:\\Tools\\app.exe");
    EXPECT_EQ(installer.getDir("Tools\\app.exe"), "C:\\Tools\\app.exe");
    EXPECT_EQ(installer.getDir("Tools\\missing.exe"), "");
    std::filesystem::current_path(previous);
}

TEST_F(InstallerTest, StartUpShortcut) {
    Installer installer = started(6, 1);
    const std::string shortcut = installer.startUpShortcutPath();
    EXPECT_EQ(shortcut, platform::specialFolder("Startup") + "\\Mardelvo Install.lnk");
    installer.LoadStartUp();
    const auto link = platform::ShellLink::load(shortcut);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->TargetPath, "C:\\Brumvale.exe");
    EXPECT_EQ(link->Description, "Mardelvo Install");
    EXPECT_EQ(link->WindowStyle, 1);
    EXPECT_EQ(link->Arguments, "");

    // An existing shortcut stays as it is.
    testsupport::writeFile(host(shortcut), "mine");
    installer.LoadStartUp();
    EXPECT_EQ(testsupport::readFile(host(shortcut)), "mine");
    installer.RemoveStartUp();
    EXPECT_FALSE(FileSystemObject::FileExists(shortcut));
}

TEST_F(InstallerTest, CleanupKeepsTheTemporaryFolder) {
    Installer installer = started(6, 1);
    makeFile("C:\\Temp\\Mardelvo Vellumo\\setup.exe");
    makeFile("C:\\Temp\\Mardelvo Vellumo Video Help\\data\\a.bin");
    for (const char* name : {"Brumvale.exe", "Brumvale.lst", "setup.lst", "keep.txt"}) makeFile(std::string("C:\\Temp\\") + name);
    installer.cleanup();
    EXPECT_FALSE(exists("C:\\Temp\\Mardelvo Vellumo"));
    EXPECT_FALSE(exists("C:\\Temp\\Mardelvo Vellumo Video Help"));
    EXPECT_FALSE(exists("C:\\Temp\\Brumvale.exe"));
    EXPECT_FALSE(exists("C:\\Temp\\setup.lst"));
    EXPECT_TRUE(exists("C:\\Temp\\keep.txt"));

    // A setup path whose folder is the temporary folder itself leaves the folder alone.
    installer.productSetupPath = "C:\\Temp\\setup.exe";
    installer.cleanup();
    EXPECT_TRUE(exists("C:\\Temp\\keep.txt"));
}

class SetupRunTest : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        installer = started(6, 1);
        installer.hooks.showProgress = [this](const std::string& what) { progress.push_back(what); };
        installer.hooks.closeProgress = [this] { progress.push_back("closed"); };
    }
    // A setup program that takes a while, leaves a mark and writes the report file.
    void makeSetup(const std::string& path, const std::string& mark, const std::string& report) {
        makeProgram(path, "sleep 0.2\necho \"$#\" > \"$VELLUMO_ROOT/" + mark + "\"\n" +
                              (report.empty() ? "" : "printf '" + report + "' > \"$VELLUMO_ROOT/drive_c/Windows/MVtmp.ini\""));
    }
    Installer installer;
    std::vector<std::string> progress;
};

TEST_F(SetupRunTest, BothSetupsRunOneAfterTheOther) {
    makeSetup(installer.productSetupPath, "product.ran", "[Setup]\\r\\nrb=1\\r\\n");
    makeSetup(installer.videoSetupPath, "video.ran", "");
    EXPECT_EQ(installer.RunSetups(), Flow::Continue);
    EXPECT_EQ(testsupport::readFile(root() + "/product.ran"), "0\n");
    EXPECT_EQ(testsupport::readFile(root() + "/video.ran"), "0\n");
    EXPECT_EQ(progress, (std::vector<std::string>{"Mardelvo Vellumo", "Video Help", "closed"}));
    EXPECT_EQ(dialogs->last().prompt,
              "Installation was a success, but you may have to reboot the computer\r\nbefore you can use the new software.");
    EXPECT_EQ(dialogs->last().title, "Installation");
    EXPECT_EQ(dialogs->last().style, platform::vbInformation);
    EXPECT_FALSE(FileSystemObject::FileExists("C:\\Windows\\MVtmp.ini"));
}

TEST_F(SetupRunTest, CancelledProductSetupSkipsTheVideos) {
    makeSetup(installer.productSetupPath, "product.ran", "[Setup]\\r\\nxc=-1\\r\\nrb=1\\r\\n");
    makeSetup(installer.videoSetupPath, "video.ran", "");
    EXPECT_EQ(installer.RunSetups(), Flow::Close);
    EXPECT_TRUE(std::filesystem::exists(root() + "/product.ran"));
    EXPECT_FALSE(std::filesystem::exists(root() + "/video.ran"));
    EXPECT_FALSE(FileSystemObject::FileExists("C:\\Windows\\MVtmp.ini"));
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(SetupRunTest, MissingSetupProgramsArePassedOver) {
    EXPECT_EQ(installer.RunAndWait({installer.productSetupPath}), -1);
    EXPECT_EQ(installer.RunSetups(), Flow::Continue);
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(SetupRunTest, WaitingKeepsTheMessagesFlowing) {
    int turns = 0;
    platform::setMessageLoopTurn([&] { ++turns; });
    makeProgram("C:\\Tools\\slow.exe", "sleep 0.3\nexit 3");
    EXPECT_EQ(installer.RunAndWait({"C:\\Tools\\slow.exe"}), 3);
    platform::setMessageLoopTurn(nullptr);
    EXPECT_GT(turns, 5);
}

}  // namespace
