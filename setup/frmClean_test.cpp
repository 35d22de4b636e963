#include "frmClean.h"
#include "SetupTestFiles.h"

#include "Environment.h"
#include "Forms.h"
#include "ListView.h"
#include "Registry.h"
#include "ShellFolders.h"
#include "TestEnvironment.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace setup;
using namespace setuptest;
using platform::ui::Forms;
namespace registry = platform::registry;

const std::string kAppPaths = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kUninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class frmCleanTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        platform::prepareEnvironment();
    }
    void TearDown() override {
        Forms::unload<frmClean>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EnvironmentTest::TearDown();
    }
    void installProducts() {
        registry::setValue(kAppPaths + "Vellumo.exe", "", "C:\\Program Files\\Vellumo\\Vellumo.exe");
        registry::setValue(kUninstall + "ST6UNST #1", "AppToUninstall", "Vellumo.exe");
        registry::setValue(kUninstall + "ST6UNST #1", "DisplayName", "Mardelvo Vellumo");
        registry::setValue(kAppPaths + "VLVideoHELP.htm", "", "C:\\Videos\\VLVideoHelp.htm");
        registry::setValue(kUninstall + "ST6UNST #2", "AppToUninstall", "VLVideoHelp.htm");
        registry::setValue(kUninstall + "ST6UNST #2", "DisplayName", "Mardelvo Video Help");
        makeFile("C:\\Program Files\\Vellumo\\Vellumo.exe");
        makeFile("C:\\Windows\\Vellumo.ini");
        makeFile(platform::specialFolder("Programs") + "\\Mardelvo Video Help\\Mardelvo Video Help.lnk");
    }
};

TEST_F(frmCleanTest, NoProductKeepsTheWizardOnTheList) {
    frmClean& window = Forms::get<frmClean>();
    EXPECT_EQ(window.caption(), "Mardelvo Clean Tool");
    EXPECT_EQ(window.Label2->text(), "    Click 'Next' to begin");
    EXPECT_TRUE(window.Check1->isChecked());
    EXPECT_EQ(window.Check1->text(), "Clean Registry Values && Main Programs");
    EXPECT_FALSE(window.cmdBack->isEnabled());
    EXPECT_EQ(window.lv->itemCount(), 0);
    window.cmdOK->click();
    EXPECT_EQ(window.step(), 0);
    EXPECT_EQ(window.Label2->text(), "    Check Product(s) to Remove");
    window.cmdOK->click();
    EXPECT_EQ(window.step(), 0);
    EXPECT_FALSE(window.cmdBack->isEnabled());
}

TEST_F(frmCleanTest, WizardRemovesTheTickedProductsInListOrder) {
    installProducts();
    frmClean& window = Forms::get<frmClean>();
    ASSERT_EQ(window.lv->itemCount(), 2);
    EXPECT_EQ(window.lv->text(1), "Mardelvo Video Help");
    EXPECT_EQ(window.lv->text(2), "Mardelvo Vellumo");
    window.cmdOK->click();
    window.lv->setChecked(1, true);
    window.lv->setChecked(2, true);
    window.cmdOK->click();
    EXPECT_EQ(window.step(), 1);
    EXPECT_TRUE(window.cmdBack->isEnabled());
    EXPECT_FALSE(window.Frame2->isHidden());
    EXPECT_EQ(platform::ui::twipsGeometry(window.Frame2), platform::ui::twipsGeometry(window.Frame1));

    window.cmdBack->click();
    EXPECT_EQ(window.step(), 0);
    EXPECT_FALSE(window.cmdBack->isEnabled());
    window.cmdOK->click();
    window.Check1->setChecked(false);
    window.cmdOK->click();  // nothing ticked: stays on the options
    EXPECT_EQ(window.step(), 1);

    window.Check1->setChecked(true);
    window.Check3->setChecked(true);
    std::vector<std::string> shown;
    auto paint = window.remover().hooks.showOut;
    window.remover().hooks.showOut = [&](const std::string& text) {
        shown.push_back(text);
        paint(text);
    };
    window.cmdOK->click();
    EXPECT_EQ(window.step(), 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"Mardelvo Video Help - Registry Entries",
                                               "Mardelvo Vellumo - Registry Entries", "You can now exit the program"}));
    EXPECT_EQ(window.Label3->text(), "Done");
    EXPECT_EQ(window.lblOut->text(), "You can now exit the program");
    EXPECT_EQ(window.Label2->text(), "");
    EXPECT_FALSE(window.cmdOK->isEnabled());
    EXPECT_FALSE(window.cmdBack->isEnabled());
    EXPECT_TRUE(window.cmdExit->isEnabled());
    EXPECT_FALSE(registry::keyExists(kAppPaths + "Vellumo.exe"));
    EXPECT_FALSE(registry::keyExists(kAppPaths + "VLVideoHELP.htm"));
    EXPECT_FALSE(registry::keyExists(kUninstall + "ST6UNST #1"));
    EXPECT_FALSE(exists(platform::specialFolder("Programs") + "\\Mardelvo Video Help"));
    EXPECT_FALSE(exists("C:\\Program Files\\Vellumo\\Vellumo.exe"));
    EXPECT_FALSE(exists("C:\\Windows\\Vellumo.ini"));

    window.cmdExit->click();
    EXPECT_FALSE(Forms::isLoaded<frmClean>());
}

}  // namespace
