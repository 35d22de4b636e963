// cFTP on the plain road against the loopback FTP server.
#include "cFTP.h"
#include "MessageLoop.h"

#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TestLibraryContext.h"
#include "TestServers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using ftpclient::cFTP;
using ftpclient::LibraryVariant;
using testsupport::FaultPlan;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::TestServer;

namespace {

std::string bytes(std::size_t count, char seed) {
    std::string data(count, '\0');
    for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<char>(seed + i * 7);
    return data;
}

class cFTPTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        context.start = "unset";  // the plain road must write it
        ftpclient::setLibraryContext(&context);
        serverRoot = fs::path(root()) / "site";
        local = fs::path(root()) / "local";
        fs::create_directories(serverRoot);
        fs::create_directories(local);
    }
    void TearDown() override {
        ftp.reset();
        server.reset();
        ftpclient::setLibraryContext(nullptr);
        EnvironmentTest::TearDown();
    }
    void startServer(const FaultPlan& faults = {}) { server = TestServer::start(TestServer::Kind::Ftp, serverRoot, faults); }
    std::string address() const { return server->host() + ":" + std::to_string(server->port()); }
    void connect(bool passive = true) {
        if (!server) startServer();
        ftp = std::make_unique<cFTP>();
        if (passive) ftp->SetModePassive();
        ASSERT_TRUE(ftp->OpenConnection(address(), server->user(), server->password())) << ftp->GetLastErrorMessage();
        ftp->FileTransferProgress = [this](std::int32_t& current, std::int32_t& total) {
            events.emplace_back(current, total);
        };
    }
    std::vector<fs::path> serverFiles() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(serverRoot)) names.push_back(entry.path().filename());
        return names;
    }

    ftpclient::test::TestLibraryContext context;
    fs::path serverRoot, local;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<cFTP> ftp;
    std::vector<std::pair<std::int32_t, std::int32_t>> events;
};

using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(cFTPTest, ConnectsRecordsTheStartFolderAndReportsARefusedLogin) {
    connect();
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
    EXPECT_EQ(context.start, "/");

    cFTP refused;
    EXPECT_FALSE(refused.OpenConnection(address(), server->user(), "wrong password"));
    EXPECT_EQ(refused.GetLastErrorMessage().rfind("InternetConnect error code: ", 0), 0u) << refused.GetLastErrorMessage();
    EXPECT_EQ(refused.GetFTPDirectory(), "");
    ftp->CloseConnection();
    EXPECT_EQ(ftp->GetFTPDirectory(), "");
}

TEST_F(cFTPTest, ChangesCreatesRemovesRenamesAndDeletes) {
    writeFile(serverRoot / "old.txt", "x");
    connect();
    EXPECT_TRUE(ftp->CreateFTPDirectory("My Folder"));
    EXPECT_TRUE(fs::is_directory(serverRoot / "My Folder"));
    EXPECT_TRUE(ftp->SetFTPDirectory("My Folder"));
    EXPECT_EQ(ftp->GetFTPDirectory(), "/My Folder");
    EXPECT_FALSE(ftp->SetFTPDirectory("missing"));
    EXPECT_EQ(ftp->GetLastErrorMessage().substr(0, 3), "550");  // the server's own reply
    EXPECT_EQ(ftp->GetFTPDirectory(), "/My Folder");
    EXPECT_TRUE(ftp->SetFTPDirectory(".."));
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
    EXPECT_TRUE(ftp->RemoveFTPDirectory("My Folder"));
    EXPECT_FALSE(fs::exists(serverRoot / "My Folder"));
    EXPECT_FALSE(ftp->RemoveFTPDirectory("My Folder"));

    EXPECT_TRUE(ftp->RenameFTPFile("old.txt", "new.txt"));
    EXPECT_TRUE(fs::exists(serverRoot / "new.txt"));
    EXPECT_FALSE(ftp->RenameFTPFile("old.txt", "other.txt"));
    EXPECT_TRUE(ftp->DeleteFTPFile("new.txt"));
    EXPECT_FALSE(ftp->DeleteFTPFile("new.txt"));
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");  // refusals leave the session up
}

TEST_F(cFTPTest, ArchiveLibraryCreatesFoldersWithUnderscores) {
    context.kind = LibraryVariant::ArchiveControl;
    connect();
    std::string name = "My Folder";
    EXPECT_TRUE(ftp->CreateFTPDirectory(name));
    EXPECT_EQ(name, "My_Folder");
    EXPECT_TRUE(fs::is_directory(serverRoot / "My_Folder"));
}

