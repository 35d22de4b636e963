#include "frmServer.h"
#include "test/PaneFixture.h"

#include "FileTypes.h"
#include "ModuleState.h"

#include "FormTimer.h"
#include "Forms.h"
#include "ListView.h"
#include "MessageLoop.h"
#include "PathMapper.h"
#include "ScriptedDialogs.h"
#include "Toolbar.h"
#include "Twips.h"
#include "cFTP.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;

namespace filemanager::test {
namespace {

using platform::ui::Forms;
using vellumo::test::ScopedScriptedDialogs;

class RemotePaneTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        writeFile(remote / "notes.txt", "lesson notes");
        writeFile(remote / "exam.pdf", std::string(1234, 'e'));
        writeFile(remote / "photo.jpg", std::string(300, 'p'));
        startServer();
        prepareState();
    }

    // The pane as the Dn Del Rn button opens it: loaded and listed.
    frmServer& openPane(const std::string& path = "C:\\Docs\\") {
        frmServer& pane = Forms::get<frmServer>();
        EXPECT_TRUE(pane.RefreshList(path));
        return pane;
    }
    static int row(frmServer& pane, const QString& name) {
        for (int i = 1; i <= pane.lvServer->itemCount(); ++i)
            if (pane.lvServer->text(i) == name) return i;
        return 0;
    }
    static void check(frmServer& pane, const QString& name) { pane.lvServer->setChecked(row(pane, name), true); }
};

TEST_F(RemotePaneTest, ListsTheRemoteFolderWithSizesDatesAndTypes) {
    fs::last_write_time(remote / "exam.pdf", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    ScopedScriptedDialogs dialogs;
    frmServer& pane = openPane("C:\\Docs\\exam.pdf");
    EXPECT_TRUE(dialogs->boxes().empty());
    ASSERT_EQ(pane.lvServer->itemCount(), 3);  // the folder "pictures" is not listed
    const int exam = row(pane, "exam.pdf");
    ASSERT_GT(exam, 0);
    EXPECT_EQ(pane.lvServer->subItem(exam, 1), QString(10, ' ') + "1,234");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                    .match(pane.lvServer->subItem(exam, 2))
                    .hasMatch())
        << pane.lvServer->subItem(exam, 2).toStdString();
    EXPECT_EQ(pane.lvServer->subItem(exam, 3), "pdf");
    EXPECT_EQ(pane.lvServer->smallIcon(exam), FileIconIndex("pdf"));
    // The named file's row is selected; the local folder keeps its backslash.
    EXPECT_EQ(pane.lvServer->selectedIndex(), exam);
    EXPECT_EQ(pane.localFolder, "C:\\Docs\\");
    EXPECT_EQ(pane.lblRemote->text(), "//VL/MATH/grade9/September_2006");
    EXPECT_EQ(pane.lblvsize->text(), "0.0 meg");
    EXPECT_EQ(pane.lblcnt->text(), "0 files");
    for (int button = FilePane::kCopy; button <= FilePane::kAbout; ++button)
        EXPECT_TRUE(pane.buttonEnabled(button)) << button;

    QDir().mkpath(VELLUMO_SCREENSHOTS);
    pane.show();
    QApplication::processEvents();
    EXPECT_TRUE(pane.grab().save(QString(VELLUMO_SCREENSHOTS) + "/remote-pane.png"));
}

TEST_F(RemotePaneTest, AFolderWithOnlySubfoldersGivesAnEmptyListAndNoFileButtons) {
    for (const char* name : {"notes.txt", "exam.pdf", "photo.jpg"}) fs::remove(remote / name);
    frmServer& pane = openPane();
    EXPECT_EQ(pane.lvServer->itemCount(), 0);
    for (int button : {FilePane::kCopy, FilePane::kRename, FilePane::kDelete, FilePane::kCheckAll})
        EXPECT_FALSE(pane.buttonEnabled(button)) << button;
}

