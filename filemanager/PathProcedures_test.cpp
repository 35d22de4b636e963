#include "PathProcedures.h"
#include "ModuleState.h"

#include "FileSystemObject.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestServers.h"
#include "cFTP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace filemanager {
namespace {

namespace fs = std::filesystem;
using platform::FileSystemObject;

struct SplitCase {
    const char* path;
    const char* subject;
    const char* archive;
    const char* folder;
    const char* rest;
};

TEST(SplitRemotePathTest, TakesFolderArchiveAndSubjectFromTheEnd) {
    const SplitCase cases[] = {
        {"public_html/VL/Biology/Spring/March_2007/", "Biology", "Spring", "March_2007", "public_html/VL"},
        {"/VL/Biology/Spring/March_2007", "Biology", "Spring", "March_2007", "/VL"},
        {"VL/Biology/Spring/March_2007", "Biology", "Spring", "March_2007", "VL"},
        {"  /VL/Biology/Spring/March_2007/  ", "Biology", "Spring", "March_2007", "VL"},
        {"a/b", "a", "", "b", ""},
        {"Biology", "Biology", "", "", ""},
        {"a//b/c", "", "b", "c", "a"},
        {"", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        std::string subject = "x", archive = "x", folder = "x", rest = "x";
        SplitRemotePath(c.path, subject, archive, folder, rest);
        EXPECT_EQ(subject, c.subject) << c.path;
        EXPECT_EQ(archive, c.archive) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(rest, c.rest) << c.path;
    }
}

TEST(ValidPlainNameTest, ChecksLengthAndAllowedCharacters) {
    EXPECT_TRUE(ValidPlainName(std::string(64, 'a'), ""));
    EXPECT_FALSE(ValidPlainName(std::string(65, 'a'), ""));
    EXPECT_FALSE(ValidPlainName("Report.DOC", ""));
    EXPECT_TRUE(ValidPlainName("Report_1", ""));
    EXPECT_TRUE(ValidPlainName("", ""));
    EXPECT_TRUE(ValidPlainName("Report.DOC", "abcdefghijklmnopqrstuvwxyz."));
    EXPECT_FALSE(ValidPlainName("a b", "ab"));
}

class GotoArchiveDirTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        resetModuleState();
        fs::create_directories(fs::path(site.path()) / "public_html/VL/Biology/Spring/March_2007");
        server = testsupport::TestServer::start(testsupport::TestServer::Kind::Ftp, site.path());
        ModuleState& state = moduleState();
        state.ftpSession = std::make_shared<ftpclient::cFTP>();
        state.ftpSession->SetModePassive();
        ASSERT_TRUE(state.ftpSession->OpenConnection(server->host() + ":" + std::to_string(server->port()),
                                                     server->user(), server->password()));
        state.rootPart = "public_html/VL";
        state.currentSubject = "Biology";
        state.currentArchive = "Spring";
        state.currentFolder = "March_2007";
    }
    void TearDown() override {
        resetModuleState();
        server.reset();
        EnvironmentTest::TearDown();
    }
    testsupport::TempFolder site;
    std::unique_ptr<testsupport::TestServer> server;
};

TEST_F(GotoArchiveDirTest, EntersTheControlsFolderBelowTheLoginFolder) {
    ModuleState& state = moduleState();
    state.startFolder = "/";
    EXPECT_TRUE(GotoArchiveDir());
    EXPECT_EQ(state.remoteBase, "/");
    EXPECT_EQ(state.remoteRoot, "/public_html/VL/");
    EXPECT_EQ(state.remoteDir, "/public_html/VL/Biology/Spring/March_2007");
    EXPECT_EQ(state.ftpSession->GetFTPDirectory(), state.remoteDir);
}

TEST_F(GotoArchiveDirTest, PutsALoginFolderInFrontAndFailsWhereItCannotEnter) {
    ModuleState& state = moduleState();
    state.startFolder = "/home/teach";
    EXPECT_FALSE(GotoArchiveDir());
    EXPECT_EQ(state.remoteDir, "/home/teach/public_html/VL/Biology/Spring/March_2007");
    EXPECT_EQ(state.remoteRoot, "/home/teach/public_html/VL/");

    state.startFolder = "/";
    state.currentFolder = "April_2007";
    EXPECT_FALSE(GotoArchiveDir());
    EXPECT_EQ(state.ftpSession->GetFTPDirectory(), "/");
}

TEST_F(GotoArchiveDirTest, FailsWithoutASession) {
    moduleState().ftpSession.reset();
    EXPECT_FALSE(GotoArchiveDir());
}

class LocalPathTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        fs::create_directories(platform::hostPath("C:\\data"));
        std::ofstream(platform::hostPath("C:\\data\\a.txt")) << "a";
    }
};

TEST_F(LocalPathTest, ExistingFileOrFolderPassesSilently) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    dialogs->failOnUnexpected();
    std::string file = "C:\\data\\a.txt", folder = "C:\\data\\", bare = "C:\\DATA";
    EXPECT_TRUE(ConfirmLocalPath(file));
    EXPECT_TRUE(ConfirmLocalPath(folder));
    EXPECT_TRUE(ConfirmLocalPath(bare));
}

TEST_F(LocalPathTest, MissingFileIsReported) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    std::string file = "C:\\data\\b.txt";
    EXPECT_FALSE(ConfirmLocalPath(file));
    EXPECT_EQ(dialogs->last().title, "Bad File Name");
    EXPECT_EQ(dialogs->last().prompt, "The file: 'C:\\data\\b.txt' doesn't exist on the local computer.");
    EXPECT_EQ(dialogs->last().style & platform::vbCritical, platform::vbCritical);
}

TEST_F(LocalPathTest, MissingFolderIsCreatedOnYesOnly) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    const fs::path before = fs::current_path();
    std::string folder = "C:\\data\\new\\deeper\\";
    dialogs->answer(platform::vbNo);
    EXPECT_FALSE(ConfirmLocalPath(folder));
    EXPECT_FALSE(FileSystemObject::FolderExists("C:\\data\\new"));
    EXPECT_EQ(dialogs->last().title, "Folder Doesn't Exist");
    EXPECT_EQ(dialogs->last().prompt,
              "The folder: 'C:\\data\\new\\deeper\\' doesn't exist on the local computer.\r\n"
              "Do you want to create this folder?");

    dialogs->answer(platform::vbYes);
    EXPECT_TRUE(ConfirmLocalPath(folder));
    EXPECT_TRUE(FileSystemObject::FolderExists("C:\\data\\new\\deeper"));
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(LocalPathTest, MakeLocalDirCreatesOnlyPrefixesEndingInBackslash) {
    EXPECT_TRUE(MakeLocalDir("nothing"));
    EXPECT_TRUE(MakeLocalDir("C:\\data\\one\\two"));
    EXPECT_TRUE(FileSystemObject::FolderExists("C:\\data\\one"));
    EXPECT_FALSE(FileSystemObject::FolderExists("C:\\data\\one\\two"));
}

TEST_F(LocalPathTest, MakeLocalDirFailsOnABadDriveOrAFileInTheWay) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    EXPECT_FALSE(MakeLocalDir("Q:\\x\\"));
    EXPECT_EQ(dialogs->last().prompt, "Bad Drive!");
    EXPECT_EQ(dialogs->last().title, "Error");
    EXPECT_FALSE(MakeLocalDir("C:\\data\\a.txt\\sub\\"));
    EXPECT_TRUE(FileSystemObject::FileExists("C:\\data\\a.txt"));
}

}  // namespace
}  // namespace filemanager
