#include "Remover.h"
#include "RegistryReaders.h"
#include "SetupTestFiles.h"

#include "Environment.h"
#include "Registry.h"
#include "ShellFolders.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace {

using namespace setup;
using namespace setuptest;
namespace registry = platform::registry;

const std::string kAppPaths = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kUninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kProgram = "C:\\Program Files\\Vellumo\\";
const std::string kClsid = "HKCR\\CLSID\\{6C1A1F0E-0000-4000-8000-00000000C1D1}\\InprocServer32";

// An environment as the set-up script and the product's own setup leave it.
class RemoverTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        platform::prepareEnvironment();
        registry::setValue(kAppPaths + "Vellumo.exe", "", kProgram + "Vellumo.exe");
        registry::setValue(kAppPaths + "Vellumo.exe", "Path", kProgram);
        registry::setValue(kAppPaths + "Halvicon.exe", "", "C:\\Program Files\\Halvicon\\Halvicon.exe");
        registry::setValue(kUninstall + "ST6UNST #1", "AppToUninstall", "Halvicon.exe");
        registry::setValue(kUninstall + "ST6UNST #1", "DisplayName", "Mardelvo Halvicon");
        registry::setValue(kUninstall + "ST6UNST #2", "AppToUninstall", "vellumo.exe /s");
        registry::setValue(kUninstall + "ST6UNST #2", "UninstallString",
                           "C:\\Windows\\st6unst.exe -n \"C:\\Program Files\\Vellumo\\ST6UNST.LOG\"");
        registry::setValue(kUninstall + "ST6UNST #2", "DisplayName", "  Mardelvo Vellumo ");
        registry::setValue(kClsid, "", root() + "/drive_c/Program Files/Vellumo/libCindral.so");
        for (const char* name : {"Vellumo.exe", "Vellumo", "scan.doc", "instruct.htm", "license.txt", "eye.gif",
                                 "libCindral.so", "libMVVellumoFtp.so", "index.htm"})
            makeFile(kProgram + name);
        for (const char* name : {"MVKestrin.ocx", "objsafe.tlb", "scan.doc", "Cindral.dll", "Ostrale.dll",
                                 "Dorvessa.dll", "other.dll"})
            makeFile(std::string("C:\\Windows\\System32\\") + name);
        makeFile("C:\\Windows\\Vellumo.ini", "[Course]\r\n");
        makeFile("C:\\Windows\\mv.ini", "[x]\r\n");
        makeFile(group() + "\\Mardelvo Vellumo.lnk");
        makeFile(group() + "\\Class Notes.lnk");
        makeFile(desktop() + "\\Class Notes.lnk");
        makeFile(desktop() + "\\Other.lnk");
    }
    static std::string group() { return platform::specialFolder("Programs") + "\\Mardelvo Vellumo"; }
    static std::string desktop() { return platform::specialFolder("Desktop"); }
    // Detects and removes the Vellumo product with the given options.
    Remover removeVellumo(const RemovalOptions& options) {
        Remover remover;
        remover.DetectProducts();
        EXPECT_EQ(remover.products().size(), 1u);
        remover.run({0}, options);
        return remover;
    }
};

TEST_F(RemoverTest, DetectsTheInstalledProductAndItsUninstallEntry) {
    Remover remover;
    std::vector<std::string> shown;
    remover.hooks.showStatus = [&](const std::string& text) { shown.push_back(text); };
    remover.DetectProducts();
    ASSERT_EQ(remover.products().size(), 1u);  // Halvicon is not in this system's table
    const CRData& record = remover.products()[0];
    EXPECT_EQ(record.key, "Vellumo.exe");
    EXPECT_EQ(record.IDir, kProgram);
    EXPECT_EQ(record.Ukey, "ST6UNST #2");
    EXPECT_EQ(record.pname, "  Mardelvo Vellumo ");
    EXPECT_EQ(record.gname, "Mardelvo Vellumo");
}

