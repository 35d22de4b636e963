#include "SettingsReaders.h"
#include "ModuleState.h"

#include "ClassRegistry.h"
#include "CryptClient.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace filemanager {
namespace {

class SettingsReadersTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        ASSERT_TRUE(platform::registerLibrary(std::string(std::getenv("VELLUMO_BIN")) + "/libCindral.so"));
        resetModuleState();
        crypt = mvcrypt::createCMVCrypt();
    }
    void TearDown() override {
        resetModuleState();
        EnvironmentTest::TearDown();
    }
    void cipher(const std::string& key, const std::string& plain) {
        ASSERT_TRUE(WriteIniValue("MATH", key, crypt->EncryptText(plain, settingsKey())));
    }
    void plain(const std::string& key, const std::string& value) { ASSERT_TRUE(WriteIniValue("MATH", key, value)); }
    void writeSubject(const std::string& site) {
        cipher("ftpSite", site);
        cipher("ftpUsid", "jo");
        cipher("ftpPwd", "pw 1");
        plain("startMonth", "9");
        plain("startYear", "2006");
        plain("endMonth", "6");
        plain("endYear", "2007");
        plain("school", "North High");
        plain("dept", "Maths");
        plain("tName", "Jo Smith");
        plain("lldir", "C:\\work");
    }
    std::shared_ptr<mvcrypt::_CMVCrypt> crypt;
};

TEST_F(SettingsReadersTest, ReadCourseSettingsLoadsTheLoginAndDerivesThePaths) {
    writeSubject("ftp.example.org/public_html/");
    cipher("secure", "1");
    plain("batch", "2");
    ModuleState& state = moduleState();
    state.rdirText = "public_html/VL/MATH/grade9/September_2006";
    state.startFolder = "/home/jo";
    EXPECT_TRUE(ReadCourseSettings("MATH"));
    EXPECT_EQ(state.siteText, "ftp.example.org");
    EXPECT_EQ(state.ftpHost, "ftp.example.org");
    EXPECT_EQ(state.ftpUser, "jo");
    EXPECT_EQ(state.ftpPassword, "pw 1");
    EXPECT_TRUE(state.secureFtp);
    EXPECT_TRUE(state.batchUpload);
    EXPECT_EQ(state.courseSettings.startMonth, "9");
    EXPECT_EQ(state.courseSettings.startYear, "2006");
    EXPECT_EQ(state.courseSettings.endMonth, "6");
    EXPECT_EQ(state.courseSettings.endYear, "2007");
    EXPECT_EQ(state.courseSettings.school, "North High");
    EXPECT_EQ(state.courseSettings.dept, "Maths");
    EXPECT_EQ(state.courseSettings.tName, "Jo Smith");
    EXPECT_EQ(state.lastLocalDir, "C:\\work\\");
    EXPECT_EQ(state.remoteBase, "/");
    EXPECT_EQ(state.remoteDir, "/public_html/VL/MATH/grade9/September_2006");
    EXPECT_EQ(state.remoteParentDir, "/public_html/VL/MATH/grade9");
    EXPECT_EQ(state.currentSubject, "MATH");
    EXPECT_EQ(state.currentArchive, "grade9");
    EXPECT_EQ(state.currentFolder, "September_2006");
    EXPECT_EQ(state.rootPart, "public_html/VL");
    EXPECT_EQ(state.remoteRoot, "/home/jo/public_html/VL");
}

TEST_F(SettingsReadersTest, ReadArchiveSettingsKeepsTheWholeSiteTextAndTheSwitches) {
    writeSubject("ftp.example.org/public_html/");
    cipher("secure", "1");
    plain("batch", "2");
    ModuleState& state = moduleState();
    state.rdirText = "/VL/MATH/grade9/September_2006";
    EXPECT_TRUE(ReadArchiveSettings("MATH"));
    EXPECT_EQ(state.siteText, "ftp.example.org/public_html/");
    EXPECT_EQ(state.ftpHost, "ftp.example.org/public_html/");
    EXPECT_FALSE(state.secureFtp);
    EXPECT_FALSE(state.batchUpload);
    EXPECT_EQ(state.courseSettings.tName, "Jo Smith");
    EXPECT_EQ(state.remoteDir, "/VL/MATH/grade9/September_2006");
    EXPECT_EQ(state.remoteRoot, "/VL");
    EXPECT_EQ(state.remoteBase, "/");
}

