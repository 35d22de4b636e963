// The open-with entries of the local views: programs found through the emulated search path
// and registry, started with the file's path as one argument.
#include "OpenWith.h"
#include "frmDir.h"
#include "frmServerUp.h"
#include "test/PaneFixture.h"

#include "ModuleState.h"

#include "Forms.h"
#include "ListView.h"
#include "PathMapper.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "test/WaitFor.h"

#include <QAction>
#include <QListWidget>

#include <sys/stat.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace filemanager::test {
namespace {

using platform::ui::Forms;
using vellumo::test::ScopedScriptedDialogs;

constexpr const char* kWordPadKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WORDPAD.EXE";

class OpenWithTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        writeFile(localDocs / "a b.txt", "text");
        moduleState().programFolder = "C:\\Program Files\\Vellumo\\";
        moduleState().lastLocalDir = "C:\\Docs\\";
        moduleState().programDrive = "C";
    }
    // A program that writes its arguments, one a line, to a file beside it.
    fs::path recordingProgram(const std::string& windowsPath) {
        const fs::path program = platform::hostPath(windowsPath);
        const fs::path record = program.string() + ".args";
        writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n");
        chmod(program.c_str(), 0755);
        return record;
    }
    frmDir& browserOnFile() {
        frmDir& browser = Forms::get<frmDir>();
        browser.List2->setCurrentRow(0);
        return browser;
    }
    static std::string recorded(const fs::path& record) {
        platform::ui::test::waitFor([&] { return !readFile(record).empty(); }, 10000);
        return readFile(record);
    }
};

TEST_F(OpenWithTest, UnregisteredWordPadAndWordSaySoAndStartNothing) {
    frmDir& browser = browserOnFile();
    ScopedScriptedDialogs dialogs;
    browser.mnuwpad->trigger();
    browser.mnuWord->trigger();
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->boxes()[0].prompt, "Sorry, could not find Word Pad");
    EXPECT_EQ(dialogs->boxes()[1].prompt, "Sorry, could not find Word");
    EXPECT_EQ(dialogs->last().title, "Path Not Found");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
}

TEST_F(OpenWithTest, RegisteredProgramsGetTheFilesPathAsOneArgument) {
    ASSERT_TRUE(platform::registry::setValue(kWordPadKey, "", "%ProgramFiles%\\Windows NT\\Accessories\\WORDPAD.EXE"));
    ASSERT_TRUE(platform::registry::setValue("HKCR\\Word.Application\\CurVer", "", "Word.Application.11"));
    ASSERT_TRUE(platform::registry::setValue("HKLM\\Software\\Microsoft\\Office\\11.0\\Word\\InstallRoot", "Path",
                                             "C:\\Office\\"));
    setenv("PROGRAMFILES", "C:\\Program Files", 1);
    const fs::path wordpad = recordingProgram("C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe");
    const fs::path word = recordingProgram("C:\\Office\\winword.exe");
    const fs::path notepad = recordingProgram(moduleState().programFolder + "notepad.exe");
    frmDir& browser = browserOnFile();
    unsetenv("PROGRAMFILES");
    EXPECT_EQ(moduleState().wordpadFolder, "C:\\Program Files\\Windows NT\\Accessories\\");
    EXPECT_EQ(moduleState().wordFolder, "C:\\Office\\");

    ScopedScriptedDialogs dialogs;
    browser.mnuwpad->trigger();
    browser.mnuWord->trigger();
    browser.mnunote->trigger();
    EXPECT_EQ(recorded(wordpad), "C:\\Docs\\a b.txt\n");
    EXPECT_EQ(recorded(word), "C:\\Docs\\a b.txt\n");
    EXPECT_EQ(recorded(notepad), "C:\\Docs\\a b.txt\n");
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
}

TEST_F(OpenWithTest, TheLocalPaneOpensItsSelectedFileInTheBrowserProgram) {
    startServer();
    prepareState();
    const fs::path browserRecord = recordingProgram(moduleState().programFolder + "vbrowser");
    frmServerUp& pane = Forms::get<frmServerUp>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    pane.activatePane();
    pane.lvServer->setSelectedIndex(1);
    ScopedScriptedDialogs dialogs;
    pane.mnuExplorer->trigger();
    EXPECT_EQ(recorded(browserRecord), "C:\\Docs\\a b.txt\n");
    // A quoted WordPad location keeps no quote in the program's path.
    moduleState().wordpadFolder = "\"C:\\Tools\\";
    EXPECT_EQ(OpenWithArguments(OpenWithProgram::WordPad, {"C:\\Docs\\", " a b.txt"}),
              (std::vector<std::string>{"C:\\Tools\\wordpad.exe", "C:\\Docs\\a b.txt"}));
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
}

}  // namespace
}  // namespace filemanager::test