TEST_F(RemoverTest, RegistryAndMainProgramsRemoveExactlyTheirItems) {
    removeVellumo({true, false, false});
    EXPECT_FALSE(registry::keyExists(kAppPaths + "Vellumo.exe"));
    EXPECT_FALSE(registry::keyExists(kUninstall + "ST6UNST #2"));
    EXPECT_TRUE(registry::keyExists(kUninstall + "ST6UNST #1"));
    EXPECT_TRUE(registry::keyExists(kAppPaths + "Halvicon.exe"));
    EXPECT_TRUE(registry::getValue(kClsid));
    // The program group and the class shortcuts it put on the desktop.
    EXPECT_FALSE(exists(group()));
    EXPECT_FALSE(exists(desktop() + "\\Class Notes.lnk"));
    EXPECT_TRUE(exists(desktop() + "\\Other.lnk"));
    for (const char* name : {"Vellumo.exe", "scan.doc", "instruct.htm", "license.txt", "eye.gif"})
        EXPECT_FALSE(exists(kProgram + name)) << name;
    for (const char* name : {"Vellumo", "libCindral.so", "libMVVellumoFtp.so", "index.htm"})
        EXPECT_TRUE(exists(kProgram + name)) << name;
    for (const char* name : {"MVKestrin.ocx", "objsafe.tlb", "scan.doc"})
        EXPECT_FALSE(exists(std::string("C:\\Windows\\System32\\") + name)) << name;
    for (const char* name : {"Cindral.dll", "Ostrale.dll", "Dorvessa.dll", "other.dll"})
        EXPECT_TRUE(exists(std::string("C:\\Windows\\System32\\") + name)) << name;
    EXPECT_TRUE(exists("C:\\Windows\\Vellumo.ini"));
}

TEST_F(RemoverTest, SharedProgramsAloneRemoveTheLibrariesAndSettings) {
    removeVellumo({false, false, true});
    for (const char* name : {"Cindral.dll", "Ostrale.dll", "Dorvessa.dll"})
        EXPECT_FALSE(exists(std::string("C:\\Windows\\System32\\") + name)) << name;
    EXPECT_FALSE(exists("C:\\Windows\\Vellumo.ini"));
    EXPECT_TRUE(exists("C:\\Windows\\mv.ini"));
    EXPECT_TRUE(exists("C:\\Windows\\System32\\MVKestrin.ocx"));
    EXPECT_TRUE(registry::keyExists(kAppPaths + "Vellumo.exe"));
    EXPECT_TRUE(exists(group()));
    EXPECT_TRUE(exists(kProgram + "Vellumo.exe"));
}

TEST_F(RemoverTest, InstallFolderGoesWholeWithTheOptionTicked) {
    std::vector<std::string> out;
    Remover remover;
    remover.hooks.showOut = [&](const std::string& text) { out.push_back(text); };
    remover.DetectProducts();
    remover.run({0}, {false, true, false});
    EXPECT_FALSE(exists("C:\\Program Files\\Vellumo"));
    EXPECT_TRUE(exists("C:\\Program Files"));
    EXPECT_EQ(out, (std::vector<std::string>{"  Mardelvo Vellumo \r\nInstallation Folder", "You can now exit the program"}));
}

TEST_F(RemoverTest, InstallFolderFromTheUninstallLogOrNone) {
    // Without a backslash in the App Paths value the "-n" log path gives the folder.
    registry::setValue(kAppPaths + "Vellumo.exe", "", "Vellumo.exe");
    Remover fromLog;
    fromLog.DetectProducts();
    EXPECT_EQ(fromLog.products()[0].IDir, kProgram);

    // With neither, the install folder's files stay.
    registry::setValue(kUninstall + "ST6UNST #2", "UninstallString", "C:\\Windows\\st6unst.exe");
    Remover neither;
    neither.DetectProducts();
    EXPECT_EQ(neither.products()[0].IDir, "");
    neither.run({0}, {true, true, false});
    EXPECT_TRUE(exists(kProgram + "Vellumo.exe"));
    EXPECT_FALSE(registry::keyExists(kAppPaths + "Vellumo.exe"));
}

TEST_F(RemoverTest, GroupWithBothShortcutsLosesOnlyTheFirst) {
    makeFile(group() + "\\Mardelvo Vellumo SA.lnk");
    Remover remover;
    remover.removeGroup("Mardelvo Vellumo");
    EXPECT_FALSE(exists(group() + "\\Mardelvo Vellumo.lnk"));
    EXPECT_TRUE(exists(group() + "\\Mardelvo Vellumo SA.lnk"));
    EXPECT_TRUE(exists(group() + "\\Class Notes.lnk"));
    EXPECT_TRUE(exists(desktop() + "\\Class Notes.lnk"));
    remover.removeGroup("");
    EXPECT_TRUE(exists(group()));
}

TEST_F(RemoverTest, NoProductInstalled) {
    registry::deleteKey(kAppPaths + "Vellumo.exe");
    Remover remover;
    remover.DetectProducts();
    EXPECT_TRUE(remover.products().empty());
}

TEST_F(RemoverTest, ProductWithoutUninstallEntry) {
    registry::deleteKey(kUninstall + "ST6UNST #2");
    Remover remover;
    remover.DetectProducts();
    ASSERT_EQ(remover.products().size(), 1u);
    EXPECT_EQ(remover.products()[0].pname, "");
    remover.run({0}, {true, false, false});
    EXPECT_TRUE(exists(group()));
    EXPECT_TRUE(registry::keyExists(kUninstall + "ST6UNST #1"));
}

