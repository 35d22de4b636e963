#include "VellumoFtp.h"

#include "ModuleState.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"

#include "ClassRegistry.h"
#include "ControlFace.h"
#include "Forms.h"
#include "Profile.h"
#include "Registry.h"
#include "cFTP.h"
#include "frmAbout.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using archivectl::moduleState;
using archivectl::VellumoFtp;

namespace {
class ControlTest : public archivectl::test::ProgramFolderTest {};
}  // namespace

TEST_F(ControlTest, RegisteredLibraryGivesAControlWithItsInterface) {
    ASSERT_TRUE(platform::registerLibrary(MVVELLUMOFTP_LIBRARY));
    EXPECT_TRUE(platform::isRegisteredControl(archivectl::kVellumoFtpClassId));
    EXPECT_EQ(platform::classIdOfProgId("VellumoFtpO.VellumoFtp"), archivectl::kVellumoFtpClassId);

    platform::ObjectRef control = platform::createObject(archivectl::kVellumoFtpClassId);
    control->put("course", platform::Variant("MATH"));
    EXPECT_EQ(control->get("course").toString(), "MATH");
    EXPECT_EQ(control->get("arch").toString(), "");
    EXPECT_EQ(control->call("loadfunc").toInt(), 0);
    EXPECT_NE(control->queryInterface(platform::kIObjectSafety), nullptr);
    auto* face = static_cast<platform::ui::ControlFace*>(control->queryInterface(platform::ui::kControlFace));
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->face()->findChild<QPushButton*>("cmdCreate"), nullptr);
    EXPECT_NE(face->face()->findChild<QPushButton*>("cmdGenPage"), nullptr);
    EXPECT_NE(face->face()->findChild<QPushButton*>("cmdUpdate"), nullptr);
    EXPECT_EQ(face->face()->findChild<QLabel*>("Picture1")->toolTip(), "Function Menu");
}

TEST_F(ControlTest, StartUpFindsTheFoldersOnEveryStart) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    {
        VellumoFtp control;
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(moduleState().windowsFolder, "C:\\Windows\\");
        EXPECT_EQ(moduleState().programFolder, archivectl::test::kProgramFolder);
        EXPECT_EQ(moduleState().programDrive, "C");
        EXPECT_FALSE(moduleState().controlDisabled);
        // A stored instance keeps its properties and still has the drive.
        moduleState().programDrive.clear();
        control.ReadProperties({{"course", "MATH"}, {"arch", "homework"}});
        EXPECT_EQ(moduleState().courseName, "MATH");
        EXPECT_EQ(moduleState().archName, "homework");
        archivectl::PropertyBag bag;
        control.WriteProperties(bag);
        EXPECT_EQ(bag, (archivectl::PropertyBag{{"course", "MATH"}, {"arch", "homework"}}));
    }
    platform::registry::deleteValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe", "");
    VellumoFtp stored;
    stored.ReadProperties({});
    EXPECT_EQ(moduleState().programDrive, "C");  // the Windows drive
    EXPECT_FALSE(moduleState().programFolder.empty());
    EXPECT_EQ(moduleState().programFolder.back(), '\\');
}

TEST_F(ControlTest, PropertiesMirrorIntoTheModuleState) {
    VellumoFtp control;
    control.arch("homework");
    EXPECT_EQ(control.changedProperties(), std::vector<std::string>{"archive"});
    control.course("MATH");
    moduleState().courseName = "ART";  // as the site creation form changes it
    EXPECT_EQ(control.course(), "MATH");
    EXPECT_EQ(moduleState().courseName, "MATH");
}

TEST_F(ControlTest, WithoutABrowserTheControlStaysDisabled) {
    platform::WritePrivateProfileString("Mardelvo", std::nullopt, std::nullopt, "mv.ini");
    vellumo::test::ScopedScriptedDialogs dialogs;
    VellumoFtp control;
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "You require an entry in mv.ini listing the path of Internet Explorer.");
    EXPECT_EQ(dialogs->last().title, "Internet Explorer Path Unknown");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    control.cmdCreate_Click();
    control.cmdUpdate_Click();
    control.Picture1_MouseDown(Qt::LeftButton);
    EXPECT_FALSE(control.faceWidget()->mnuMenu->isVisible());
    EXPECT_TRUE(platform::ui::Forms::loaded().empty());
    EXPECT_EQ(dialogs->boxes().size(), 1u);
}

TEST_F(ControlTest, FunctionMenuSetsTheWizardsOperation) {
    VellumoFtp control;
    auto* face = control.faceWidget();
    QStringList captions;
    for (QAction* action : face->mnuMenu->actions())
        if (!action->isSeparator()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Copy Dow&n...", "&Move Down...", "Copy &Up...", "&Delete Dir...", "&About..."}));

    control.Picture1_MouseDown(Qt::RightButton);
    EXPECT_FALSE(face->mnuMenu->isVisible());
    moduleState().fullInit = true;
    control.Picture1_MouseDown(Qt::LeftButton);
    EXPECT_TRUE(face->mnuMenu->isVisible());
    EXPECT_FALSE(moduleState().fullInit);
    face->mnuMenu->hide();

    struct Entry {
        QAction* action;
        int operation;
        int move;
    };
    for (const Entry& e : {Entry{face->mnuCopy, 0, 0}, Entry{face->mnuMoveDown, 0, 1}, Entry{face->mnuCopyUp, 2, 0},
                           Entry{face->mnuDelDir, 1, 0}}) {
        moduleState().maintOperation = 9;
        moduleState().moveFlag = 9;
        QObject guard;  // the wizard, once built, comes up modally: close it
        QTimer::singleShot(100, &guard, [] { for (auto* f : platform::ui::Forms::loaded()) f->unload(); });
        e.action->trigger();
        EXPECT_EQ(moduleState().maintOperation, e.operation);
        EXPECT_EQ(moduleState().moveFlag, e.move);
    }

    QTimer::singleShot(50, [] { platform::ui::Forms::get<ftpclient::frmAbout>().cmdOK->click(); });
    face->mnuAbout->trigger();
    EXPECT_FALSE(platform::ui::Forms::isLoaded<ftpclient::frmAbout>());
}

TEST_F(ControlTest, TerminateWithoutAClientReleasesTheSharedObjects) {
    {
        VellumoFtp control;
        EXPECT_TRUE(moduleState().csObject);
    }
    EXPECT_FALSE(moduleState().csObject);
    EXPECT_FALSE(moduleState().ftpSession);
    EXPECT_FALSE(moduleState().cryptObject);
}