TEST_F(RemotePaneTest, TotalsCountTheCheckedRowsAndTheWholeFolder) {
    writeFile(remote / "notes.txt", std::string(1000000, 'a'));
    writeFile(remote / "exam.pdf", std::string(500000, 'b'));
    writeFile(remote / "photo.jpg", std::string(250000, 'c'));
    frmServer& pane = openPane();
    check(pane, "notes.txt");
    check(pane, "exam.pdf");
    EXPECT_DOUBLE_EQ(pane.computeSize(), 1500000);
    EXPECT_EQ(pane.lblcnt->text(), "2 files");
    EXPECT_EQ(pane.lblsize->text(), "1.5 meg");
    EXPECT_EQ(pane.lblvsize->text(), "1.75 meg");
}

TEST_F(RemotePaneTest, AFolderOtherThanTheControlsResetsTheLogin) {
    moduleState().remoteDir = "/VL/MATH/grade9/October_2006";
    ScopedScriptedDialogs dialogs;
    frmServer& pane = Forms::get<frmServer>();
    EXPECT_FALSE(pane.RefreshList("C:\\Docs\\"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Your login data has been reset.");
    EXPECT_EQ(dialogs->last().title, "Bad Directory Info");
    EXPECT_FALSE(moduleState().loggedIn);
    EXPECT_TRUE(moduleState().ftpPassword.empty());
    EXPECT_FALSE(Forms::isLoaded<frmServer>());
}

TEST_F(RemotePaneTest, CopyDownLandsTheCheckedFilesLocally) {
    frmServer& pane = openPane();
    check(pane, "notes.txt");
    check(pane, "exam.pdf");
    ScopedScriptedDialogs dialogs;
    pane.copyDown();
    ASSERT_EQ(dialogs->boxes().size(), 1u) << dialogs->last().prompt;
    EXPECT_EQ(dialogs->last().prompt, "Copy Operation is Complete!");
    EXPECT_EQ(readFile(localDocs / "notes.txt"), "lesson notes");
    EXPECT_EQ(readFile(localDocs / "exam.pdf"), std::string(1234, 'e'));
    EXPECT_FALSE(fs::exists(localDocs / "photo.jpg"));
    // The rows are unchecked, their icons back, the run's state cleared.
    for (int i = 1; i <= pane.lvServer->itemCount(); ++i) {
        EXPECT_FALSE(pane.lvServer->checked(i));
        EXPECT_EQ(pane.lvServer->smallIcon(i), FileIconIndex(FileExt(pane.lvServer->text(i).toStdString())));
    }
    EXPECT_FALSE(pane.Timer1->enabled());
    EXPECT_FALSE(moduleState().paneBusy);
    EXPECT_EQ(moduleState().updateArchive, 1);
    EXPECT_TRUE(pane.lbout->text().isEmpty());
    for (int button = FilePane::kCopy; button <= FilePane::kAbout; ++button) EXPECT_TRUE(pane.buttonEnabled(button));
}

// A secure server's names that would leave the local folder: shown, never written.
class HostileNamesPaneTest : public RemotePaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        writeFile(remote / "notes.txt", "lesson notes");
        writeFile(remote / "..\\x.txt", "planted");
        writeFile(remote / "line\nbreak.txt", "broken");
        startServer(testsupport::FaultPlan{.extraNames = {"a/b"}}, testsupport::TestServer::Kind::Sftp);
        prepareState();
    }
};

TEST_F(HostileNamesPaneTest, CopyDownWritesNothingOutsideTheFolderAndSaysWhatItPassedOver) {
    frmServer& pane = openPane();
    for (const char* shown : {"notes.txt", "..\\x.txt", "line\\break.txt", "a\\b"})
        EXPECT_NE(row(pane, shown), 0) << shown;
    for (int i = 1; i <= pane.lvServer->itemCount(); ++i) pane.lvServer->setChecked(i, true);
    ScopedScriptedDialogs dialogs;
    pane.copyDown();
    const auto prompts = dialogs->prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(dialogs->boxes()[0].title, "Download File");
    EXPECT_EQ(dialogs->boxes()[0].style, platform::vbExclamation);
    EXPECT_EQ(prompts[0].rfind("These files were not copied, because their names cannot be used for a file on the "
                               "local PC:", 0),
              0u)
        << prompts[0];
    for (const char* shown : {"\n..\\x.txt", "\nline\\break.txt", "\na\\b"})
        EXPECT_NE(prompts[0].find(shown), std::string::npos) << shown;
    EXPECT_EQ(prompts[1], "Copy Operation is Complete!");
    std::vector<std::string> landed;
    for (const auto& entry : fs::directory_iterator(localDocs)) landed.push_back(entry.path().filename().string());
    EXPECT_EQ(landed, std::vector<std::string>{"notes.txt"});
    EXPECT_FALSE(fs::exists(platform::hostPath("C:\\x.txt")));

    // Viewing such a file is refused the same way.
    ScopedScriptedDialogs viewing;
    pane.lvServer->setSelectedIndex(row(pane, "..\\x.txt"));
    ASSERT_EQ(pane.lvServer->text(pane.lvServer->selectedIndex()), "..\\x.txt");
    pane.viewSelectedFile();
    ASSERT_EQ(viewing->boxes().size(), 1u);
    EXPECT_EQ(viewing->last().prompt,
              "File '..\\x.txt' cannot be viewed, because its name cannot be used for a file on the local PC.");
}