TEST_F(SettingsReadersTest, SiteTextHostDependsOnVLInTheFolder) {
    writeSubject("ftp.example.org");
    ModuleState& state = moduleState();
    state.ftpHost = "earlier";
    state.rdirText = "MATH/grade9";
    ReadCourseSettings("MATH");
    EXPECT_EQ(state.ftpHost, "ftp.example.org");
    EXPECT_EQ(state.rootPart, "");
    EXPECT_EQ(state.remoteRoot, "/");

    state.ftpHost = "earlier";
    state.rdirText = "VL/MATH/grade9/x";
    ReadCourseSettings("MATH");
    EXPECT_EQ(state.ftpHost, "earlier");
    EXPECT_EQ(state.siteText, "ftp.example.org");
}

TEST_F(SettingsReadersTest, SecureAndBatchSwitches) {
    ModuleState& state = moduleState();
    const std::pair<const char*, bool> secureCases[] = {{"1", true}, {"0", false}, {"-1", false}, {"", false}};
    for (const auto& [value, secure] : secureCases) {
        cipher("secure", value);
        state.secureFtp = !secure;
        ReadCourseSettings("MATH");
        EXPECT_EQ(state.secureFtp, secure) << value;
    }
    EXPECT_FALSE(state.batchUpload);  // absent
}

TEST_F(SettingsReadersTest, BadCipherTextLeavesItsTargetEmptyAndTheRestIsRead) {
    writeSubject("ftp.example.org");
    plain("ftpUsid", "ABC");  // odd number of digits
    plain("secure", "XYZ");
    ModuleState& state = moduleState();
    state.ftpUser = "old";
    state.secureFtp = true;
    state.rdirText = "VL/MATH/grade9/x";
    ReadCourseSettings("MATH");
    EXPECT_EQ(state.ftpUser, "");
    EXPECT_TRUE(state.secureFtp);  // unchanged
    EXPECT_EQ(state.ftpPassword, "pw 1");
    EXPECT_EQ(state.courseSettings.tName, "Jo Smith");
}

TEST_F(SettingsReadersTest, MissingSubjectGivesEmptyValuesAndABackslashFolder) {
    ModuleState& state = moduleState();
    state.rdirText = "VL/NONE/a/b";
    ReadCourseSettings("NONE");
    EXPECT_EQ(state.siteText, "");
    EXPECT_EQ(state.ftpUser, "");
    EXPECT_EQ(state.lastLocalDir, "\\");
    plain("lldir", "C:\\");
    ReadCourseSettings("MATH");
    EXPECT_EQ(state.lastLocalDir, "C:\\");
}

TEST_F(SettingsReadersTest, ReadCourseDirsFindsTheArchiveAmongNonEmptyEntries) {
    plain("dir0", "");
    plain("dir1", "grade8");
    plain("dir2", "grade9");
    plain("b2", "1");
    plain("b2_1", "Homework");
    plain("b2_12", "Tests");
    ModuleState& state = moduleState();

    plain("numDirs", "2");
    ReadCourseDirs("MATH", "grade9");
    EXPECT_TRUE(state.useCustomFolders);
    ASSERT_EQ(state.customFolders.size(), 13u);
    EXPECT_EQ(state.customFolders[1], "Homework");
    EXPECT_EQ(state.customFolders[12], "Tests");
    EXPECT_EQ(state.customFolders[2], "");

    plain("numDirs", "1");
    ReadCourseDirs("MATH", "grade9");
    EXPECT_FALSE(state.useCustomFolders);
    EXPECT_EQ(state.customFolders[1], "");

    plain("numDirs", "2");
    ReadCourseDirs("MATH", "Grade9");  // case-sensitive
    EXPECT_FALSE(state.useCustomFolders);
}

TEST_F(SettingsReadersTest, SettingsFileIsCreatedForItsOwnerOnly) {
    plain("lldir", "C:\\");
    struct stat info {};
    ASSERT_EQ(stat(platform::profileHostPath(kSettingsFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace filemanager
