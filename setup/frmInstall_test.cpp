#include "frmInstall.h"
#include "frmMsg.h"
#include "frmSupport.h"
#include "SetupTestFiles.h"

#include "Environment.h"
#include "Forms.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace setup;
using namespace setuptest;
using platform::ui::Forms;

const char* const kBrowser = "C:\\Program Files\\Internet Explorer\\iexplore.exe";

class frmInstallTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        platform::prepareEnvironment();
        // A browser that notes the page it was asked to show.
        makeProgram(kBrowser, "echo \"$@\" > \"$VELLUMO_ROOT/browser.args\"");
        frmInstall::setEndedHandler([this] { ++ended; });
    }
    void TearDown() override {
        Forms::unload<frmInstall>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmInstall::setEndedHandler(nullptr);
        EnvironmentTest::TearDown();
    }
    frmInstall& load(int major = 6, int minor = 1, bool batch = false) {
        frmInstall::setStartOptions({{"WINDIR=C:\\Windows", "TEMP=C:\\Temp"}, major, minor, batch});
        return Forms::get<frmInstall>();
    }
    void makeSetups() {
        makeProgram("C:\\Temp\\Mardelvo Vellumo\\setup.exe", "sleep 0.2\necho product >> \"$VELLUMO_ROOT/setups.ran\"");
        makeProgram("C:\\Temp\\Mardelvo Vellumo Video Help\\setup.exe",
                    "echo video >> \"$VELLUMO_ROOT/setups.ran\"\n"
                    "mkdir -p \"$VELLUMO_ROOT/drive_c/Videos\" && echo page > \"$VELLUMO_ROOT/drive_c/Videos/VLVideoHelp.htm\"");
        platform::registry::setValue(std::string("HKLM\\") + kVideoAppPath, "", "C:\\Videos\\VLVideoHelp.htm");
    }
    void satisfyDotNet() { makeFile("C:\\Windows\\Microsoft.NET\\Framework\\v2.0.50727\\RegAsm.exe"); }
    // The browser starts without being waited for.
    std::string browserArguments() {
        const std::string file = root() + "/browser.args";
        for (int i = 0; i < 100 && testsupport::readFile(file).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return testsupport::readFile(file);
    }
    vellumo::test::ScopedScriptedDialogs dialogs;
    int ended = 0;
};

TEST_F(frmInstallTest, InstallRunsBothSetupsThenOffersTheVideos) {
    makeSetups();
    satisfyDotNet();
    frmInstall& window = load();
    EXPECT_EQ(window.caption(), "Mardelvo September 2008 Vellumo with Video Help Install");
    EXPECT_EQ(window.cmdCan->text(), "&Exit");
    window.firstActivation();
    EXPECT_TRUE(window.installer().str1.empty());
    EXPECT_TRUE(dialogs->boxes().empty());

    dialogs->answer(platform::vbYes);
    window.cmdInstall->click();
    EXPECT_EQ(testsupport::readFile(root() + "/setups.ran"), "product\nvideo\n");
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt,
              "Do you want to view the Instructional Videos Now?\r\nPlease make sure you have a SOUND card\r\n"
              "configured properly and the volume turned on.)");
    EXPECT_EQ(dialogs->last().title, "Mardelvo Installation Program Completed");
    EXPECT_EQ(dialogs->last().style, platform::vbYesNo | platform::vbQuestion);
    EXPECT_EQ(browserArguments(), "C:\\Videos\\VLVideoHelp.htm\n");
    // The setup folders are cleaned up and the installer has ended.
    EXPECT_FALSE(exists("C:\\Temp\\Mardelvo Vellumo"));
    EXPECT_FALSE(exists("C:\\Temp\\Mardelvo Vellumo Video Help"));
    EXPECT_TRUE(exists("C:\\Temp"));
    EXPECT_FALSE(Forms::isLoaded<frmInstall>());
    EXPECT_FALSE(Forms::isLoaded<frmMsg>());
    EXPECT_EQ(ended, 1);
}

TEST_F(frmInstallTest, BatchSwitchInstallsWithoutChecks) {
    makeSetups();
    frmInstall& window = load(6, 1, true);
    dialogs->answer(platform::vbNo);
    window.firstActivation();
    EXPECT_EQ(testsupport::readFile(root() + "/setups.ran"), "product\nvideo\n");
    // The .NET check would have listed the missing framework.
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Mardelvo Installation Program Completed");
    EXPECT_FALSE(Forms::isLoaded<frmInstall>());
}

TEST_F(frmInstallTest, SupportWindowListsTheMissingSoftware) {
    frmInstall& window = load();
    std::string comment;
    QTimer::singleShot(0, [&] {
        frmSupport& support = Forms::get<frmSupport>();
        comment = support.lblcomment->text().toStdString();
        EXPECT_EQ(support.caption(), "Mardelvo Support - Requirements");
        support.linkClick();
        support.cmdExit->click();
    });
    window.firstActivation();
    EXPECT_EQ(comment,
              "Based on a software SCAN, you require the following software:\r\n\r\n"
              "  - Microsoft .NET Framework 1.1 or greater\r\n");
    EXPECT_EQ(browserArguments(), std::string(kSupportPage) + "\n");
    EXPECT_FALSE(Forms::isLoaded<frmSupport>());

    // A later activation runs no check and shows nothing.
    window.firstActivation();
    EXPECT_EQ(window.installer().str1, "  - Microsoft .NET Framework 1.1 or greater\r\n");
    EXPECT_FALSE(Forms::isLoaded<frmSupport>());
}

TEST_F(frmInstallTest, ClosingThroughTheControlBoxRemovesTheStartUpShortcut) {
    satisfyDotNet();
    frmInstall& window = load();
    window.installer().LoadStartUp();
    const std::string shortcut = window.installer().startUpShortcutPath();
    ASSERT_TRUE(exists(shortcut));
    makeFile("C:\\Temp\\Brumvale.lst");
    window.close();
    EXPECT_FALSE(exists(shortcut));
    EXPECT_FALSE(exists("C:\\Temp\\Brumvale.lst"));
    EXPECT_FALSE(Forms::isLoaded<frmInstall>());
}

TEST_F(frmInstallTest, PrerequisiteInstallKeepsTheStartUpShortcut) {
    makeSetups();
    makeFile("C:\\Windows\\System32\\msvbvm60.dll");
    makeFile("C:\\Windows\\System32\\wmv8ds32.ax");
    makeProgram("C:\\Microsoft Internet Explorer 6.0\\ie6setup.exe", "echo ie >> \"$VELLUMO_ROOT/setups.ran\"");
    frmInstall& window = load(5, 0);
    const std::string shortcut = window.installer().startUpShortcutPath();
    dialogs->answer(platform::vbNo);   // asked first without the shortcut,
    dialogs->answer(platform::vbYes);  // then again with it in place
    window.firstActivation();
    EXPECT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(testsupport::readFile(root() + "/setups.ran"), "ie\n");
    EXPECT_TRUE(exists(shortcut));
    EXPECT_TRUE(exists("C:\\Temp\\Mardelvo Vellumo\\setup.exe"));
    EXPECT_FALSE(Forms::isLoaded<frmInstall>());
}

TEST_F(frmInstallTest, WindowsNinetyFiveEndsBeforeTheWindowShows) {
    frmInstall& window = load(4, 0);
    EXPECT_EQ(window.startFlow(), Flow::Quit);
    EXPECT_EQ(dialogs->last().title, "Operating System Error");
}

}  // namespace
