// cFTP on the secure road against the loopback SFTP server.
#include "cFTP.h"

#include "MessageLoop.h"
#include "SftpClientTest.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using ftpclient::cFTP;
using ftpclient::LibraryVariant;
using testsupport::FaultPlan;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class cFTPSecureTest : public ftpclient::test::SftpClientTest {
protected:
    void TearDown() override {
        platform::setMessageLoopTurn(nullptr);
        ftp.reset();
        SftpClientTest::TearDown();
    }
    bool open() {
        if (!server) startServer();
        ftp = std::make_unique<cFTP>();
        ftp->secure(true);
        return ftp->OpenConnection(site(), server->user(), server->password());
    }
    void connect() { ASSERT_TRUE(open()) << server->log(); }
    fs::path knownHosts() const { return fs::path(root()) / "known_hosts"; }

    std::unique_ptr<cFTP> ftp;
};

TEST_F(cFTPSecureTest, UnknownHostKeyIsTrustedOnlyWhenConfirmed) {
    context.trustUnknownKeys = false;
    EXPECT_FALSE(open());
    EXPECT_EQ(context.askedFingerprint, server->hostKeyFingerprint());
    EXPECT_FALSE(fs::exists(knownHosts()));
    EXPECT_EQ(ftp->GetFTPDirectory(), "");

    context.trustUnknownKeys = true;
    connect();
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
    EXPECT_EQ(context.startFolder(), "");  // the secure road records no start folder
    ftp->CloseConnection();
    EXPECT_EQ(ftp->GetFTPDirectory(), "");

    // Known now: no question, even from a context that would refuse.
    context.trustUnknownKeys = false;
    context.askedFingerprint.clear();
    connect();
    EXPECT_EQ(context.askedFingerprint, "");

    cFTP wrongPassword;
    wrongPassword.secure(true);
    EXPECT_FALSE(wrongPassword.OpenConnection(site(), server->user(), "not-the-password"));
    EXPECT_FALSE(wrongPassword.OpenConnection(site(), server->user(), server->password() + std::string(1, '\0') + "x"));
}

TEST_F(cFTPSecureTest, ChangedHostKeyIsRefusedEvenWhenConfirmed) {
    connect();
    ftp->CloseConnection();
    const std::string oldSite = "[127.0.0.1]:" + std::to_string(server->port());
    server.reset();
    startServer(FaultPlan{.newHostKey = true});
    // The recorded key moved to the new port, as if the same server had changed its key.
    std::string entries = readFile(knownHosts());
    entries.replace(entries.find(oldSite), oldSite.size(), "[127.0.0.1]:" + std::to_string(server->port()));
    writeFile(knownHosts(), entries);

    context.trustUnknownKeys = true;
    EXPECT_FALSE(open());
    EXPECT_EQ(readFile(knownHosts()), entries);
    EXPECT_EQ(ftp->GetFTPDirectory(), "");
}

TEST_F(cFTPSecureTest, FolderAndFileOperations) {
    writeFile(serverRoot / "old.txt", "x");
    connect();
    EXPECT_TRUE(ftp->CreateFTPDirectory("My Folder"));  // blanks stay on this road
    EXPECT_TRUE(fs::is_directory(serverRoot / "My Folder"));
    EXPECT_FALSE(ftp->CreateFTPDirectory("My Folder"));
    EXPECT_TRUE(ftp->CreateFTPDirectory("/My Folder/b"));

    EXPECT_TRUE(ftp->RenameFTPFile("old.txt", "it's \"new\".txt"));
    EXPECT_TRUE(fs::exists(serverRoot / "it's \"new\".txt"));
    EXPECT_FALSE(ftp->RenameFTPFile("old.txt", "other.txt"));
    EXPECT_TRUE(ftp->DeleteFTPFile("it's \"new\".txt"));
    EXPECT_FALSE(fs::exists(serverRoot / "it's \"new\".txt"));
    EXPECT_FALSE(ftp->DeleteFTPFile("it's \"new\".txt"));

    EXPECT_FALSE(ftp->RemoveFTPDirectory("My Folder"));  // not empty
    EXPECT_TRUE(ftp->RemoveFTPDirectory("My Folder/b"));
    EXPECT_TRUE(ftp->RemoveFTPDirectory("My Folder"));
    EXPECT_FALSE(fs::exists(serverRoot / "My Folder"));
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
}