TEST_F(cFTPTest, NamesWithLineBreaksAreNeverSent) {
    writeFile(serverRoot / "keep.txt", "x");
    connect();
    EXPECT_FALSE(ftp->CreateFTPDirectory("a\r\nDELE keep.txt"));
    EXPECT_FALSE(ftp->DeleteFTPFile(std::string("keep.txt\0x", 10)));
    EXPECT_FALSE(ftp->RenameFTPFile("keep.txt", "b\nDELE keep.txt"));
    EXPECT_TRUE(fs::exists(serverRoot / "keep.txt"));
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
}

TEST_F(cFTPTest, FileSizeOfFoundMissingAndBlankNames) {
    writeFile(serverRoot / "a.doc", std::string(17, 'a'));
    writeFile(serverRoot / "my_file.doc", std::string(5, 'b'));   // sorts before "my file"? the "?" matches it too
    writeFile(serverRoot / "my-file.doc", std::string(9, 'c'));
    writeFile(serverRoot / "my file.doc", std::string(42, 'd'));
    connect();
    EXPECT_EQ(ftp->GetFTPFileSize("a.doc"), 17);
    EXPECT_EQ(ftp->GetFTPFileSize("A.DOC"), 17);
    EXPECT_EQ(ftp->GetFTPFileSize("missing.doc"), -1);
    EXPECT_EQ(ftp->GetFTPFileSize("my file.doc"), 42);
    EXPECT_EQ(ftp->GetFTPFileSize("my_file.doc"), 5);
}

TEST_F(cFTPTest, ListsWithAFilterAndAnEmptyFolderGivesNoList) {
    writeFile(serverRoot / "one.txt", "1");
    writeFile(serverRoot / "Two.TXT", "22");
    writeFile(serverRoot / "three.doc", "333");
    fs::create_directories(serverRoot / "sub");
    fs::create_directories(serverRoot / "empty");
    connect();
    auto list = ftp->GetDirectoryListing("*.txt");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 2);
    ASSERT_TRUE(list->Item("two.txt"));
    EXPECT_EQ(list->Item("two.txt")->FileSize, 2);
    EXPECT_FALSE(list->Item("three.doc"));
    EXPECT_EQ(ftp->Directory(), list);

    auto all = ftp->GetDirectoryListing("*");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 5);
    ASSERT_TRUE(all->Item("sub"));
    EXPECT_TRUE(all->Item("sub")->Directory);
    EXPECT_TRUE(all->Item("one.txt")->Normal);
    EXPECT_GT(all->Item("one.txt")->LastWriteTime, 40000.0);  // a date after 2009

    ASSERT_TRUE(ftp->SetFTPDirectory("empty"));
    EXPECT_FALSE(ftp->GetDirectoryListing("*"));
    EXPECT_EQ(ftp->Directory()->Count(), 0);
}

TEST_F(cFTPTest, TransfersInBlocksWithProgressInPassiveAndActiveMode) {
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const std::string data = bytes(600, passive ? 'p' : 'a');
        writeFile(local / "up.bin", data);
        connect(passive);
        events.clear();
        EXPECT_TRUE(ftp->FTPUploadFile((local / "up.bin").string(), "up.bin")) << ftp->GetLastErrorMessage();
        EXPECT_EQ(events, (Events{{255, 600}, {510, 600}, {600, 600}}));
        EXPECT_TRUE(readFile(serverRoot / "up.bin") == data);

        events.clear();
        EXPECT_TRUE(ftp->FTPDownloadFile((local / "down.bin").string(), "up.bin")) << ftp->GetLastErrorMessage();
        EXPECT_EQ(events, (Events{{255, 600}, {510, 600}, {600, 600}}));
        EXPECT_TRUE(readFile(local / "down.bin") == data);
        EXPECT_EQ(serverFiles().size(), 1u);  // no temporary name left behind
    }
}

TEST_F(cFTPTest, TrimsTheCallersTextsAndHandlesEmptyAndShortFiles) {
    writeFile(local / "empty.bin", "");
    writeFile(local / "short.bin", "tiny");
    connect();
    std::string from = "  " + (local / "empty.bin").string() + " ", to = " empty.bin  ";
    EXPECT_TRUE(ftp->FTPUploadFile(from, to));
    EXPECT_EQ(to, "empty.bin");
    EXPECT_EQ(events, (Events{{0, 0}}));
    EXPECT_TRUE(fs::exists(serverRoot / "empty.bin"));
    // An empty file comes down as an empty file.
    EXPECT_TRUE(ftp->FTPDownloadFile((local / "got-empty.bin").string(), "empty.bin"));
    EXPECT_TRUE(fs::exists(local / "got-empty.bin"));
    EXPECT_EQ(fs::file_size(local / "got-empty.bin"), 0u);

    context.cancel = true;  // read only after full blocks
    EXPECT_TRUE(ftp->FTPUploadFile((local / "short.bin").string(), "short.bin"));
    EXPECT_TRUE(ftp->FTPDownloadFile((local / "short-back.bin").string(), "short.bin"));
    EXPECT_EQ(readFile(local / "short-back.bin"), "tiny");
    EXPECT_FALSE(ftp->FTPDownloadFile((local / "x.bin").string(), "missing.bin"));
    EXPECT_FALSE(ftp->FTPUploadFile((local / "missing.bin").string(), "x.bin"));
}

