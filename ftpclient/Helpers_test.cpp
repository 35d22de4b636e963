#include "LocalFileHelpers.h"
#include "Registry.h"
#include "RegistryHelpers.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace ftpclient;

class HelpersTest : public testsupport::EnvironmentTest {};

TEST_F(HelpersTest, ReadsRegistryValuesAndTheirFolders) {
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe";
    platform::registry::setValue("HKLM\\" + key, "", "C:\\Program Files\\App\\Main.exe");
    platform::registry::setValue("HKLM\\" + key, "Path", "C:\\Program Files\\App\\");
    platform::registry::setValue("HKLM\\" + key, "Long", std::string(1024, 'x'));
    std::string value = "before";
    EXPECT_TRUE(ReadRegValue(HKEY_LOCAL_MACHINE, key, "", value));
    EXPECT_EQ(value, "C:\\Program Files\\App\\Main.exe");
    EXPECT_EQ(GetRegValueFolder(HKEY_LOCAL_MACHINE, key, ""), "C:\\Program Files\\App\\");
    EXPECT_EQ(GetRegValueFolder(HKEY_LOCAL_MACHINE, key, "Path"), "C:\\Program Files\\App\\");
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, key, "Long", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, key + "\\Missing", "", value));
    EXPECT_EQ(GetRegValueFolder(HKEY_LOCAL_MACHINE, key, "Missing"), "");
}

TEST_F(HelpersTest, TempNamesAndQuietDeletes) {
    const std::string name = TempFileName();
    EXPECT_EQ(name.find('.'), std::string::npos);
    EXPECT_NE(name, TempFileName());
    DeleteLocalFile("C:\\no\\such\\file.txt");  // returns quietly
}