TEST_F(cFTPSecureTest, SetFTPDirectoryNeedsTheCdAndTheReportedFolder) {
    fs::create_directories(serverRoot / "a" / "b");
    fs::create_directories(serverRoot / "x" / "ab");
    connect();
    struct Case {
        std::string from, dir;
        bool result;
        std::string after;
    };
    const Case cases[] = {
        {"/", "a", true, "/a"},
        {"/a", "b", true, "/a/b"},
        {"/", "/a/b", true, "/a/b"},
        {"/", "/a/b/", false, "/a/b"},   // entered, but the server reports /a/b
        {"/x", "ab", true, "/x/ab"},
        {"/x/ab", "b", false, "/x/ab"},  // no folder b here, though /x/ab ends with b
        {"/a/b", "/a/b/missing", false, "/a/b"},
        {"/a/b", "..", true, "/a"},
        {"/a", "../x", true, "/x"},      // the cd's own result, unchecked
        {"/a", "../missing", false, "/a"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ftp->SetFTPDirectory(c.from)) << c.from;
        EXPECT_EQ(ftp->SetFTPDirectory(c.dir), c.result) << c.from << " cd " << c.dir;
        EXPECT_EQ(ftp->GetFTPDirectory(), c.after) << c.from << " cd " << c.dir;
    }
}

TEST_F(cFTPSecureTest, FileSizes) {
    writeFile(serverRoot / "a.txt", std::string(1200, 'a'));
    writeFile(serverRoot / "my file.doc", std::string(7, 'm'));
    writeFile(serverRoot / "empty.txt", "");
    writeFile(serverRoot / "docs" / "first.txt", std::string(99, 'f'));
    connect();
    const std::pair<std::string, std::int32_t> cases[] = {
        {"a.txt", 1200}, {"/a.txt", 1200}, {"my file.doc", 7}, {"empty.txt", 0},
        {"docs/first.txt", 99}, {"missing.txt", -1},
        {"docs", -1},  // a folder: its listing holds first.txt, not a size of its own
    };
    for (const auto& [name, size] : cases) EXPECT_EQ(ftp->GetFTPFileSize(name), size) << name;
    ftp->CloseConnection();
    EXPECT_EQ(ftp->GetFTPFileSize("a.txt"), -2);
}

TEST_F(cFTPSecureTest, DirectoryListing) {
    writeFile(serverRoot / "a.txt", std::string(1200, 'a'));
    writeFile(serverRoot / "b.doc", "bb");
    fs::create_directories(serverRoot / "sub");
    connect();
    auto list = ftp->GetDirectoryListing("*");
    ASSERT_TRUE(list);
    EXPECT_EQ(list, ftp->Directory());
    ASSERT_EQ(list->Count(), 3);
    ASSERT_TRUE(list->Item("a.txt"));
    EXPECT_EQ(list->Item("a.txt")->FileSize, 1200);
    EXPECT_FALSE(list->Item("a.txt")->Directory);
    EXPECT_TRUE(list->Item("sub")->Directory);

    list = ftp->GetDirectoryListing("*.doc");
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(static_cast<std::int64_t>(1))->Filename, "b.doc");

    // A failed listing is an empty list, never an earlier one.
    ftp->CloseConnection();
    list = ftp->GetDirectoryListing("*");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(ftp->Directory()->Count(), 0);
}

