// The batch secure-FTP program, run as the file-manager control starts it.
#include "SecureFtpLibrary.h"
#include "SftpServerTest.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

std::string program() {
    const char* bin = std::getenv("VELLUMO_BIN");
    return std::string(bin ? bin : ".") + "/mvsftp";
}

// Runs the program with the given arguments and standard input; its exit status.
int runProgram(const std::vector<std::string>& args, const std::string& input = "") {
    int toChild[2];
    if (::pipe(toChild) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        std::vector<char*> argv;
        const std::string path = program();
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    if (!input.empty()) (void)!::write(toChild[1], input.data(), input.size());
    ::close(toChild[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int trustAll(const char*, const char*) { return 1; }
std::int32_t goOn() { return 1; }

class BatchProgramTest : public testsupport::SftpServerTest {
protected:
    void SetUp() override {
        SftpServerTest::SetUp();
        fs::create_directories(serverRoot / "public_html" / "VL" / "MATH" / "grade9" / "September_2006");
        startServer();
        writeFile(fs::path(root()) / "drive_c" / "docs" / "notes.doc", "the notes");
        // The script as the control writes it: the cd relative to the login folder.
        writeFile(fs::path(root()) / "drive_c" / "Program Files" / "Vellumo" / "mv1.tmp",
                  "cd \"public_html/VL/MATH/grade9/September_2006\"\r\nput -u \"C:\\docs\\notes.doc\"\r\n");
        ::setenv("VELLUMO_SFTP_PASSWORD", server->password().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VELLUMO_SFTP_PASSWORD");
        SftpServerTest::TearDown();
    }

    // Records the server's key as the control libraries do after the teacher confirmed it.
    void trustServer() {
        char reply[256];
        ASSERT_EQ(sftp::FtpConnect(server->user().c_str(), server->password().c_str(), site().c_str(), reply,
                                   sizeof reply, goOn, trustAll),
                  1)
            << reply;
        sftp::FtpExit();
    }

    std::vector<std::string> commandLine(const std::string& script = "C:\\Program Files\\Vellumo\\mv1.tmp") const {
        return {"-l", server->user(), "-b", script, "-be", "-k", "-mv", "done", site()};
    }

    fs::path uploaded() const {
        return serverRoot / "public_html" / "VL" / "MATH" / "grade9" / "September_2006" / "notes.doc";
    }

};

TEST_F(BatchProgramTest, UploadsThroughTheTwoLineScript) {
    trustServer();
    EXPECT_EQ(runProgram(commandLine()), 0);
    EXPECT_EQ(readFile(uploaded()), "the notes");
}

TEST_F(BatchProgramTest, PasswordFromStandardInputOrTheOldOption) {
    trustServer();
    ::unsetenv("VELLUMO_SFTP_PASSWORD");
    EXPECT_EQ(runProgram(commandLine(), server->password() + "\n"), 0);
    EXPECT_TRUE(fs::exists(uploaded()));
    fs::remove(uploaded());

    auto args = commandLine();
    args.insert(args.begin() + 2, {"-pw", server->password()});
    EXPECT_EQ(runProgram(args), 0);
    EXPECT_TRUE(fs::exists(uploaded()));

    EXPECT_EQ(runProgram(commandLine(), "wrong\n"), 3);
}

TEST_F(BatchProgramTest, UnknownHostKeyIsRefused) {
    EXPECT_EQ(runProgram(commandLine()), 3);
    EXPECT_FALSE(fs::exists(uploaded()));
    EXPECT_FALSE(fs::exists(fs::path(root()) / "known_hosts"));
}

TEST_F(BatchProgramTest, ChangedHostKeyIsRefused) {
    trustServer();
    restartWithChangedHostKey();

    EXPECT_EQ(runProgram(commandLine()), 3);
    EXPECT_FALSE(fs::exists(uploaded()));
}

TEST_F(BatchProgramTest, FailingCommandOrBadCommandLineTellsInTheExitStatus) {
    trustServer();
    writeFile(fs::path(root()) / "drive_c" / "bad.tmp", "cd \"no/such/folder\"\r\nput -u \"C:\\docs\\notes.doc\"\r\n");
    EXPECT_EQ(runProgram(commandLine("C:\\bad.tmp")), 1);
    EXPECT_EQ(runProgram(commandLine("C:\\missing.tmp")), 2);
    EXPECT_EQ(runProgram({"-l", "teacher"}), 2);
}

}  // namespace