TEST_F(RemoverTest, RemovableFolders) {
    Remover remover;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/root";
    makeFile("C:\\Apps\\Vellumo\\ST6UNST.LOG");
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"C:", "", false},
        {"C:\\", "", false},
        {"  C:\\  ", "", false},
        {desktop(), "", false},
        {platform::specialFolder("MyDocuments"), "", false},
        {"c:\\windows", "", false},
        {"C:\\Windows\\System32", "", false},
        {"C:\\Program Files", "", false},
        {"C:\\Users", "", false},
        {"Z:\\home", "", false},
        {"Z:\\usr", "", false},
        {platform::windowsPath(home), "", false},
        {platform::windowsPath(root()), "", false},
        {"Z:\\", "", false},
        {"C:\\Apps\\Vellumo", "", false},                     // outside Program Files
        {"C:\\Apps\\Vellumo", "C:\\Apps\\Vellumo\\", true},   // the uninstall log's folder
        {"C:\\Apps", "C:\\Apps\\Vellumo\\", false},           // not the log's folder
        {"C:\\Program Files\\Missing", "", false},
        {"C:\\Program Files\\Vellumo", "", true},
        {platform::windowsPath(root() + "/drive_c/Program Files/Vellumo"), "", true},  // the same folder by Z:
    };
    for (const auto& [path, logFolder, removable] : cases)
        EXPECT_EQ(remover.IsRemovableFolder(path, logFolder), removable) << path << " / " << logFolder;
}

// "Remove Install Folder" with the install folder pointing at places that are not the
// product's own: each stays with what it holds apart from the product's listed files; only
// the genuine install folder goes whole. Every place lies inside this test's own folders.
TEST_F(RemoverTest, InstallFolderRemovedWholeOnlyWhenItIsTheProductsOwn) {
    testsupport::TempFolder outside("vellumo-outside");
    testsupport::writeFile(outside.path() + "/precious.txt", "keep");
    const std::string linked = "C:\\Program Files\\Linked";
    makeFile(linked + "\\Vellumo.exe");
    std::filesystem::create_directory_symlink(outside.path(), host(linked) + "/out");
    std::filesystem::create_directory_symlink(outside.path(), host("C:\\Program Files") + "/LinkItself");

    const std::pair<std::string, bool> cases[] = {
        {platform::windowsPath(root()), false},
        {"C:\\", false},
        {"C:\\Windows", false},
        {linked, false},
        {"C:\\Program Files\\LinkItself", false},
        {"C:\\Program Files\\Vellumo", true},
    };
    for (const auto& [folder, removedWhole] : cases) {
        SCOPED_TRACE(folder);
        vellumo::test::ScopedScriptedDialogs dialogs;
        const std::string withSlash = folder.back() == '\\' ? folder : folder + "\\";
        makeFile(withSlash + "Vellumo.exe");
        makeFile(withSlash + "mine.txt");
        registry::setValue(kAppPaths + "Vellumo.exe", "", withSlash + "Vellumo.exe");
        registry::setValue(kUninstall + "ST6UNST #2", "UninstallString", "Pastrum");
        Remover remover;
        remover.DetectProducts();
        remover.run({0}, {false, true, false});
        EXPECT_EQ(exists(withSlash + "mine.txt"), !removedWhole);
        EXPECT_FALSE(exists(withSlash + "Vellumo.exe"));
        if (removedWhole) {
            EXPECT_TRUE(dialogs->boxes().empty());
        } else {
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->last().prompt, "The folder " + withSlash +
                                                  " was kept: it is not the product's own install folder.\r\n"
                                                  "Only the product's files were removed from it.");
            EXPECT_EQ(dialogs->last().style, platform::vbInformation);
            EXPECT_EQ(dialogs->last().title, "Pastrum");
        }
    }
    // Nothing behind the links was touched, and the rest of the environment stays.
    EXPECT_EQ(testsupport::readFile(outside.path() + "/precious.txt"), "keep");
    EXPECT_TRUE(exists("C:\\Windows\\System32\\other.dll"));
    EXPECT_TRUE(exists("C:\\Program Files"));
}

TEST_F(RemoverTest, KeysWithSubKeysStay) {
    registry::setValue(kAppPaths + "Vellumo.exe\\Extra", "", "x");
    EXPECT_FALSE(Remover::DeleteRegKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe"));
    EXPECT_TRUE(registry::keyExists(kAppPaths + "Vellumo.exe"));
    EXPECT_TRUE(Remover::DeleteRegKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe\\Extra"));
    EXPECT_FALSE(Remover::DeleteRegKey(HKEY_LOCAL_MACHINE, "Software\\Nothing"));
}

}  // namespace
