// The local file browser's pictures against a loopback server: upload with the capacity
// check, delete with the website's copy, rename on both sides, and the size of a remote tree.
#include "RemoteDirSize.h"
#include "UploadOneFile.h"
#include "frmDir.h"
#include "test/PaneFixture.h"

#include "ModuleState.h"
#include "SettingsReaders.h"

#include "FileList.h"
#include "Forms.h"
#include "PathMapper.h"
#include "ScriptedDialogs.h"
#include "cFTP.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace filemanager::test {
namespace {

using platform::ui::Forms;
using testsupport::TestServer;
using vellumo::test::ScopedScriptedDialogs;

const fs::path kIndex = fs::path("VL") / "MATH" / "grade9" / "index.htm";

class LocalBrowserActionsTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        writeFile(localDocs / "notes.txt", "local notes");
        writeFile(localDocs / "plan.doc", "the plan");
    }
    void connect(TestServer::Kind kind = TestServer::Kind::Ftp, const testsupport::FaultPlan& faults = {}) {
        startServer(faults, kind);
        prepareState();
        moduleState().lastLocalDir = "C:\\Docs\\";
        moduleState().rootPart = "VL";
    }
    frmDir& browserOn(const std::string& name) {
        frmDir& browser = Forms::get<frmDir>();
        const QList<QListWidgetItem*> found = browser.List2->findItems(" " + QString::fromStdString(name), Qt::MatchExactly);
        if (!found.isEmpty()) browser.List2->setCurrentItem(found.front());
        return browser;
    }
    std::string index() const { return readFile(site / kIndex); }
};

TEST_F(LocalBrowserActionsTest, UploadLandsTheFileAndRebuildsTheIndex) {
    connect();
    ScopedScriptedDialogs dialogs;
    frmDir& browser = browserOn("notes.txt");
    browser.imgUp_Click();
    EXPECT_EQ(readFile(remote / "notes.txt"), "local notes");
    EXPECT_NE(index().find("notes.txt"), std::string::npos);
    ASSERT_EQ(dialogs->boxes().size(), 1u) << dialogs->last().prompt;
    EXPECT_EQ(dialogs->last().title, "Upload File");
    EXPECT_EQ(dialogs->last().prompt, "File: C:\\Docs\\notes.txt\r\nwas successfully uploaded\r\nto the website.");
    EXPECT_EQ(browser.cmdCancel->text(), "&Exit");
    EXPECT_TRUE(browser.imgUp->isEnabled());
}

