#include "frmAbout.h"
#include "LibraryVersion.h"
#include "ScriptedDialogs.h"

#include "Environment.h"
#include "Forms.h"
#include "Registry.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using ftpclient::frmAbout;
using platform::ui::Forms;

namespace {

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VELLUMO_ROOT", root.path().toUtf8().constData(), 1);
        platform::prepareEnvironment();
        ftpclient::setLibraryVersion({"MVKestrin", 1, 0, 0, "FTP file manager", "Copyright", "Vellumo", "Vellumo",
                                      "Use at your own risk."});
    }
    QTemporaryDir root;
};

}  // namespace

TEST_F(AboutTest, ShowsTheLibrarysVersionTexts) {
    frmAbout& about = Forms::get<frmAbout>();
    EXPECT_EQ(about.caption(), "About MVKestrin");
    EXPECT_EQ(about.lblVersion->text(), "version 1.0.0");
    EXPECT_EQ(about.lblTitle->text(), "MVKestrin");
    EXPECT_EQ(about.lblDescription->text(), "FTP file manager");
    EXPECT_EQ(about.lblCopy->text(), "Copyright");
    EXPECT_EQ(about.lblDisclaimer->text(), "Use at your own risk.");
    EXPECT_EQ(about.Label2->text(), "by:");
    EXPECT_EQ(about.cmdSysInfo->text(), "&System Info...");
    EXPECT_EQ(about.findChildren<QWidget*>("Line1").size(), 2);

    QTimer::singleShot(50, [&] { about.cmdOK->click(); });  // OK unloads the box
    about.showModal();
    EXPECT_FALSE(Forms::isLoaded<frmAbout>());
}

TEST_F(AboutTest, SystemInfoFindsNoProgramAndSaysSo) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    // No MSINFO path; the shared tools folder holds no MSINFO32.EXE.
    platform::registry::setValue("HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", "C:\\Windows");
    frmAbout& about = Forms::get<frmAbout>();
    about.cmdSysInfo->click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "System Information Is Unavailable At This Time");
    EXPECT_EQ(dialogs->last().style, platform::vbOKOnly);
    EXPECT_EQ(dialogs->last().title, "MVKestrin");

    std::string value = "x";
    EXPECT_FALSE(frmAbout::GetKeyValue("HKLM", "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(frmAbout::GetKeyValue("HKLM", "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", value));
    EXPECT_EQ(value, "C:\\Windows");
    about.unload();
}
