#include "frmServer.h"
#include "frmServerUp.h"
#include "test/PaneFixture.h"

#include "ModuleState.h"

#include "Forms.h"
#include "ListView.h"
#include "ScriptedDialogs.h"
#include "Toolbar.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace filemanager::test {
namespace {

using platform::ui::Forms;
using vellumo::test::ScopedScriptedDialogs;

class LocalPaneTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        writeFile(localDocs / "report.doc", std::string(700000, 'r'));
        writeFile(localDocs / "notes.txt", "local notes");
        writeFile(localDocs / "page.htm", "<html></html>");
        fs::create_directories(localDocs / "drafts");
        writeFile(remote / "old.pdf", std::string(1500000, 'o'));
        startServer();
        prepareState();
    }
    static int row(frmServerUp& pane, const QString& name) {
        for (int i = 1; i <= pane.lvServer->itemCount(); ++i)
            if (pane.lvServer->text(i) == name) return i;
        return 0;
    }
};

TEST_F(LocalPaneTest, ListsTheLocalFolderAndTheServersSize) {
    ScopedScriptedDialogs dialogs;
    frmServerUp& pane = Forms::get<frmServerUp>();
    EXPECT_TRUE(pane.RefreshList("C:\\Docs\\"));
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(pane.lvServer->itemCount(), 3);  // not the folder drafts
    const int report = row(pane, "report.doc");
    ASSERT_GT(report, 0);
    EXPECT_EQ(pane.lvServer->subItem(report, 1), QString(8, ' ') + "700,000");
    EXPECT_EQ(pane.lvServer->subItem(report, 3), "doc");
    EXPECT_FALSE(pane.lvServer->checked(report));
    EXPECT_EQ(pane.localFolder, "C:\\Docs\\");
    EXPECT_EQ(pane.lblLocal->text(), "C:\\Docs\\");
    // The remote pane's listing gives this pane the server folder's size.
    EXPECT_EQ(pane.lblvsize->text(), "1.5 meg");
    for (int button : {FilePane::kCopy, FilePane::kRename, FilePane::kDelete, FilePane::kCheckAll})
        EXPECT_TRUE(pane.buttonEnabled(button));

    // "*" after the folder lists the same; the activation drops it from the label.
    EXPECT_TRUE(pane.RefreshList("C:\\Docs\\*"));
    EXPECT_EQ(pane.lvServer->itemCount(), 3);
    pane.activatePane();
    EXPECT_EQ(pane.lblLocal->text(), "C:\\Docs\\");
}

