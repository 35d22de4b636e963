// The Copy run the two panes share, through the local pane's Copy Up: what a lost connection
// and Exit in the middle of a file leave on the server and in the pane.
#include "frmServerUp.h"
#include "test/PaneFixture.h"

#include "ModuleState.h"

#include "Forms.h"
#include "ListView.h"
#include "MessageLoop.h"
#include "ScriptedDialogs.h"
#include "cFTP.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace filemanager::test {
namespace {

using platform::ui::Forms;
using vellumo::test::ScopedScriptedDialogs;

class TransferPaneTest : public PaneTest {
protected:
    // big.doc, then notes.txt, both checked, in a listed local pane.
    frmServerUp& openPane(const testsupport::FaultPlan& faults = {}) {
        writeFile(localDocs / "big.doc", std::string(3000000, 'b'));
        writeFile(localDocs / "notes.txt", "local notes");
        startServer(faults);
        prepareState();
        frmServerUp& pane = Forms::get<frmServerUp>();
        EXPECT_TRUE(pane.RefreshList("C:\\Docs\\"));
        // By name, ascending (the first click sorts descending).
        emit pane.lvServer->header()->sectionClicked(0);
        emit pane.lvServer->header()->sectionClicked(0);
        pane.checkAll();
        return pane;
    }
    std::vector<std::string> remoteFiles() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(remote))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TransferPaneTest, AfterTheConnectionDropsMidFileTheRunGoesOnInTheControlsFolder) {
    testsupport::FaultPlan faults;
    faults.dropAfterBytes = 100000;  // big.doc only
    frmServerUp& pane = openPane(faults);
    ASSERT_EQ(pane.lvServer->text(1), "big.doc");
    ScopedScriptedDialogs dialogs;
    pane.copyUp();
    const std::vector<std::string> prompts = dialogs->prompts();
    ASSERT_EQ(prompts.size(), 2u) << (prompts.empty() ? "" : prompts.front());
    EXPECT_EQ(prompts[0], "File 'big.doc', cannot copy to the server at this time!\r\nPlease try again later.");
    EXPECT_EQ(prompts[1], "Copy Operation is Complete!\r\nThese files could not be copied: big.doc");
    // Each drop was reconnected and the control's folder entered again before the next file.
    EXPECT_EQ(readFile(remote / "notes.txt"), "local notes");
    EXPECT_FALSE(fs::exists(remote / "big.doc"));
    // The archive index follows the file that arrived, in the archive's own folder.
    const std::string index = readFile(site / "VL" / "MATH" / "grade9" / "index.htm");
    EXPECT_NE(index.find("notes.txt"), std::string::npos) << index.substr(0, 80);
    EXPECT_FALSE(fs::exists(site / "MATH"));
    EXPECT_FALSE(moduleState().ftpSession->GetFTPDirectory().empty());
    EXPECT_TRUE(pane.lvServer->checked(1));
    EXPECT_FALSE(pane.lvServer->checked(2));
    EXPECT_FALSE(moduleState().paneBusy);
    for (int button = FilePane::kCopy; button <= FilePane::kAbout; ++button) EXPECT_TRUE(pane.buttonEnabled(button));
}

TEST_F(TransferPaneTest, ExitDuringAFileStopsTheRunAndKeepsWhatArrivedBefore) {
    writeFile(localDocs / "a.txt", "first");  // sent before big.doc
    QPointer<frmServerUp> pane(&openPane());
    ASSERT_EQ(pane->lvServer->text(1), "a.txt");
    ScopedScriptedDialogs dialogs;
    // The transfers give the message loop a turn after every block, as in the program; Exit
    // is pressed once big.doc is under way.
    platform::setMessageLoopTurn([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    bool pressed = false;
    QTimer exitPress;
    QObject::connect(&exitPress, &QTimer::timeout, [&] {
        if (pressed || !pane || pane->lbout->text().toStdString().find("big.doc") == std::string::npos) return;
        pressed = true;
        pane->buttonClick(FilePane::kExit);
    });
    exitPress.start(0);
    pane->copyUp();
    platform::setMessageLoopTurn(nullptr);
    exitPress.stop();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(pressed);
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->boxes().front().prompt, "File 'big.doc', upload was cancelled by the user.");
    EXPECT_EQ(dialogs->boxes().front().title, "Upload File");
    EXPECT_FALSE(pane);
    EXPECT_FALSE(moduleState().cancelFlag);
    EXPECT_FALSE(moduleState().paneBusy);
    // The file before the Exit arrived whole; nothing of the cancelled one stays.
    EXPECT_EQ(remoteFiles(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(readFile(remote / "a.txt"), "first");
}

}  // namespace
}  // namespace filemanager::test