TEST_F(cFTPTest, CancelKeepsTheEarlierFilesOnBothSides) {
    writeFile(serverRoot / "doc.bin", "old remote");
    writeFile(local / "doc.bin", "old local");
    writeFile(local / "new.bin", bytes(1000, 'n'));
    writeFile(serverRoot / "big.bin", bytes(1000, 'b'));
    connect();
    context.cancel = true;
    EXPECT_FALSE(ftp->FTPUploadFile((local / "new.bin").string(), "doc.bin"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(readFile(serverRoot / "doc.bin"), "old remote");
    EXPECT_EQ(serverFiles().size(), 2u);  // the partial upload is gone

    EXPECT_FALSE(ftp->FTPDownloadFile((local / "doc.bin").string(), "big.bin"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(readFile(local / "doc.bin"), "old local");
    EXPECT_EQ(std::distance(fs::directory_iterator(local), fs::directory_iterator()), 2);

    // The session is still usable after a cancel.
    context.cancel = false;
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
    EXPECT_TRUE(ftp->FTPDownloadFile((local / "doc.bin").string(), "big.bin"));
    EXPECT_TRUE(readFile(local / "doc.bin") == bytes(1000, 'b'));
}

TEST_F(cFTPTest, ClosingTheConnectionFromTheMessageLoopEndsTheTransfer) {
    // An Exit button pressed during a transfer closes the session from inside the loop turn.
    writeFile(serverRoot / "big.bin", bytes(5000, 'b'));
    writeFile(local / "doc.bin", "old local");
    writeFile(local / "new.bin", bytes(5000, 'n'));
    connect();
    int turns = 0;
    platform::setMessageLoopTurn([&] {
        if (++turns == 3) ftp->CloseConnection();
    });
    EXPECT_FALSE(ftp->FTPDownloadFile((local / "doc.bin").string(), "big.bin"));
    EXPECT_EQ(readFile(local / "doc.bin"), "old local");
    connect();
    turns = 0;
    EXPECT_FALSE(ftp->FTPUploadFile((local / "new.bin").string(), "doc.bin"));
    platform::setMessageLoopTurn(nullptr);
    EXPECT_FALSE(fs::exists(serverRoot / "doc.bin"));
}

TEST_F(cFTPTest, ADroppedSessionFailsTheTransferAndLosesNothing) {
    // Large enough that the server cuts both transfers in the middle.
    const std::string remoteData = bytes(400000, 'r'), newData = bytes(400000, 'n');
    writeFile(serverRoot / "doc.bin", remoteData);
    writeFile(local / "doc.bin", "old local");
    writeFile(local / "new.bin", newData);
    FaultPlan faults;
    faults.dropAfterBytes = 100000;
    startServer(faults);

    connect();
    EXPECT_FALSE(ftp->FTPDownloadFile((local / "doc.bin").string(), "doc.bin"));
    EXPECT_EQ(readFile(local / "doc.bin"), "old local");
    EXPECT_EQ(std::distance(fs::directory_iterator(local), fs::directory_iterator()), 2);
    EXPECT_EQ(ftp->GetFTPDirectory(), "");  // the loss is reported, not papered over
}

TEST_F(cFTPTest, ADroppedUploadKeepsTheEarlierRemoteFile) {
    const std::string remoteData = bytes(400000, 'r'), newData = bytes(400000, 'n');
    writeFile(serverRoot / "doc.bin", remoteData);
    writeFile(local / "new.bin", newData);
    FaultPlan faults;
    faults.dropAfterBytes = 100000;
    startServer(faults);
    connect(false);
    EXPECT_FALSE(ftp->FTPUploadFile((local / "new.bin").string(), "doc.bin"));
    EXPECT_TRUE(readFile(serverRoot / "doc.bin") == remoteData);
    EXPECT_EQ(ftp->GetFTPDirectory(), "");
}

TEST_F(cFTPTest, OneCallTransfers) {
    writeFile(local / "simple.bin", bytes(70000, 's'));
    connect();
    EXPECT_TRUE(ftp->SimpleFTPPutFile((local / "simple.bin").string(), "simple.bin"));
    EXPECT_TRUE(ftp->SimpleFTPGetFile((local / "simple-back.bin").string(), "simple.bin"));
    EXPECT_TRUE(readFile(local / "simple-back.bin") == bytes(70000, 's'));
    EXPECT_FALSE(ftp->SimpleFTPGetFile((local / "none.bin").string(), "none.bin"));
    EXPECT_FALSE(fs::exists(local / "none.bin"));
}

}  // namespace