TEST_F(LocalPaneTest, OneNamedFileIsListedCheckedWithItsPlainSize) {
    frmServerUp& pane = Forms::get<frmServerUp>();
    EXPECT_TRUE(pane.RefreshList("C:\\Docs\\report.doc"));
    ASSERT_EQ(pane.lvServer->itemCount(), 1);
    EXPECT_EQ(pane.lvServer->subItem(1, 1), "700000");
    EXPECT_TRUE(pane.lvServer->checked(1));
    EXPECT_EQ(pane.lblcnt->text(), "1 files");
    EXPECT_EQ(pane.lblsize->text(), "0.7 meg");

    ScopedScriptedDialogs dialogs;
    EXPECT_FALSE(pane.RefreshList("C:\\Docs\\*.txt"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Invalid filename or directory.\r\nUse format 'C:\\' for drive and directory.");
}

TEST_F(LocalPaneTest, TheCapacityColourWarnsAndCopyUpRefuses) {
    frmServerUp& pane = Forms::get<frmServerUp>();
    moduleState().uploadCapacityMB = 2;
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\report.doc"));
    EXPECT_EQ(pane.sizeColour(), frmServerUp::kOverCapacityColour);  // 1.5 + 0.7 > 2
    ScopedScriptedDialogs dialogs;
    pane.copyUp();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "You cannot upload this much data.\r\nYour limit is 2 meg.");
    EXPECT_FALSE(fs::exists(remote / "report.doc"));
    moduleState().uploadCapacityMB = 3;
    pane.computeSize();
    EXPECT_EQ(pane.sizeColour(), frmServerUp::kNormalSizeColour);
}

TEST_F(LocalPaneTest, CopyUpUploadsTheCheckedFilesAndRefreshesTheArchiveIndex) {
    frmServerUp& pane = Forms::get<frmServerUp>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    pane.lvServer->setChecked(row(pane, "report.doc"), true);
    pane.lvServer->setChecked(row(pane, "notes.txt"), true);
    ScopedScriptedDialogs dialogs;
    pane.copyUp();
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Copy Operation is Complete!");
    EXPECT_EQ(readFile(remote / "report.doc"), std::string(700000, 'r'));
    EXPECT_EQ(readFile(remote / "notes.txt"), "local notes");
    EXPECT_FALSE(fs::exists(remote / "page.htm"));
    EXPECT_NE(readFile(site / "VL" / "MATH" / "grade9" / "index.htm"), "old page");
    EXPECT_FALSE(pane.lvServer->checked(row(pane, "report.doc")));
    EXPECT_FALSE(moduleState().paneBusy);
    EXPECT_TRUE(pane.lbout->text().isEmpty() || pane.lbout->text() == FilePane::kArchiveWait);
    for (int button = FilePane::kCopy; button <= FilePane::kAbout; ++button) EXPECT_TRUE(pane.buttonEnabled(button));
}

TEST_F(LocalPaneTest, AnUploadThatKeepsFailingIsReportedAndTheRunGoesOn) {
    server.reset();
    testsupport::FaultPlan faults;
    faults.refusePath = "notes";
    startServer(faults);
    prepareState();
    frmServerUp& pane = Forms::get<frmServerUp>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    pane.checkAll();
    ScopedScriptedDialogs dialogs;
    pane.copyUp();
    const std::vector<std::string> prompts = dialogs->prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_NE(std::find(prompts.begin(), prompts.end(),
                        "File 'notes.txt', cannot copy to the server at this time!\r\nPlease try again later."),
              prompts.end());
    EXPECT_EQ(prompts.back(), "Copy Operation is Complete!\r\nThese files could not be copied: notes.txt");
    EXPECT_FALSE(fs::exists(remote / "notes.txt"));
    EXPECT_EQ(readFile(remote / "report.doc"), std::string(700000, 'r'));
    EXPECT_TRUE(pane.lvServer->checked(row(pane, "notes.txt")));
    EXPECT_FALSE(pane.lvServer->checked(row(pane, "report.doc")));
    // Nothing half-sent is left beside the files.
    for (const fs::directory_entry& entry : fs::directory_iterator(remote))
        EXPECT_TRUE(entry.path().filename() == "old.pdf" || entry.path().filename() == "report.doc" ||
                    entry.path().filename() == "page.htm" || entry.path().filename() == "pictures")
            << entry.path().filename();
}

TEST_F(LocalPaneTest, WhenTheLastFileFailsTheIndexStillListsTheFilesThatArrived) {
    server.reset();
    testsupport::FaultPlan faults;
    faults.refusePath = "report";
    startServer(faults);
    prepareState();
    frmServerUp& pane = Forms::get<frmServerUp>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    // By name, ascending: report.doc is the last row.
    emit pane.lvServer->header()->sectionClicked(0);
    emit pane.lvServer->header()->sectionClicked(0);
    ASSERT_EQ(pane.lvServer->text(3), "report.doc");
    pane.lvServer->setChecked(row(pane, "notes.txt"), true);
    pane.lvServer->setChecked(row(pane, "report.doc"), true);
    ScopedScriptedDialogs dialogs;
    pane.copyUp();
    const std::vector<std::string> prompts = dialogs->prompts();
    ASSERT_EQ(prompts.size(), 2u) << dialogs->last().prompt;
    EXPECT_EQ(prompts[0], "File 'report.doc', cannot copy to the server at this time!\r\nPlease try again later.");
    EXPECT_EQ(prompts[1], "Copy Operation is Complete!\r\nThese files could not be copied: report.doc");
    EXPECT_EQ(readFile(remote / "notes.txt"), "local notes");
    EXPECT_FALSE(fs::exists(remote / "report.doc"));
    const std::string index = readFile(site / "VL" / "MATH" / "grade9" / "index.htm");
    EXPECT_NE(index.find("notes.txt"), std::string::npos);
    EXPECT_NE(index.find("old.pdf"), std::string::npos);
    EXPECT_EQ(index.find("report.doc"), std::string::npos);
}

TEST_F(LocalPaneTest, ViewLocalOpensTheLocalPaneOnTopWithoutCopyAndExitReturns) {
    writeFile(remote / "notes.txt", "remote notes");
    frmServer& remotePane = Forms::get<frmServer>();
    ASSERT_TRUE(remotePane.RefreshList("C:\\Docs\\"));
    for (int i = 1; i <= remotePane.lvServer->itemCount(); ++i)
        if (remotePane.lvServer->text(i) == "notes.txt") remotePane.lvServer->setSelectedIndex(i);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        frmServerUp& local = Forms::get<frmServerUp>();
        seen = local.isVisible();
        EXPECT_FALSE(local.buttonEnabled(FilePane::kCopy));
        EXPECT_FALSE(local.buttonEnabled(FilePane::kView));
        EXPECT_TRUE(local.buttonEnabled(FilePane::kDelete));
        EXPECT_EQ(local.lvServer->text(local.lvServer->selectedIndex()), "notes.txt");
        local.buttonClick(FilePane::kExit);
    });
    remotePane.viewLocal();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Forms::isLoaded<frmServer>());
    EXPECT_FALSE(Forms::isLoaded<frmServerUp>());
}

TEST_F(LocalPaneTest, DeleteRemovesTheCheckedLocalFiles) {
    frmServerUp& pane = Forms::get<frmServerUp>();
    ASSERT_TRUE(pane.RefreshList("C:\\Docs\\"));
    pane.lvServer->setChecked(row(pane, "notes.txt"), true);
    ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbNo);
    pane.deleteChecked();
    EXPECT_TRUE(fs::exists(localDocs / "notes.txt"));
    dialogs->answer(platform::vbYes);
    pane.deleteChecked();
    EXPECT_EQ(dialogs->last().prompt, "Delete Operation is Complete!");
    EXPECT_FALSE(fs::exists(localDocs / "notes.txt"));
    EXPECT_TRUE(fs::exists(localDocs / "report.doc"));
    EXPECT_EQ(pane.lvServer->itemCount(), 2);
}

}  // namespace
}  // namespace filemanager::test
