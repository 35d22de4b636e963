#include "Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform;

namespace {

const char* const kAppPaths = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vellumo-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ::setenv("VELLUMO_ROOT", root_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string fileText() const {
        std::ifstream in(registry::registryFilePath(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::string root_;
};

TEST_F(RegistryTest, ValuesAreStoredUnderTheFullKeyPath) {
    EXPECT_EQ(registry::registryFilePath(), root_ + "/registry.ini");
    EXPECT_FALSE(registry::getValue(kAppPaths));
    ASSERT_TRUE(registry::setValue(kAppPaths, "", "C:\\Program Files\\Vellumo\\Vellumo.exe"));
    ASSERT_TRUE(registry::setValue(kAppPaths, "Path", "C:\\Program Files\\Vellumo"));
    EXPECT_EQ(fileText(),
              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe]\r\n"
              "@=C:\\Program Files\\Vellumo\\Vellumo.exe\r\nPath=C:\\Program Files\\Vellumo\r\n");
    // Abbreviated and written-out roots, and any case, name the same key.
    EXPECT_EQ(registry::getValue("hkey_local_machine\\SOFTWARE\\microsoft\\windows\\currentversion\\"
                                 "app paths\\VELLUMO.EXE",
                                 "path"),
              "C:\\Program Files\\Vellumo");
    EXPECT_EQ(registry::getValue(kAppPaths), "C:\\Program Files\\Vellumo\\Vellumo.exe");
    EXPECT_EQ(registry::valueNames(kAppPaths), (std::vector<std::string>{"", "Path"}));

    ASSERT_TRUE(registry::setValue(kAppPaths, "PATH", "D:\\"));
    EXPECT_EQ(registry::getValue(kAppPaths, "Path"), "D:\\");
    EXPECT_TRUE(registry::deleteValue(kAppPaths, "path"));
    EXPECT_FALSE(registry::deleteValue(kAppPaths, "path"));
    EXPECT_FALSE(registry::getValue(kAppPaths, "Path"));
    EXPECT_TRUE(registry::deleteValue(kAppPaths, ""));
    EXPECT_TRUE(registry::keyExists(kAppPaths));  // the key outlives its values
    EXPECT_TRUE(registry::valueNames(kAppPaths).empty());
}

TEST_F(RegistryTest, RootAbbreviations) {
    ASSERT_TRUE(registry::setValue("HKCU\\Software\\A", "v", "1"));
    ASSERT_TRUE(registry::setValue("hkcr\\Vellumo.Archive\\CLSID", "", "{1}"));
    EXPECT_EQ(registry::getValue("HKEY_CURRENT_USER\\Software\\A", "v"), "1");
    EXPECT_EQ(registry::getValue("HKEY_CLASSES_ROOT\\Vellumo.Archive\\CLSID"), "{1}");
    EXPECT_FALSE(registry::getValue("HKLM\\Software\\A", "v"));
}

TEST_F(RegistryTest, ValuesKeepEveryCharacterButLineBreaks) {
    const std::string odd = "  \"quoted\" = ; [x] é  ";
    ASSERT_TRUE(registry::setValue("HKLM\\K", "odd", odd));
    ASSERT_TRUE(registry::setValue("HKLM\\K", "empty", ""));
    EXPECT_EQ(registry::getValue("HKLM\\K", "odd"), odd);
    EXPECT_EQ(registry::getValue("HKLM\\K", "empty"), "");
    const std::string before = fileText();
    EXPECT_FALSE(registry::setValue("HKLM\\K", "odd", "a\r\n[HKLM\\Evil]"));
    EXPECT_FALSE(registry::setValue("HKLM\\K", "odd", "a\nb"));
    EXPECT_FALSE(registry::setValue("HKLM\\K", "a=b", "x"));
    EXPECT_FALSE(registry::setValue("HKLM\\K", "@", "x"));  // would read back as the default value
    EXPECT_FALSE(registry::setValue("HKLM\\K\nX", "v", "x"));
    EXPECT_FALSE(registry::setValue("", "v", "x"));
    EXPECT_EQ(fileText(), before);
}

TEST_F(RegistryTest, KeysTreeSubKeysAndRecursiveDelete) {
    const std::string uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    ASSERT_TRUE(registry::setValue(uninstall + "\\Vellumo\\Parts\\Deep", "x", "1"));
    ASSERT_TRUE(registry::setValue(uninstall + "\\Vellumo", "DisplayName", "Vellumo"));
    ASSERT_TRUE(registry::setValue(uninstall + "\\VellumoHelp", "DisplayName", "Help"));
    ASSERT_TRUE(registry::setValue(uninstall + "\\Other", "DisplayName", "Other"));

    // Parents exist through their subkeys.
    EXPECT_TRUE(registry::keyExists("HKLM\\software"));
    EXPECT_TRUE(registry::keyExists(uninstall + "\\Vellumo\\Parts"));
    EXPECT_FALSE(registry::keyExists(uninstall + "\\Vell"));
    EXPECT_EQ(registry::subKeys(uninstall), (std::vector<std::string>{"Vellumo", "VellumoHelp", "Other"}));
    EXPECT_EQ(registry::subKeys(uninstall + "\\VELLUMO"), (std::vector<std::string>{"Parts"}));
    EXPECT_EQ(registry::subKeys("HKLM"), (std::vector<std::string>{"Software"}));

    ASSERT_TRUE(registry::deleteKey(uninstall + "\\vellumo"));
    EXPECT_FALSE(registry::keyExists(uninstall + "\\Vellumo"));
    EXPECT_FALSE(registry::keyExists(uninstall + "\\Vellumo\\Parts\\Deep"));
    // A sibling whose name merely begins the same way stays.
    EXPECT_EQ(registry::getValue(uninstall + "\\VellumoHelp", "DisplayName"), "Help");
    EXPECT_EQ(registry::subKeys(uninstall), (std::vector<std::string>{"VellumoHelp", "Other"}));
    EXPECT_FALSE(registry::deleteKey(uninstall + "\\Vellumo"));
    EXPECT_FALSE(registry::deleteKey("HKLM"));  // a root key stays
    EXPECT_TRUE(registry::keyExists(uninstall + "\\Other"));
}

}  // namespace