// One server file whose name spells listing lines in overlong forms of "|", CR and LF:
// the listing shows it as one entry with "?" in their place, and nothing else.
TEST_F(cFTPSecureTest, AForgedNameListsAsOneEntry) {
    const std::string bar = "\xC1\xBC", crlf = "\xC0\x8D\xC0\x8A";
    const std::string forged = "report.pdf" + bar + "1" + bar + "0" + bar + "f" + crlf + "evil.txt" + bar + "2" + bar +
                               "0" + bar + "f" + crlf + "evil" + bar + "0" + bar + "0" + bar + "d" + crlf + "x";
    writeFile(serverRoot / forged, "forged");
    writeFile(serverRoot / "good.txt", "good");
    connect();
    const auto list = ftp->GetDirectoryListing("*");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (const auto& entry : *list) names.push_back(entry->Filename);
    std::sort(names.begin(), names.end());
    // Not UTF-8, so read as Windows-1252, as a legacy name is: one name, nothing forged.
    const std::string shownBar = "\xC3\x81\xC2\xBC", shownBreak = "\xC3\x80\xC2\x8D\xC3\x80\xC5\xA0";
    const std::string shown = "report.pdf" + shownBar + "1" + shownBar + "0" + shownBar + "f" + shownBreak + "evil.txt" +
                              shownBar + "2" + shownBar + "0" + shownBar + "f" + shownBreak + "evil" + shownBar + "0" +
                              shownBar + "0" + shownBar + "d" + shownBreak + "x";
    EXPECT_EQ(names, (std::vector<std::string>{"good.txt", shown}));
    EXPECT_FALSE(list->Item("evil.txt"));
    ASSERT_TRUE(list->Item(shown));
    EXPECT_EQ(list->Item(shown)->FileSize, 6);

    // Nor does an overlong quote split a name into two operands: the library looks up one.
    EXPECT_EQ(ftp->GetFTPFileSize("a\xC0\xA2 \xC0\xA2/b"), -1);
    EXPECT_FALSE(ftp->DeleteFTPFile("good.txt\xC0\xA2 \xC0\xA2x"));
    EXPECT_EQ(readFile(serverRoot / "good.txt"), "good");
}

TEST_F(cFTPSecureTest, TransfersLeaveNamesAsGiven) {
    const std::string data(300000, 'd');
    writeFile(docs / "notes one.doc", data);
    connect();
    ASSERT_TRUE(ftp->CreateFTPDirectory("VL"));
    ASSERT_TRUE(ftp->SetFTPDirectory("VL"));
    EXPECT_TRUE(ftp->FTPUploadFile("C:\\docs\\notes one.doc", "it's \"b\\c\".doc"));
    EXPECT_EQ(readFile(serverRoot / "VL" / "it's \"b\\c\".doc"), data);
    EXPECT_TRUE(ftp->FTPDownloadFile("C:\\docs\\back.doc", "/VL/it's \"b\\c\".doc"));
    EXPECT_EQ(readFile(docs / "back.doc"), data);
    EXPECT_FALSE(ftp->FTPUploadFile("C:\\docs\\missing.doc", "x.doc"));
    EXPECT_FALSE(ftp->FTPDownloadFile("C:\\docs\\x.doc", "missing.doc"));
    EXPECT_FALSE(fs::exists(docs / "x.doc"));
}

