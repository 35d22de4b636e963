#include "LocalFileHelpers.h"
#include "Registry.h"
#include "RegistryHelpers.h"
#include "TestEnvironment.h"

#include "LoginFolder.h"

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

TEST(LoginFolder, FolderBelowTheLoginFolderIsCutAtAFolderBoundaryOnly) {
    // For each login folder and site path: the remote root, the part of it below the login
    // folder that the pages write into a control's rdir, and the folder that the file
    // manager makes of that rdir again; the last two must meet.
    struct Case {
        const char* login;
        const char* sitePath;
        const char* root;
        const char* below;
    } cases[] = {
        {"/home/t", "www", "/home/t/www/VL", "/www/VL"},
        {"/home/t", "/home/t/www", "/home/t/www/VL", "/www/VL"},
        {"/home/t", "/home/t1/www", "/home/t/home/t1/www/VL", "/home/t1/www/VL"},  // no "1/www"
        {"/home/t/", "", "/home/t/VL", "/VL"},
        {"/", "www", "/www/VL", "www/VL"},
        {"/", "", "/VL", "VL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " " + c.sitePath);
        const std::string root = ftpclient::PathUnderLogin(c.login, "/" + std::string(c.sitePath) + "/VL");
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(ftpclient::PathBelowLogin(c.login, root), c.below);
        const std::string rdir = ftpclient::PathBelowLogin(c.login, root) + "/MATH/fall/May_2007";
        EXPECT_EQ(ftpclient::PathUnderLogin(c.login, rdir), root + "/MATH/fall/May_2007");
    }
    EXPECT_TRUE(ftpclient::IsFolderPrefix("/home/t", "/home/t/x"));
    EXPECT_FALSE(ftpclient::IsFolderPrefix("/home/t", "/home/t1/x"));
}
