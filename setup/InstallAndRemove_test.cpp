// The product installed into a fresh environment root through its setup program, started,
// and removed again with the removal wizard as a user does: afterwards the root is as it
// was before the install, and a second install (now through the installer) works.
#include "Installer.h"
#include "frmClean.h"
#include "SetupTestFiles.h"

#include "ClassRegistry.h"
#include "Environment.h"
#include "FileSystemObject.h"
#include "Forms.h"
#include "IniDocument.h"
#include "ListView.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellFolders.h"
#include "ShellLink.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

using namespace setuptest;
namespace fs = std::filesystem;
namespace registry = platform::registry;

const std::string kAppPaths = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kUninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kInstallFolder = "C:\\Program Files\\Vellumo\\";
const std::string kSystemFolder = "C:\\Windows\\System32\\";
const char* const kLibraries[] = {"MVKestrin.ocx", "MVVellumoFtp.ocx", "Ostrale.dll", "Cindral.dll", "Dorvessa.dll"};

// Every file, folder and link under the root (the registry's own file and the lock files
// aside), with what a file holds; and every registry value.
struct RootState {
    std::map<std::string, std::string> entries;
    std::set<std::string> registryValues;
    bool operator==(const RootState&) const = default;
};

RootState stateOf(const std::string& root) {
    RootState state;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        if (relative == "registry.ini" || relative.rfind("locks", 0) == 0) continue;
        if (it->is_symlink())
            state.entries[relative] = "link " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            state.entries[relative] = "folder";
        else
            state.entries[relative] = testsupport::readFile(it->path());
    }
    const auto document = platform::IniDocument::parse(testsupport::readFile(registry::registryFilePath()));
    for (const auto& section : document.sectionNames())
        for (const auto& key : document.keyNames(section))
            state.registryValues.insert(section + " | " + key + "=" + document.value(section, key).value_or(""));
    return state;
}

// Entries of b that a lacks, for a readable failure.
std::vector<std::string> added(const RootState& a, const RootState& b) {
    std::vector<std::string> out;
    for (const auto& [path, what] : b.entries)
        if (!a.entries.count(path)) out.push_back(path);
    for (const auto& value : b.registryValues)
        if (!a.registryValues.count(value)) out.push_back(value);
    return out;
}

std::string runScript(const QString& script, const QStringList& arguments = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("/bin/bash", QStringList{QString(VELLUMO_SOURCE_DIR) + "/" + script} + arguments);
    if (!process.waitForFinished(180000)) return "did not finish";
    const std::string output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? "" : "failed: " + output;
}

class InstallAndRemoveTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        ::setenv("VELLUMO_BUILD", VELLUMO_BUILD_DIR, 1);
        // The emulated Windows before the product: its folders, and another product's
        // entries and files, which must stay as they are.
        platform::prepareEnvironment();
        platform::FileSystemObject::CreateFolder("C:\\Program Files");
        for (const auto& name : platform::specialFolderNames())
            platform::FileSystemObject::CreateFolder(platform::specialFolder(name));
        registry::setValue(kAppPaths + "Halvicon.exe", "", "C:\\Program Files\\Halvicon\\Halvicon.exe");
        registry::setValue(kUninstall + "ST6UNST #1", "AppToUninstall", "Halvicon.exe");
        registry::setValue(kUninstall + "ST6UNST #1", "DisplayName", "Mardelvo Halvicon");
        makeFile("C:\\Program Files\\Halvicon\\Halvicon.exe");
        makeFile(kSystemFolder + "Halvicon.ocx");
        makeFile(platform::specialFolder("Programs") + "\\Mardelvo Halvicon\\Mardelvo Halvicon.lnk");
        makeFile(platform::specialFolder("Desktop") + "\\Class Notes.lnk");
        makeFile("C:\\Windows\\mv.ini", "[Mardelvo]\r\n");
    }
    void TearDown() override {
        platform::ui::Forms::unload<setup::frmClean>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ::unsetenv("VELLUMO_BUILD");
        EnvironmentTest::TearDown();
    }

    void expectInstalled() {
        for (const char* name : {"Vellumo.exe", "instruct.htm", "ST6UNST.LOG", "vbrowser", "mvsftp", "Pastrum",
                                 "libplatform_core.so", "libplatform_ui.so", "archivem.css", "images"})
            EXPECT_TRUE(exists(kInstallFolder + name)) << name;
        EXPECT_EQ(::access(host(kInstallFolder + "Vellumo.exe").c_str(), X_OK), 0);
        // The component libraries live in the system folder only, under their own names.
        for (const char* name : kLibraries) EXPECT_TRUE(exists(kSystemFolder + name)) << name;
        EXPECT_TRUE(exists(kSystemFolder + "instruct.htm"));
        for (const char* name : {"libMVKestrin.so", "libCindral.so", "Vellumo", "setup.exe", "setup.lst"})
            EXPECT_FALSE(exists(kInstallFolder + name)) << name;
        EXPECT_FALSE(exists("C:\\Windows\\Temp\\Mardelvo Vellumo"));

        EXPECT_EQ(registry::getValue(kAppPaths + "Vellumo.exe"), kInstallFolder + "Vellumo.exe");
        EXPECT_EQ(registry::getValue(kAppPaths + "Vellumo.exe", "Path"), kInstallFolder);
        const std::string entry = kUninstall + "ST6UNST #2";  // #1 is the other product's
        EXPECT_EQ(registry::getValue(entry, "AppToUninstall"), "Vellumo.exe");
        EXPECT_EQ(registry::getValue(entry, "DisplayName"), "Mardelvo Vellumo");
        const std::string uninstall = registry::getValue(entry, "UninstallString").value_or("");
        const std::string tail = " -n \"" + kInstallFolder + "ST6UNST.LOG\"";
        EXPECT_TRUE(uninstall.size() > tail.size() && uninstall.substr(uninstall.size() - tail.size()) == tail)
            << uninstall;
        EXPECT_FALSE(registry::keyExists(kUninstall + "ST6UNST #3"));

        // Each library registered its classes at its installed place.
        std::map<std::string, int> classes;
        for (const auto& id : registry::subKeys("HKCR\\CLSID"))
            if (const auto server = registry::getValue("HKCR\\CLSID\\" + id + "\\InprocServer32")) ++classes[*server];
        for (const char* name : kLibraries) EXPECT_GE(classes[kSystemFolder + name], 1) << name;
        EXPECT_TRUE(platform::createObject("Cindral.CMVCrypt"));
        EXPECT_TRUE(platform::isRegisteredControl(platform::classIdOfProgId("MVKestrin.Kestra")));

        const std::string group = platform::specialFolder("Programs") + "\\Mardelvo Vellumo";
        EXPECT_EQ(platform::FileSystemObject::FileNames(group), std::vector<std::string>{"Mardelvo Vellumo.lnk"});
        const auto link = platform::ShellLink::load(group + "\\Mardelvo Vellumo.lnk");
        ASSERT_TRUE(link);
        EXPECT_EQ(link->TargetPath, kInstallFolder + "Vellumo.exe");
        EXPECT_EQ(link->WorkingDirectory, "C:\\Program Files\\Vellumo");
    }

    // Starts the installed program; it saves a picture of its window and closes.
    void startInstalledProgram() {
        const QString shot = QString(VELLUMO_SCREENSHOTS) + "/installed-program.png";
        QDir().mkpath(VELLUMO_SCREENSHOTS);
        QFile::remove(shot);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELLUMO_SCREENSHOT", shot);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Nothing of the build is on the program's way: its libraries come from where the
        // setup put them.
        environment.insert("LD_TRACE_LOADED_OBJECTS", "1");
        QProcess trace;
        trace.setProcessEnvironment(environment);
        trace.start(QString::fromStdString(host(kInstallFolder + "Vellumo.exe")), {});
        ASSERT_TRUE(trace.waitForFinished(30000));
        const std::string libraries = trace.readAllStandardOutput().toStdString();
        EXPECT_NE(libraries.find(host(kInstallFolder) + "libplatform_ui.so"), std::string::npos) << libraries;
        EXPECT_EQ(libraries.find(VELLUMO_BUILD_DIR), std::string::npos) << libraries;
        environment.remove("LD_TRACE_LOADED_OBJECTS");

        QProcess vellumo;
        vellumo.setProcessEnvironment(environment);
        vellumo.setProcessChannelMode(QProcess::MergedChannels);
        vellumo.start(QString::fromStdString(host(kInstallFolder + "Vellumo.exe")), {});
        ASSERT_TRUE(vellumo.waitForFinished(60000)) << "Vellumo did not close after its screenshot";
        const std::string output = vellumo.readAll().toStdString();
        EXPECT_EQ(vellumo.exitCode(), 0) << output;
        EXPECT_EQ(output.find("Internet Explorer Path Unknown"), std::string::npos) << output;
        EXPECT_FALSE(QImage(shot).isNull()) << output;
    }

    // The wizard with every option ticked, clicked through as a user does.
    void removeWithTheWizard() {
        vellumo::test::ScopedScriptedDialogs dialogs;
        dialogs->failOnUnexpected();
        setup::frmClean& window = platform::ui::Forms::get<setup::frmClean>();
        ASSERT_EQ(window.lv->itemCount(), 1);
        EXPECT_EQ(window.lv->text(1), "Mardelvo Vellumo");
        window.cmdOK->click();
        window.lv->setChecked(1, true);
        window.cmdOK->click();
        window.Check2->setChecked(true);
        window.Check3->setChecked(true);
        window.cmdOK->click();
        EXPECT_EQ(window.Label3->text(), "Done");
        window.cmdExit->click();
        EXPECT_TRUE(dialogs->boxes().empty());
    }
};

TEST_F(InstallAndRemoveTest, RemovalLeavesTheRootAsItWasAndASecondInstallWorks) {
    const RootState before = stateOf(root());

    ASSERT_EQ(runScript("scripts/prepare-environment.sh"), "");
    expectInstalled();
    startInstalledProgram();
    makeFile("C:\\Windows\\Vellumo.ini", "[Vellumo]\r\nnumClasses=1\r\n");  // the teacher's settings

    removeWithTheWizard();
    const RootState after = stateOf(root());
    EXPECT_EQ(added(before, after), std::vector<std::string>{});
    EXPECT_EQ(added(after, before), std::vector<std::string>{});
    EXPECT_TRUE(after == before);

    // Again, now through the installer: the package laid out in its temporary folder, the
    // setup run from there and the package cleaned up afterwards.
    const std::string package = "C:\\Windows\\Temp\\Mardelvo Vellumo";
    ASSERT_EQ(runScript("tools/productsetup/make-package.sh", {VELLUMO_BUILD_DIR, QString::fromStdString(host(package))}),
              "");
    setup::Installer installer;
    ASSERT_EQ(installer.start({"WINDIR=C:\\Windows", "TEMP=C:\\Windows\\Temp"}, 6, 1), setup::Flow::Continue);
    EXPECT_EQ(installer.productSetupPath, package + "\\setup.exe");
    EXPECT_EQ(installer.install(), setup::Flow::Close);
    expectInstalled();
    EXPECT_FALSE(exists("C:\\Windows\\MVtmp.ini"));

    // Installing over the installed product uses its uninstall entry again.
    ASSERT_EQ(runScript("scripts/prepare-environment.sh"), "");
    expectInstalled();
}

}  // namespace
