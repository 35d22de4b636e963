#include "frmVellumo.h"

#include "Forms.h"
#include "Screen.h"
#include "ScriptedDialogs.h"
#include "test/WaitFor.h"

#include "ClassRegistry.h"
#include "Environment.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "Profile.h"
#include "Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <fstream>

using mainprog::frmVellumo;
using platform::ui::Forms;
using platform::ui::test::waitFor;

namespace {

const char* const kProgramFolder = "C:\\Program Files\\Vellumo\\";
const char* const kCallBackPrompt = "Ftp operation was cancelled by a user.\r\nThis application is about to shutdown.";

QWidget* topLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// A fresh environment root with the program folder, the App Paths entry and the two
// component libraries the main window needs registered.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VELLUMO_ROOT", root.path().toUtf8().constData(), 1);
        platform::prepareEnvironment();
        const std::string bin = VELLUMO_BIN_DIR;
        ASSERT_TRUE(platform::registerLibrary(bin + "/libMVVellumoFtp.so"));
        ASSERT_TRUE(platform::registerLibrary(bin + "/libCindral.so"));
        platform::registry::setValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe",
                                     "", std::string(kProgramFolder) + "Vellumo.exe");
        // A browser program the control finds, which cannot be started: the viewer's
        // pop-up start fails.
        const std::string browser = platform::hostPath(std::string(kProgramFolder) + "vbrowser");
        QDir().mkpath(QFileInfo(QString::fromStdString(browser)).absolutePath());
        std::ofstream(browser) << "not a program\n";
        savedEnd = frmVellumo::endProgram();
        frmVellumo::endProgram() = [this] { ++programEnds; };
    }

    void TearDown() override {
        frmVellumo::endProgram() = savedEnd;
        // Closing one window may delete others (the control's menu goes with the main window).
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
        for (const QPointer<QWidget>& w : windows)
            if (w && w->isVisible()) w->close();
        Forms::unload<frmVellumo>();
        QTest::qWait(50);
    }

    QTemporaryDir root;
    vellumo::test::ScopedScriptedDialogs dialogs;
    std::function<void()> savedEnd;
    int programEnds = 0;
};

TEST_F(MainWindowTest, HostsTheArchiveControlAndShowsItsFace) {
    frmVellumo& window = Forms::get<frmVellumo>();
    window.showModeless();
    ASSERT_NE(window.VellumoFtp1, nullptr);
    ASSERT_NE(window.VellumoFtp1Face, nullptr);
    EXPECT_EQ(window.VellumoFtp1Face->parentWidget(), &window);
    // The control's own size: its three 600-twip buttons are whole.
    EXPECT_EQ(window.VellumoFtp1Face->geometry(), QRect(16, 16, 240, 40));
    EXPECT_EQ(window.caption(), "Vellumo");
    EXPECT_EQ(window.size(), QSize(312, 163));
    for (const char* button : {"cmdCreate", "cmdGenPage", "cmdUpdate"})
        EXPECT_NE(window.VellumoFtp1Face->findChild<QPushButton*>(button), nullptr) << button;
    // The control starts with empty course and arch.
    EXPECT_EQ(window.VellumoFtp1->get("course").toString(), "");
    EXPECT_EQ(window.VellumoFtp1->get("arch").toString(), "");
    EXPECT_TRUE(dialogs->boxes().empty());  // the control found its browser program

    const QString shots = VELLUMO_SCREENSHOTS;
    QDir().mkpath(shots);
    QTest::qWait(300);
    EXPECT_TRUE(window.grab().save(shots + "/main-window.png"));

    // A normal close releases the control, which takes its face with it.
    QPointer<QWidget> face = window.VellumoFtp1Face.data();
    window.close();
    EXPECT_FALSE(Forms::isLoaded<frmVellumo>());
    QTest::qWait(50);
    EXPECT_TRUE(face.isNull() || face->parentWidget() == nullptr);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(MainWindowTest, CallBackReportsTheCancellationAndEndsTheProgram) {
    frmVellumo& window = Forms::get<frmVellumo>();
    platform::ui::setMousePointer(platform::ui::vbHourglass);
    window.automationObject()->call("CallBack");
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, kCallBackPrompt);
    EXPECT_EQ(dialogs->last().style, platform::vbExclamation);
    EXPECT_EQ(dialogs->last().title, "FTP Operation Terminated by User");
    EXPECT_EQ(platform::ui::mousePointer(), platform::ui::vbDefault);
    EXPECT_EQ(programEnds, 1);
}

// The viewer, opened by the control's Update button, fails to start the browser program
// and calls the host the window handed to the control.
TEST_F(MainWindowTest, TheViewersFailureEndsTheProgramThroughTheHost) {
    platform::WritePrivateProfileString("Vellumo", "numClasses", "1", "Vellumo.ini");
    platform::WritePrivateProfileString("Vellumo", "course0", "SCIENCE", "Vellumo.ini");
    platform::WritePrivateProfileString("Vellumo", "burl0", "http://127.0.0.1:9/web", "Vellumo.ini");
    platform::WritePrivateProfileString("Vellumo", "popup", "1", "Vellumo.ini");
    platform::WritePrivateProfileString("SCIENCE", "numDirs", "1", "Vellumo.ini");
    platform::WritePrivateProfileString("SCIENCE", "dir0", "grade_9", "Vellumo.ini");
    frmVellumo& window = Forms::get<frmVellumo>();
    window.showModeless();

    bool picked = false;
    QTimer::singleShot(200, [&] {
        QWidget* viewer = topLevel("frmViewer");
        ASSERT_NE(viewer, nullptr);
        auto* archives = viewer->findChild<QComboBox*>("cbArchive");
        ASSERT_NE(archives, nullptr);
        ASSERT_EQ(archives->currentText(), "grade_9");
        emit archives->activated(0);  // the teacher picks the archive
        picked = true;
        viewer->close();  // the real program has ended by now
    });
    QTest::mouseClick(window.VellumoFtp1Face->findChild<QPushButton*>("cmdUpdate"), Qt::LeftButton);
    ASSERT_TRUE(picked);
    EXPECT_EQ(programEnds, 1);
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, kCallBackPrompt);
}

// The real end: the process leaves at once, inside the call.
TEST(MainWindowDeathTest, CallBackEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::setDialogService(nullptr);  // boxes go to standard error
            frmVellumo window;
            window.CallBack();
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(0), "Ftp operation was cancelled by a user\\.");
}

}  // namespace