// Pages travel with their folders; the archive library deletes a page alone.
TEST_F(cFTPSecureTest, PagesTravelWithTheirFolders) {
    writeFile(docs / "Tom's page.htm", "<img src=\"Tom's page_files/a.gif\">");
    writeFile(docs / "Tom's page_files" / "a.gif", "GIF");
    connect();
    ASSERT_TRUE(ftp->FTPUploadFile("C:\\docs\\Tom's page.HTM", "Tom's page.htm"));
    EXPECT_EQ(readFile(serverRoot / "Tom's page.htm"), "<img src=\"Toms_page_files/a.gif\">");
    EXPECT_EQ(readFile(serverRoot / "Toms_page_files" / "a.gif"), "GIF");
    ASSERT_TRUE(ftp->FTPDownloadFile("C:\\copy\\Tom's page.htm", "Tom's page.htm"));
    EXPECT_EQ(readFile(fs::path(root()) / "drive_c" / "copy" / "Toms_page_files" / "a.gif"), "GIF");

    context.kind = LibraryVariant::ArchiveControl;
    ASSERT_TRUE(ftp->FTPUploadFile("C:\\docs\\Tom's page.htm", "second.htm"));
    EXPECT_TRUE(ftp->DeleteFTPFile("second.htm"));
    EXPECT_FALSE(fs::exists(serverRoot / "second.htm"));
    EXPECT_TRUE(fs::exists(serverRoot / "Toms_page_files" / "a.gif"));  // shared folder stays

    context.kind = LibraryVariant::FileManager;
    EXPECT_TRUE(ftp->DeleteFTPFile("Tom's page.htm"));
    EXPECT_FALSE(fs::exists(serverRoot / "Tom's page.htm"));
    EXPECT_FALSE(fs::exists(serverRoot / "Toms_page_files"));

    // ".html" is no page: it goes alone, though a folder of that name lies beside it.
    writeFile(docs / "Tom's page.html", "<p>");
    ASSERT_TRUE(ftp->FTPUploadFile("C:\\docs\\Tom's page.html", "Tom's page.html"));
    EXPECT_TRUE(fs::exists(serverRoot / "Tom's page.html"));
    EXPECT_FALSE(fs::exists(serverRoot / "Toms_page_files"));
}

// A line break would make remote names no listing can show (a.txt would become "b\r\nc.txt"),
// a NUL would cut the command text short: such names are refused before anything is sent.
TEST_F(cFTPSecureTest, NamesWithLineBreaksOrNulAreNeverSent) {
    writeFile(serverRoot / "a.txt", "keep");
    writeFile(docs / "a.txt", "local");
    connect();
    const std::string nul = std::string("a.txt\0x", 7);
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"rename", [&] { return ftp->RenameFTPFile("a.txt", "b\r\nc.txt"); }},
        {"rename nul", [&] { return ftp->RenameFTPFile(nul, "b.txt"); }},
        {"mkdir", [&] { return ftp->CreateFTPDirectory("x\ny"); }},
        {"rmdir", [&] { return ftp->RemoveFTPDirectory(std::string("site\0", 5)); }},
        {"delete", [&] { return ftp->DeleteFTPFile(nul); }},
        {"upload", [&] { return ftp->FTPUploadFile("C:\\docs\\a.txt", "a.txt\r"); }},
        {"upload nul", [&] { return ftp->FTPUploadFile("C:\\docs\\a.txt", nul); }},
        {"download", [&] { return ftp->FTPDownloadFile(std::string("C:\\docs\\a.txt\0", 14), "a.txt"); }},
        {"cd", [&] { return ftp->SetFTPDirectory("/\n"); }},
    };
    for (const auto& [what, call] : cases) {
        EXPECT_FALSE(call()) << what;
        EXPECT_NE(ftp->GetLastErrorMessage().find("line break or NUL"), std::string::npos) << what;
    }
    EXPECT_EQ(ftp->GetFTPFileSize(nul), -2);
    EXPECT_EQ(ftp->GetDirectoryListing("*\r\n")->Count(), 0);
    EXPECT_EQ(readFile(serverRoot / "a.txt"), "keep");
    EXPECT_EQ(readFile(docs / "a.txt"), "local");
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(serverRoot)) entries += entry.exists();
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
}

