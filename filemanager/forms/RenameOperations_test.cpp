// Rename in the two panes, driven through the toolbar and Alt+R against a loopback server.
#include "frmServer.h"
#include "frmServerUp.h"
#include "test/PaneFixture.h"

#include "ModuleState.h"

#include "Forms.h"
#include "ListView.h"
#include "ScriptedDialogs.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace filemanager::test {
namespace {

using platform::ui::Forms;
using testsupport::TestServer;
using vellumo::test::ScopedScriptedDialogs;

class PaneRenameTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        writeFile(localDocs / "notes.txt", "local notes");
        writeFile(remote / "notes.txt", "remote notes");
        writeFile(remote / "plan.doc", "remote plan");
    }
    void connect(TestServer::Kind kind = TestServer::Kind::Ftp) {
        startServer({}, kind);
        prepareState();
        moduleState().rootPart = "VL";
    }
    template <class Pane>
    static void select(Pane& pane, const QString& name) {
        for (int i = 1; i <= pane.lvServer->itemCount(); ++i)
            if (pane.lvServer->text(i) == name) pane.lvServer->setSelectedIndex(i);
    }
    std::string index() const { return readFile(site / "VL" / "MATH" / "grade9" / "index.htm"); }
};

TEST_F(PaneRenameTest, TheRemotePaneRenamesOnTheWebsiteThenTheLocalCopy) {
    connect();
    frmServer& pane = Forms::get<frmServer>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    select(pane, "notes.txt");
    ScopedScriptedDialogs dialogs;
    dialogs->answerInput("Week One.txt");
    dialogs->answer(platform::vbYes);
    pane.buttonClick(FilePane::kRename);
    EXPECT_EQ(readFile(remote / "Week One.txt"), "remote notes");
    EXPECT_EQ(readFile(localDocs / "Week One.txt"), "local notes");
    EXPECT_FALSE(fs::exists(localDocs / "notes.txt"));
    EXPECT_NE(index().find("Week One.txt"), std::string::npos);
    EXPECT_EQ(index().find("notes.txt"), std::string::npos);
    ASSERT_EQ(dialogs->boxes().size(), 3u);
    EXPECT_EQ(dialogs->boxes()[0].title, "Rename File");
    EXPECT_EQ(dialogs->boxes()[1].title, "Rename Local File");
    EXPECT_EQ(dialogs->last().prompt, "File: notes.txt has been renamed\r\non the local computer.");
    EXPECT_EQ(pane.lvServer->text(pane.lvServer->selectedIndex()), "Week One.txt");

    // A name the website already has is refused; both files stay.
    dialogs->clear();
    dialogs->answerInput("plan.doc");
    pane.altKey(Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->last().prompt, "File: plan.doc already exists on the website.\r\nPlease enter a unique name.");
    EXPECT_EQ(readFile(remote / "Week One.txt"), "remote notes");
    EXPECT_EQ(readFile(remote / "plan.doc"), "remote plan");
}

TEST_F(PaneRenameTest, TheRemotePaneLeavesAReadOnlyLocalCopyAlone) {
    connect();
    chmod((localDocs / "notes.txt").c_str(), 0444);
    frmServer& pane = Forms::get<frmServer>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    select(pane, "notes.txt");
    ScopedScriptedDialogs dialogs;
    dialogs->answerInput("a&b.txt");
    pane.buttonClick(FilePane::kRename);
    EXPECT_EQ(readFile(remote / "a&b.txt"), "remote notes");
    EXPECT_TRUE(fs::exists(localDocs / "notes.txt"));
    EXPECT_EQ(dialogs->last().title, "Rename on Website");
    EXPECT_EQ(dialogs->last().prompt, "File: notes.txt has been renamed\r\non the website.");
}

TEST_F(PaneRenameTest, TheLocalPaneRenamesOnThePcThenOnTheWebsite) {
    connect(TestServer::Kind::Sftp);
    frmServerUp& pane = Forms::get<frmServerUp>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    select(pane, "notes.txt");
    ScopedScriptedDialogs dialogs;
    // The local pane's narrower set refuses "&".
    dialogs->answerInput("a&b.txt");
    pane.altKey(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(dialogs->last().title, "Input Text Validation");
    EXPECT_TRUE(fs::exists(localDocs / "notes.txt"));

    dialogs->clear();
    dialogs->answerInput("week one.txt");
    dialogs->answer(platform::vbYes);
    pane.altKey(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(readFile(localDocs / "week one.txt"), "local notes");
    EXPECT_EQ(readFile(remote / "week one.txt"), "remote notes");
    EXPECT_FALSE(fs::exists(remote / "notes.txt"));
    EXPECT_NE(index().find("week one.txt"), std::string::npos);
    EXPECT_EQ(index().find("notes.txt"), std::string::npos);
    ASSERT_EQ(dialogs->boxes().size(), 3u);
    EXPECT_EQ(dialogs->boxes()[1].prompt,
              "The selected file on your local hard drive was renamed successfully.\r\n"
              "Do you want to rename this file on the website?");
    EXPECT_EQ(dialogs->last().title, "Rename on website");
    EXPECT_EQ(dialogs->last().prompt, "File: notes.txt\r\nhas been successfully renamed on the website.");
    EXPECT_EQ(pane.lvServer->text(pane.lvServer->selectedIndex()), "week one.txt");
}

}  // namespace
}  // namespace filemanager::test
