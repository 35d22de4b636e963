// What each member of cFTP sends on the plain road, counted by the loopback FTP server:
// a transfer takes one data connection and the commands it needs, no more.
#include "cFTP.h"

#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TestLibraryContext.h"
#include "TestServers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using ftpclient::cFTP;
using testsupport::TestServer;

namespace {

struct MemberCase {
    const char* member;
    std::function<bool(cFTP&, const fs::path& local)> call;
    std::size_t mostCommands;
};

std::string joined(const std::vector<std::string>& verbs, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < verbs.size(); ++i) text += verbs[i] + " ";
    return text;
}

class cFTPCommandsTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        context.kind = ftpclient::LibraryVariant::ArchiveControl;
        ftpclient::setLibraryContext(&context);
        site = fs::path(root()) / "site";
        local = fs::path(root()) / "local";
        fs::create_directories(site / "docs");
        fs::create_directories(local);
        testsupport::writeFile(site / "docs" / "notes.txt", std::string(5000, 'n'));
        testsupport::writeFile(site / "docs" / "other.txt", std::string(700, 'o'));
        testsupport::writeFile(local / "up.txt", std::string(3000, 'u'));
        server = TestServer::start(TestServer::Kind::Ftp, site.string());
        ftp.SetModePassive();
        ASSERT_TRUE(ftp.OpenConnection(server->host() + ":" + std::to_string(server->port()), server->user(),
                                       server->password()));
        ASSERT_TRUE(ftp.SetFTPDirectory("/docs"));
        // One transfer each way first: the transfer type is then settled, as within any run.
        ASSERT_TRUE(ftp.FTPDownloadFile((local / "warm.txt").string(), "other.txt"));
        ASSERT_TRUE(ftp.FTPUploadFile((local / "up.txt").string(), "warm-up.txt"));
    }
    void TearDown() override {
        ftp.CloseConnection();
        server.reset();
        ftpclient::setLibraryContext(nullptr);
        EnvironmentTest::TearDown();
    }

    ftpclient::test::TestLibraryContext context;
    fs::path site, local;
    std::unique_ptr<TestServer> server;
    cFTP ftp;
};

TEST_F(cFTPCommandsTest, EachMemberSendsNoMoreThanItNeeds) {
    const MemberCase cases[] = {
        {"GetFTPDirectory", [](cFTP& f, const fs::path&) { return f.GetFTPDirectory() == "/docs"; }, 0},
        {"GetFTPFileSize", [](cFTP& f, const fs::path&) { return f.GetFTPFileSize("notes.txt") == 5000; }, 1},
        {"FTPDownloadFile",
         [](cFTP& f, const fs::path& l) { return f.FTPDownloadFile((l / "notes.txt").string(), "notes.txt"); }, 3},
        {"FTPUploadFile", [](cFTP& f, const fs::path& l) { return f.FTPUploadFile((l / "up.txt").string(), "up.txt"); },
         4},
        {"RenameFTPFile", [](cFTP& f, const fs::path&) { return f.RenameFTPFile("up.txt", "moved.txt"); }, 2},
        {"DeleteFTPFile", [](cFTP& f, const fs::path&) { return f.DeleteFTPFile("moved.txt"); }, 1},
        {"CreateFTPDirectory", [](cFTP& f, const fs::path&) { return f.CreateFTPDirectory(std::string("sub")); }, 1},
        {"SetFTPDirectory", [](cFTP& f, const fs::path&) { return f.SetFTPDirectory("sub"); }, 3},
        {"SetFTPDirectory ..", [](cFTP& f, const fs::path&) { return f.SetFTPDirectory(".."); }, 3},
        {"RemoveFTPDirectory", [](cFTP& f, const fs::path&) { return f.RemoveFTPDirectory("sub"); }, 1},
        {"GetDirectoryListing",
         [](cFTP& f, const fs::path&) {
             auto list = f.GetDirectoryListing("*");
             return list && list->Count() >= 2;
         },
         3},
        // The listing just made gives the size: only the transfer's own commands go, with the
        // type back to binary after the listing's ASCII.
        {"FTPDownloadFile of a listed file",
         [](cFTP& f, const fs::path& l) { return f.FTPDownloadFile((l / "listed.txt").string(), "/docs/notes.txt"); },
         3},
    };
    for (const auto& c : cases) {
        const std::size_t before = server->commands().size();
        EXPECT_TRUE(c.call(ftp, local)) << c.member << ": " << ftp.GetLastErrorMessage();
        const auto after = server->commands();
        EXPECT_LE(after.size() - before, c.mostCommands) << c.member << " sent " << joined(after, before);
    }
    EXPECT_TRUE(testsupport::readFile(local / "notes.txt") == std::string(5000, 'n'));
    EXPECT_TRUE(testsupport::readFile(local / "listed.txt") == std::string(5000, 'n'));
    EXPECT_TRUE(testsupport::readFile(site / "docs" / "warm-up.txt") == std::string(3000, 'u'));
}

// A listed size is only what the file had then: a file that grew or shrank since the
// listing comes down whole, and one that is gone is not found.
TEST_F(cFTPCommandsTest, AFileChangedSinceItsListingComesDownWhole) {
    ASSERT_TRUE(ftp.GetDirectoryListing("*"));
    testsupport::writeFile(site / "docs" / "notes.txt", std::string(9000, 'g'));
    testsupport::writeFile(site / "docs" / "other.txt", "short");
    fs::remove(site / "docs" / "warm-up.txt");
    EXPECT_TRUE(ftp.FTPDownloadFile((local / "grown.txt").string(), "notes.txt")) << ftp.GetLastErrorMessage();
    EXPECT_TRUE(testsupport::readFile(local / "grown.txt") == std::string(9000, 'g'));
    EXPECT_TRUE(ftp.FTPDownloadFile((local / "shrunk.txt").string(), "other.txt")) << ftp.GetLastErrorMessage();
    EXPECT_EQ(testsupport::readFile(local / "shrunk.txt"), "short");
    EXPECT_FALSE(ftp.FTPDownloadFile((local / "gone.txt").string(), "warm-up.txt"));
    EXPECT_FALSE(fs::exists(local / "gone.txt"));
}

TEST_F(cFTPCommandsTest, TheSizeOfOneFileStillHonoursLetterCaseAndMissingFiles) {
    EXPECT_EQ(ftp.GetFTPFileSize("NOTES.TXT"), 5000);  // the server knows only notes.txt
    EXPECT_EQ(ftp.GetFTPFileSize("missing.txt"), -1);
    EXPECT_EQ(ftp.GetFTPFileSize("/docs/other.txt"), 700);
}

}  // namespace