TEST_F(LocalBrowserActionsTest, UploadOverTheCapacityIsRefusedAndSendsNothing) {
    writeFile(remote / "pictures" / "big.jpg", std::string(600000, 'b'));
    writeFile(localDocs / "slides.ppt", std::string(500000, 's'));
    connect();
    moduleState().uploadCapacityMB = 1;
    ScopedScriptedDialogs dialogs;
    browserOn("slides.ppt").imgUp_Click();
    EXPECT_FALSE(fs::exists(remote / "slides.ppt"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Capacity Exceeded");
    EXPECT_EQ(dialogs->last().prompt,
              "You have reached your assigned capacity of 1 MB of disk space.\r\n"
              "You should delete some files on the website or upload a smaller file.\r\n"
              "Assigned Capacity: 1 MB\r\nAttempted Capacity: 1 MB");
    EXPECT_EQ(dialogs->last().style, platform::vbInformation);

    // Without a selection nothing is asked of the server.
    dialogs->clear();
    frmDir& browser = Forms::get<frmDir>();
    browser.List2->setCurrentRow(-1);
    browser.imgUp_Click();
    EXPECT_EQ(dialogs->last().prompt, "Cannot upload file.\r\nNo file was selected.");
}

TEST_F(LocalBrowserActionsTest, AFailedTransferIsReportedAsAFailure) {
    connect(TestServer::Kind::Ftp, {.refuseCommand = "STOR"});
    ScopedScriptedDialogs dialogs;
    browserOn("notes.txt").imgUp_Click();
    EXPECT_FALSE(fs::exists(remote / "notes.txt"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Upload File Status");
    EXPECT_EQ(dialogs->last().prompt, "Upload of file 'C:\\Docs\\notes.txt' failed.");
    EXPECT_EQ(index(), "old page");
}

TEST_F(LocalBrowserActionsTest, RemoteDirSizeSumsTheTreeAndCountsAFolderItCannotEnterAsNothing) {
    writeFile(remote / "a.txt", std::string(100, 'a'));
    writeFile(remote / "b.txt", std::string(250, 'b'));
    writeFile(remote / "pictures" / "c.jpg", std::string(50, 'c'));
    writeFile(remote / "locked" / "d.jpg", std::string(7000, 'd'));
    connect(TestServer::Kind::Ftp, {.refusePath = "locked"});
    ScopedScriptedDialogs dialogs;
    EXPECT_EQ(RemoteDirSize("/VL/MATH/grade9/September_2006/pictures"), 50);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(RemoteDirSize("/VL/MATH/grade9/September_2006"), 400);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Get Currect Directory Size");
    EXPECT_EQ(dialogs->last().prompt, "Bad directory passed.\r\nYour login data has been reset.");
    EXPECT_TRUE(moduleState().loginWasReset);
    EXPECT_FALSE(moduleState().loggedIn);

    // The exact folder name counts: another case is a folder that cannot be entered.
    prepareState();
    dialogs->clear();
    EXPECT_EQ(RemoteDirSize("/VL/MATH/grade9/september_2006"), -1);
    EXPECT_EQ(dialogs->boxes().size(), 1u);
}

TEST_F(LocalBrowserActionsTest, LocalDeleteWithAndWithoutTheWebsiteCopy) {
    for (const TestServer::Kind kind : {TestServer::Kind::Ftp, TestServer::Kind::Sftp}) {
        SCOPED_TRACE(kind == TestServer::Kind::Ftp ? "ftp" : "sftp");
        writeFile(localDocs / "notes.txt", "local notes");
        writeFile(localDocs / "plan.doc", "the plan");
        writeFile(remote / "notes.txt", "remote notes");
        writeFile(remote / "plan.doc", "remote plan");
        writeFile(site / kIndex, "old page");
        connect(kind);
        ScopedScriptedDialogs dialogs;
        // Deleted on the PC and the website: the index lists only what stays there.
        dialogs->answer(platform::vbYes);
        dialogs->answer(platform::vbYes);
        browserOn("notes.txt").imgDel_Click();
        EXPECT_FALSE(fs::exists(localDocs / "notes.txt"));
        EXPECT_FALSE(fs::exists(remote / "notes.txt"));
        EXPECT_EQ(index().find("notes.txt"), std::string::npos);
        EXPECT_NE(index().find("plan.doc"), std::string::npos);
        const std::vector<std::string> expected = {
            "Are you sure you want to delete file,\r\n\"C:\\Docs\\notes.txt\"\r\nfrom your computer?",
            "File: notes.txt\r\nwas successfully deleted from your local computer.\r\n"
            "Do you want to delete this file from the website as well?",
            "File: notes.txt\r\nwas successfully deleted from the website."};
        EXPECT_EQ(dialogs->prompts(), expected);

        // Kept on the website.
        dialogs->clear();
        dialogs->answer(platform::vbYes);
        dialogs->answer(platform::vbNo);
        browserOn("plan.doc").imgDel_Click();
        EXPECT_FALSE(fs::exists(localDocs / "plan.doc"));
        EXPECT_EQ(readFile(remote / "plan.doc"), "remote plan");
        EXPECT_EQ(dialogs->boxes().size(), 2u);
        EXPECT_EQ(Forms::get<frmDir>().List2->count(), 0);
        Forms::unload<frmDir>();
        server.reset();
    }
}

TEST_F(LocalBrowserActionsTest, AFileThatCannotBeDeletedIsNotCalledDeleted) {
    writeFile(remote / "notes.txt", "remote notes");
    connect();
    chmod((localDocs / "notes.txt").c_str(), 0444);
    ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbYes);
    browserOn("notes.txt").imgDel_Click();
    EXPECT_TRUE(fs::exists(localDocs / "notes.txt"));
    EXPECT_TRUE(fs::exists(remote / "notes.txt"));
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->last().prompt, "File: notes.txt\r\ncould not be deleted from your local computer.");
}

TEST_F(LocalBrowserActionsTest, RenameOnThePcAndTheWebsiteKeepsBothAndTheIndexInStep) {
    for (const TestServer::Kind kind : {TestServer::Kind::Ftp, TestServer::Kind::Sftp}) {
        SCOPED_TRACE(kind == TestServer::Kind::Ftp ? "ftp" : "sftp");
        fs::remove(localDocs / "week one.txt");
        fs::remove(remote / "week one.txt");
        writeFile(localDocs / "notes.txt", "local notes");
        writeFile(remote / "notes.txt", "remote notes");
        connect(kind);
        ScopedScriptedDialogs dialogs;
        dialogs->answerInput("week one.txt");
        dialogs->answer(platform::vbYes);
        frmDir& browser = browserOn("notes.txt");
        browser.imgRen_Click();
        EXPECT_EQ(readFile(localDocs / "week one.txt"), "local notes");
        EXPECT_EQ(readFile(remote / "week one.txt"), "remote notes");
        EXPECT_FALSE(fs::exists(remote / "notes.txt"));
        EXPECT_NE(index().find("week one.txt"), std::string::npos);
        EXPECT_EQ(index().find("notes.txt"), std::string::npos);
        EXPECT_EQ(dialogs->last().prompt, "Filename on webserver\r\nhas been renamed.");
        EXPECT_EQ(browser.selectedEntry(), "week one.txt");
        EXPECT_EQ(browser.lblDate->text().toStdString(), "C:\\Docs\\");
        Forms::unload<frmDir>();
        server.reset();
    }
}

TEST_F(LocalBrowserActionsTest, RenameRefusalsLeaveBothSidesAsTheyWere) {
    writeFile(remote / "notes.txt", "remote notes");
    connect();
    struct Case {
        const char* answer;
        const char* title;
        const char* prompt;
    };
    moduleState().extFilterList = {"doc", "txt", ""};
    const Case cases[] = {
        {"a*b.txt", "Input Text Validation", "Bad Data.\r\nPlease check your data for valid characters."},
        {"..", "Input Text Validation", "Bad Data.\r\nPlease check your data for valid characters."},
        {"notes.pdf", "Rename", "File extension change is denied.\r\nPlease choose one of:\r\ndoc, txt. "},
        {"NOTES.TXT", "Same Name", "Please enter a unique name."},
        {"plan.doc", "Same Name", "File: plan.doc already exists on your local computer.\r\nPlease enter a unique name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScopedScriptedDialogs dialogs;
        dialogs->answerInput(std::string(c.answer));
        browserOn("notes.txt").imgRen_Click();
        ASSERT_EQ(dialogs->boxes().size(), 2u);
        EXPECT_EQ(dialogs->boxes()[0].title, "Rename a file");
        EXPECT_EQ(dialogs->boxes()[0].prompt, "'notes.txt'\r\nNew Filename:");
        EXPECT_EQ(dialogs->last().title, c.title);
        EXPECT_EQ(dialogs->last().prompt, c.prompt);
        EXPECT_EQ(readFile(localDocs / "notes.txt"), "local notes");
        EXPECT_EQ(readFile(localDocs / "plan.doc"), "the plan");
        EXPECT_EQ(readFile(remote / "notes.txt"), "remote notes");
    }
    // A read-only file is refused before the question.
    chmod((localDocs / "notes.txt").c_str(), 0444);
    ScopedScriptedDialogs dialogs;
    browserOn("notes.txt").imgRen_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Rename Aborted");
    EXPECT_EQ(dialogs->last().prompt, "File is marked as Read Only\r\nCancelling operation.");
}

TEST_F(LocalBrowserActionsTest, AWebsiteNameAlreadyTakenKeepsTheWebsiteCopyAndSaysSo) {
    writeFile(remote / "notes.txt", "remote notes");
    writeFile(remote / "old.txt", "another file");
    connect();
    ScopedScriptedDialogs dialogs;
    dialogs->answerInput("old.txt");
    dialogs->answer(platform::vbYes);
    browserOn("notes.txt").imgRen_Click();
    EXPECT_EQ(readFile(localDocs / "old.txt"), "local notes");
    EXPECT_EQ(readFile(remote / "notes.txt"), "remote notes");
    EXPECT_EQ(readFile(remote / "old.txt"), "another file");
    EXPECT_EQ(dialogs->last().prompt,
              "File: notes.txt has been renamed on your local computer only.\r\n"
              "The website already holds a file named old.txt.");
}

}  // namespace
}  // namespace filemanager::test
