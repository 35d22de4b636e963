#include "SecureBatchUpload.h"

#include "ModuleState.h"

#include "CommandText.h"
#include "PathMapper.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using filemanager::moduleState;

TEST(BatchScript, CdIntoTheFolderWithoutThreeLeadingSlashesThenPutTheFile) {
    struct Case {
        const char *remoteDir, *folder;
    };
    for (const Case& c : {Case{"/public_html/VL/MATH/grade9/September_2006", "public_html/VL/MATH/grade9/September_2006"},
                          Case{"VL/MATH/g/M", "VL/MATH/g/M"}, Case{"///VL/M", "VL/M"}, Case{"////VL/M", "/VL/M"},
                          Case{"/////VL", "//VL"}})
        EXPECT_EQ(filemanager::BatchRemoteFolder(c.remoteDir), c.folder) << c.remoteDir;

    const std::string script =
        filemanager::BatchScriptText("/public_html/VL/MATH/grade9/September_2006", "C:\\docs\\my notes.doc");
    const std::size_t firstEnd = script.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    ASSERT_EQ(script.substr(script.size() - 2), "\r\n");
    const std::string cd = script.substr(0, firstEnd);
    const std::string put = script.substr(firstEnd + 2, script.size() - firstEnd - 4);
    // The batch program reads back exactly the names written.
    const auto cdCommand = sftp::parseCommand(cd);
    const auto putCommand = sftp::parseCommand(put);
    ASSERT_TRUE(cdCommand && putCommand) << script;
    EXPECT_EQ(cdCommand->verb, "cd");
    EXPECT_EQ(cdCommand->operands, std::vector<std::string>{"public_html/VL/MATH/grade9/September_2006"});
    EXPECT_EQ(putCommand->verb, "put");
    EXPECT_TRUE(putCommand->hasOption("-u"));
    EXPECT_EQ(putCommand->operands, std::vector<std::string>{"C:\\docs\\my notes.doc"});

    // A quote in a name cannot end the operand early.
    const auto tricky = sftp::parseCommand(
        filemanager::BatchScriptText("/VL/a", "C:\\docs\\a\" \"b.doc").substr(std::string("cd \"VL/a\"\r\n").size()));
    ASSERT_TRUE(tricky);
    EXPECT_EQ(tricky->operands, std::vector<std::string>{"C:\\docs\\a\" \"b.doc"});
}

TEST(BatchCommand, ThePasswordTravelsInTheEnvironmentNotOnTheCommandLine) {
    const platform::ProgramStart start =
        filemanager::BatchProgramStart("mvsftp", "teacher", "s3cret pw", "C:\\Program Files\\Vellumo\\rad1.tmp", "myhost");
    EXPECT_EQ(start.arguments, (std::vector<std::string>{"mvsftp", "-l", "teacher", "-b",
                                                         "C:\\Program Files\\Vellumo\\rad1.tmp", "-be", "-k", "-mv",
                                                         "done", "myhost"}));
    EXPECT_EQ(std::count(start.arguments.begin(), start.arguments.end(), "s3cret pw"), 0);
    EXPECT_EQ(std::count(start.arguments.begin(), start.arguments.end(), "-pw"), 0);
    EXPECT_EQ(start.environment.at(filemanager::kBatchPasswordVariable), "s3cret pw");
    EXPECT_EQ(start.style, platform::WindowStyle::Minimized);
}

class BatchLaunch : public testsupport::EnvironmentTest {};

TEST_F(BatchLaunch, TheScriptIsWrittenIntoTheProgramFolderAsAnsiText) {
    auto& state = moduleState();
    state.programFolder = "C:\\Prog\\";
    fs::create_directories(platform::hostPath("C:\\Prog"));
    state.remoteDir = "/VL/MATH/grade9/September_2006";
    state.ftpUser = "teacher";
    state.ftpPassword = "pw";
    state.siteText = "127.0.0.1";
    std::string scriptPath;
    // Without a batch program nothing would read the script: it does not stay.
    EXPECT_EQ(filemanager::LaunchSecureBatchUpload("C:\\docs\\notes.doc", scriptPath),
              filemanager::BatchLaunch::NotStarted);
    EXPECT_TRUE(fs::is_empty(platform::hostPath("C:\\Prog")));
    // A program that takes it (and does nothing with it).
    fs::create_symlink("/bin/true", fs::path(platform::hostPath("C:\\Prog")) / "mvsftp");
    EXPECT_EQ(filemanager::LaunchSecureBatchUpload("C:\\docs\\caf\xc3\xa9.doc", scriptPath),
              filemanager::BatchLaunch::Launched);
    EXPECT_EQ(scriptPath.rfind("C:\\Prog\\", 0), 0u) << scriptPath;
    EXPECT_EQ(scriptPath.substr(scriptPath.size() - 4), ".tmp");
    std::ifstream in(platform::hostPath(scriptPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "cd \"VL/MATH/grade9/September_2006\"\r\nput -u \"C:\\\\docs\\\\caf\xe9.doc\"\r\n");
}

TEST_F(BatchLaunch, ALineBreakOrNulInEitherNameIsRefusedBeforeAnythingIsWritten) {
    auto& state = moduleState();
    state.programFolder = "C:\\Prog\\";
    fs::create_directories(platform::hostPath("C:\\Prog"));
    fs::create_symlink("/bin/true", fs::path(platform::hostPath("C:\\Prog")) / "mvsftp");
    struct Case {
        std::string remoteDir, localPath;
    };
    for (const Case& c : {Case{"/VL/M/g/S\"\r\ndel \"index.htm", "C:\\docs\\a.doc"},
                          Case{"/VL/M/g/S", "C:\\docs\\a\ndel index.htm"}, Case{"/VL/M/g/S\rx", "C:\\a.doc"},
                          Case{"/VL/M/g/S", std::string("C:\\a", 4) + '\0' + "b.doc"}}) {
        state.remoteDir = c.remoteDir;
        std::string scriptPath = "unchanged";
        EXPECT_EQ(filemanager::LaunchSecureBatchUpload(c.localPath, scriptPath), filemanager::BatchLaunch::BadName)
            << c.remoteDir << " " << c.localPath;
        EXPECT_EQ(scriptPath, "");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(platform::hostPath("C:\\Prog")), fs::directory_iterator()), 1);
}