TEST_F(RemotePaneTest, CopyDownWithNothingCheckedShowsNothing) {
    frmServer& pane = openPane();
    ScopedScriptedDialogs dialogs;
    pane.copyDown();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_TRUE(pane.lbout->text().isEmpty());
    EXPECT_TRUE(pane.buttonEnabled(FilePane::kCopy));
}

TEST_F(RemotePaneTest, AFailedDownloadKeepsTheLocalCopyWhole) {
    writeFile(remote / "big.doc", std::string(200000, 'n'));
    writeFile(localDocs / "big.doc", "the good copy");
    server.reset();
    testsupport::FaultPlan faults;
    faults.dropAfterBytes = 2000;
    startServer(faults);
    prepareState();
    frmServer& pane = openPane();
    check(pane, "big.doc");
    check(pane, "notes.txt");
    ScopedScriptedDialogs dialogs;
    pane.copyDown();
    const std::vector<std::string> prompts = dialogs->prompts();
    ASSERT_EQ(prompts.size(), 2u) << (prompts.empty() ? "" : prompts.front());
    EXPECT_EQ(prompts[0],
              "File, 'big.doc', cannot be downloaded to the local PC!\r\nPlease verify the drive and directory are correct.");
    EXPECT_EQ(prompts[1], "Copy Operation is Complete!");
    EXPECT_EQ(readFile(localDocs / "big.doc"), "the good copy");
    EXPECT_EQ(readFile(localDocs / "notes.txt"), "lesson notes");
    for (const fs::directory_entry& entry : fs::directory_iterator(localDocs))
        EXPECT_TRUE(entry.path().filename() == "big.doc" || entry.path().filename() == "notes.txt")
            << entry.path().filename();
    EXPECT_TRUE(pane.lvServer->checked(row(pane, "big.doc")));  // the failed row stays checked
}