// Cancel pressed while a transfer runs: the callback answers 0, the transfer fails and the
// earlier good file stays on either side. The archive library clears its flag on "Stopped".
TEST_F(cFTPSecureTest, CancelDuringATransferKeepsTheEarlierFile) {
    const std::string good(1000, 'g'), replacement(2 * 1024 * 1024, 'r');
    writeFile(docs / "new.bin", replacement);
    writeFile(docs / "good.bin", good);
    writeFile(serverRoot / "good.bin", good);
    writeFile(serverRoot / "big.bin", replacement);
    connect();
    int turns = 0;
    platform::setMessageLoopTurn([&] {
        if (++turns == 2) context.cancel = true;  // the Cancel button, mid-transfer
    });
    for (const LibraryVariant kind : {LibraryVariant::FileManager, LibraryVariant::ArchiveControl}) {
        context.kind = kind;
        const bool flagStays = kind == LibraryVariant::FileManager;

        turns = 0;
        context.cancel = false;
        EXPECT_FALSE(ftp->FTPUploadFile("C:\\docs\\new.bin", "good.bin"));
        EXPECT_GE(turns, 2);
        EXPECT_EQ(readFile(serverRoot / "good.bin"), good);
        EXPECT_EQ(context.cancel, flagStays);

        turns = 0;
        context.cancel = false;
        EXPECT_FALSE(ftp->FTPDownloadFile("C:\\docs\\good.bin", "big.bin"));
        EXPECT_EQ(readFile(docs / "good.bin"), good);
        EXPECT_EQ(context.cancel, flagStays);
    }
    std::size_t leftovers = 0;
    for (const auto& folder : {serverRoot, docs})
        for (const auto& entry : fs::directory_iterator(folder)) leftovers += entry.path().filename().string().find("part") != std::string::npos;
    EXPECT_EQ(leftovers, 0u);

    // The session goes on afterwards.
    platform::setMessageLoopTurn(nullptr);
    context.cancel = false;
    EXPECT_TRUE(ftp->FTPUploadFile("C:\\docs\\new.bin", "good.bin"));
    EXPECT_EQ(fs::file_size(serverRoot / "good.bin"), replacement.size());
}

}  // namespace

namespace {

TEST_F(cFTPSecureTest, OneClientsFailedLoginLeavesAnothersSessionAlone) {
    connect();
    cFTP other;
    other.secure(true);
    EXPECT_FALSE(other.OpenConnection(site(), server->user(), "not-the-password"));
    other.CloseConnection();
    EXPECT_EQ(ftp->GetFTPDirectory(), "/");
    EXPECT_TRUE(ftp->CreateFTPDirectory(std::string("still_here")));
}

TEST_F(cFTPSecureTest, RefusalsSayWhy) {
    FaultPlan faults;
    faults.refuseCommand = "mkdir";
    startServer(faults);
    cFTP refused;
    refused.secure(true);
    EXPECT_FALSE(refused.OpenConnection(site(), server->user(), "not-the-password"));
    EXPECT_EQ(refused.GetLastErrorMessage(), "OpenConnection: Access denied for user " + server->user() + " on " + site() + ".");

    connect();
    struct Refusal {
        std::function<bool()> call;
        std::string text;
    };
    const std::vector<Refusal> refusals = {
        {[&] { return ftp->CreateFTPDirectory(std::string("new")); },
         "CreateFTPDirectory: Cannot create the folder /new: permission denied"},
        {[&] { return ftp->DeleteFTPFile("missing.txt"); }, "DeleteFTPFile: Cannot delete /missing.txt: no such file or folder"},
        {[&] { return ftp->FTPDownloadFile("C:\\docs\\x.txt", "missing.txt"); },
         "FTPDownloadFile: Cannot open /missing.txt: no such file or folder"},
        {[&] { return ftp->SetFTPDirectory("nowhere"); }, "SetFTPDirectory: Cannot enter the folder /nowhere: no such file or folder"},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_FALSE(refusal.call());
        EXPECT_EQ(ftp->GetLastErrorMessage(), refusal.text);
    }
    // A download whose local file cannot be written says so.
    writeFile(serverRoot / "doc.txt", "remote");
    EXPECT_FALSE(ftp->FTPDownloadFile("C:\\no_such_folder\\doc.txt", "doc.txt"));
    EXPECT_NE(ftp->GetLastErrorMessage().find("FTPDownloadFile: Cannot write beside the local file"), std::string::npos)
        << ftp->GetLastErrorMessage();
}

}  // namespace
