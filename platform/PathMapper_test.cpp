#include "Environment.h"
#include "FileSystemObject.h"
#include "PathMapper.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace platform;

class PathMapperTest : public testsupport::EnvironmentTest {};

TEST_F(PathMapperTest, DrivesMapToRootAndHost) {
    EXPECT_EQ(hostPath("C:\\Windows\\Vellumo.ini"), root() + "/drive_c/Windows/Vellumo.ini");
    EXPECT_EQ(hostPath("z:\\etc\\hostname"), "/etc/hostname");
    EXPECT_EQ(hostPath("C:\\Program Files\\Vellumo\\"), root() + "/drive_c/Program Files/Vellumo/");
    EXPECT_EQ(windowsPath(root() + "/drive_c/Windows/a.txt"), "C:\\Windows\\a.txt");
    EXPECT_EQ(windowsPath("/usr/bin/env"), "Z:\\usr\\bin\\env");
}

TEST_F(PathMapperTest, ExistingComponentsMatchWithoutCase) {
    fs::create_directories(root() + "/drive_c/Program Files/Vellumo/Course");
    std::ofstream(root() + "/drive_c/Program Files/Vellumo/Course/Index.htm") << "x";
    EXPECT_EQ(hostPath("C:\\PROGRAM FILES\\vellumo\\course\\INDEX.HTM"),
              root() + "/drive_c/Program Files/Vellumo/Course/Index.htm");
    // A missing tail keeps its own spelling below the matched part.
    EXPECT_EQ(hostPath("c:\\program files\\VELLUMO\\New\\File.txt"),
              root() + "/drive_c/Program Files/Vellumo/New/File.txt");
}

TEST_F(PathMapperTest, DotDotStaysInsideTheDrive) {
    EXPECT_EQ(hostPath("C:\\..\\..\\etc\\passwd"), root() + "/drive_c/etc/passwd");
}

TEST_F(PathMapperTest, APathHoldingNulIsRefused) {
    prepareEnvironment();
    std::ofstream(root() + "/keep.txt") << "x";
    const std::string upward("C:\\..\0", 6), inside("C:\\Windows\0\\..\\x.txt", 20), host("/tmp\0/x", 7);
    for (const std::string& path : {upward, inside, host}) EXPECT_EQ(hostPath(path), "");
    EXPECT_FALSE(FileSystemObject::FolderExists(upward));
    EXPECT_FALSE(FileSystemObject::DeleteFolder(upward));
    EXPECT_FALSE(FileSystemObject::WriteAllBytes(inside, "abc"));
    EXPECT_TRUE(fs::exists(root() + "/keep.txt"));
    EXPECT_TRUE(fs::is_directory(root() + "/drive_c/Windows"));
}

TEST_F(PathMapperTest, FileSystemObjectWorksOnWindowsPaths) {
    prepareEnvironment();
    ASSERT_TRUE(FileSystemObject::FolderExists("C:\\WINDOWS\\"));
    ASSERT_TRUE(FileSystemObject::WriteAllBytes("C:\\Data\\one.txt", "abc"));
    ASSERT_TRUE(FileSystemObject::CopyFile("c:\\data\\ONE.txt", "C:\\Data\\two.txt"));
    EXPECT_EQ(FileSystemObject::FileSize("C:\\Data\\two.txt"), 3);
    EXPECT_FALSE(FileSystemObject::CopyFile("C:\\Data\\one.txt", "C:\\Data\\two.txt", false));
    EXPECT_FALSE(FileSystemObject::CopyFile("C:\\Data\\missing.txt", "C:\\Data\\two.txt"));
    EXPECT_EQ(FileSystemObject::FileNames("C:\\Data"), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(FileSystemObject::GetParentFolderName("C:\\Data\\one.txt"), "C:\\Data");
    EXPECT_EQ(FileSystemObject::GetParentFolderName("C:\\one.txt"), "C:\\");
    EXPECT_EQ(FileSystemObject::GetFileName("C:\\Data\\one.txt"), "one.txt");
    EXPECT_EQ(FileSystemObject::BuildPath("C:\\Data", "x"), "C:\\Data\\x");
    EXPECT_TRUE(FileSystemObject::DeleteFolder("C:\\Data"));
    EXPECT_FALSE(FileSystemObject::FolderExists("C:\\Data"));
    const std::string temp = FileSystemObject::GetTempName();
    EXPECT_EQ(temp.substr(0, 3), "rad");
    EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp");
}