TEST_F(RemotePaneTest, ExitDuringCopyDownStopsTheRunAndClosesThePane) {
    writeFile(remote / "big.doc", std::string(3000000, 'n'));
    writeFile(localDocs / "big.doc", "the good copy");
    QPointer<frmServer> pane(&openPane());
    check(*pane, "big.doc");
    check(*pane, "notes.txt");
    ScopedScriptedDialogs dialogs;
    // The transfers give the message loop a turn after every block, as in the program.
    platform::setMessageLoopTurn([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    // Exit is pressed while the first block has arrived.
    QTimer::singleShot(0, [pane] {
        if (pane) pane->buttonClick(FilePane::kExit);
    });
    pane->copyDown();
    platform::setMessageLoopTurn(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "File, 'big.doc', was cancelled by the user.");
    EXPECT_EQ(dialogs->last().title, "Download File");
    EXPECT_FALSE(pane);
    QApplication::processEvents();
    EXPECT_TRUE(moduleState().ftpSession->GetFTPDirectory().empty());  // the plain session is closed
    EXPECT_FALSE(moduleState().cancelFlag);
    EXPECT_FALSE(moduleState().paneBusy);
    EXPECT_TRUE(moduleState().remoteClosedByUser);
    EXPECT_TRUE(readFile(localDocs / "big.doc") == "the good copy");
    EXPECT_FALSE(fs::exists(localDocs / "notes.txt"));
    for (const fs::directory_entry& entry : fs::directory_iterator(localDocs))
        EXPECT_EQ(entry.path().filename(), "big.doc");
}

TEST_F(RemotePaneTest, ALocalPathThatCannotTakeTheFileEndsTheRun) {
    struct Case {
        const char* paneFolder;
        const char* message;
    } cases[] = {{"C:\\Gone\\", "Download Error."}, {"C:\\Docs\\", "Invalid Destination Path."}};
    fs::create_directories(localDocs / "exam.pdf");  // a folder where the file would land
    for (const Case& c : cases) {
        frmServer& pane = openPane(c.paneFolder);
        check(pane, "exam.pdf");
        ScopedScriptedDialogs dialogs;
        pane.copyDown();
        ASSERT_EQ(dialogs->boxes().size(), 1u) << c.paneFolder;
        EXPECT_EQ(dialogs->last().prompt, c.message);
        EXPECT_EQ(dialogs->last().title, "Error");
        // Only Exit is left.
        EXPECT_TRUE(pane.buttonEnabled(FilePane::kExit));
        EXPECT_FALSE(pane.buttonEnabled(FilePane::kCopy));
        EXPECT_FALSE(pane.Timer1->enabled());
        pane.exitPane();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RemotePaneTest, DeleteRemovesTheCheckedFilesAndRefreshesTheArchiveIndex) {
    frmServer& pane = openPane();
    check(pane, "notes.txt");
    check(pane, "photo.jpg");
    moduleState().updateArchive = 1;
    ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbYes);
    pane.deleteChecked();
    ASSERT_GE(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->boxes().front().prompt, "Are you sure you want to delete the checked files?");
    EXPECT_EQ(dialogs->boxes().front().style, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    EXPECT_EQ(dialogs->last().prompt, "Delete Operation is Complete!");
    EXPECT_FALSE(fs::exists(remote / "notes.txt"));
    EXPECT_FALSE(fs::exists(remote / "photo.jpg"));
    EXPECT_TRUE(fs::exists(remote / "exam.pdf"));
    EXPECT_EQ(pane.lvServer->itemCount(), 1);  // listed again
    EXPECT_NE(readFile(site / "VL" / "MATH" / "grade9" / "index.htm"), "old page");
    EXPECT_TRUE(pane.lbout->text().startsWith("/VL/MATH/grade9/September_2006/")) << pane.lbout->text().toStdString();
    for (int button = FilePane::kCopy; button <= FilePane::kAbout; ++button) EXPECT_TRUE(pane.buttonEnabled(button));
}

TEST_F(RemotePaneTest, DeleteAnsweredNoChangesNothing) {
    frmServer& pane = openPane();
    check(pane, "notes.txt");
    moduleState().updateArchive = 0;
    ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbNo);
    pane.deleteChecked();
    EXPECT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_TRUE(fs::exists(remote / "notes.txt"));
    EXPECT_EQ(pane.lvServer->itemCount(), 3);
}

TEST_F(RemotePaneTest, AFileThatCannotBeDeletedIsReportedAndTheRestGoes) {
    server.reset();
    testsupport::FaultPlan faults;
    faults.refusePath = "photo.jpg";
    startServer(faults);
    prepareState();
    moduleState().updateArchive = 1;  // as the Dn Del Rn button leaves it
    frmServer& pane = openPane();
    // By name, ascending (the first click sorts descending): photo.jpg is the last row.
    emit pane.lvServer->header()->sectionClicked(0);
    emit pane.lvServer->header()->sectionClicked(0);
    ASSERT_EQ(pane.lvServer->text(3), "photo.jpg");
    check(pane, "notes.txt");
    check(pane, "photo.jpg");
    ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbYes);
    pane.deleteChecked();
    // The last file failed, but one went: the list and the archive index follow the server,
    // and the completion message names the file that stayed.
    const std::vector<std::string> prompts = dialogs->prompts();
    ASSERT_EQ(prompts.size(), 3u) << dialogs->last().prompt;
    EXPECT_EQ(prompts[1], "File 'photo.jpg', could not be deleted.  Please try again later.");
    EXPECT_EQ(prompts[2], "Delete Operation is Complete!\r\nThese files could not be deleted: photo.jpg");
    EXPECT_FALSE(fs::exists(remote / "notes.txt"));
    EXPECT_TRUE(fs::exists(remote / "photo.jpg"));
    const std::string index = readFile(site / "VL" / "MATH" / "grade9" / "index.htm");
    EXPECT_EQ(index.find("notes.txt"), std::string::npos);
    EXPECT_NE(index.find("photo.jpg"), std::string::npos);
    EXPECT_NE(index.find("exam.pdf"), std::string::npos);
    EXPECT_EQ(pane.lvServer->itemCount(), 2);
    EXPECT_EQ(row(pane, "notes.txt"), 0);
    EXPECT_TRUE(pane.buttonEnabled(FilePane::kCopy));
}

TEST_F(RemotePaneTest, AltKeysFollowTheirButtons) {
    frmServer& pane = openPane();
    ScopedScriptedDialogs dialogs;
    pane.setButtonEnabled(FilePane::kCopy, false);
    pane.setButtonEnabled(FilePane::kDelete, false);
    check(pane, "notes.txt");
    QTest::keyClick(pane.lvServer, Qt::Key_D, Qt::AltModifier);  // Copy Down is off
    QTest::keyClick(pane.lvServer, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_FALSE(fs::exists(localDocs / "notes.txt"));
    dialogs->answer(platform::vbNo);
    QTest::keyClick(pane.lvServer, Qt::Key_L, Qt::AltModifier);  // Delete runs from its key anyway
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Are you sure you want to delete the checked files?");
    pane.setButtonEnabled(FilePane::kCopy, true);
    QTest::keyClick(pane.lvServer, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(readFile(localDocs / "notes.txt"), "lesson notes");
}

TEST_F(RemotePaneTest, CheckAllAndTheChecksOfSelectedRows) {
    frmServer& pane = openPane();
    pane.checkAll();
    EXPECT_EQ(pane.Toolbar1->caption(FilePane::kCheckAll), "UnCheck &All");
    EXPECT_EQ(pane.lblcnt->text(), "3 files");
    pane.checkAll();
    EXPECT_EQ(pane.Toolbar1->caption(FilePane::kCheckAll), "Check &All");
    EXPECT_EQ(pane.lblcnt->text(), "0 files");
    // A click on the box of a selected row sets every selected row; an unselected row alone.
    pane.lvServer->topLevelItem(0)->setSelected(true);
    pane.lvServer->topLevelItem(1)->setSelected(true);
    pane.lvServer->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(pane.lvServer->checked(1));
    EXPECT_TRUE(pane.lvServer->checked(2));
    EXPECT_FALSE(pane.lvServer->checked(3));
    pane.lvServer->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(pane.lvServer->checked(3));
    EXPECT_EQ(pane.lblcnt->text(), "3 files");
    pane.lvServer->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(pane.lvServer->checked(1));
    EXPECT_EQ(pane.lblcnt->text(), "2 files");
}

TEST_F(RemotePaneTest, TheSizeColumnSortsAsNumbers) {
    writeFile(remote / "nine.txt", std::string(9, 'n'));
    frmServer& pane = openPane();
    pane.lvServer->headerItem();
    emit pane.lvServer->header()->sectionClicked(1);  // descending first
    EXPECT_EQ(pane.lvServer->text(1), "exam.pdf");
    emit pane.lvServer->header()->sectionClicked(1);
    EXPECT_EQ(pane.lvServer->text(1), "nine.txt");
}

TEST_F(RemotePaneTest, TheMarkerCyclesBetween6000And7000) {
    frmServer& pane = openPane();
    platform::ui::setLeftTwips(pane.ImgUpload, FilePane::kMarkerStart);
    for (int tick = 1; tick <= 10; ++tick) pane.markerTick();
    EXPECT_EQ(platform::ui::leftTwips(pane.ImgUpload), 7000);
    pane.markerTick();
    EXPECT_EQ(platform::ui::leftTwips(pane.ImgUpload), 6000);
}

TEST_F(RemotePaneTest, APaneWithoutALocalFolderCannotCopy) {
    moduleState().paneFolder.clear();
    frmServer& pane = openPane("");
    EXPECT_FALSE(pane.buttonEnabled(FilePane::kCopy));
    EXPECT_FALSE(pane.buttonEnabled(FilePane::kRename));
    EXPECT_FALSE(pane.buttonEnabled(FilePane::kView));
    EXPECT_TRUE(pane.buttonEnabled(FilePane::kDelete));
}

}  // namespace
}  // namespace filemanager::test
