// The library's commands against the loopback SFTP server.
#include "SecureFtpLibrary.h"

#include "CommandText.h"
#include "SftpServerTest.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The fingerprint the confirmation accepts, and what it was asked.
std::string trustedFingerprint;
std::string askedFingerprint;
int confirmKnownFingerprint(const char*, const char* fingerprint) {
    askedFingerprint = fingerprint;
    return trustedFingerprint == fingerprint;
}
int confirmAnything(const char*, const char*) { return 1; }

// The status callback's behaviour for one test.
std::function<std::int32_t()> onStatus;
std::vector<std::string> statusTexts;
std::int32_t statusCallback() {
    char status[8192];
    sftp::FtpGetStatus(status, sizeof status);
    statusTexts.push_back(status);
    return onStatus ? onStatus() : 1;
}

class SecureFtpLibraryTest : public testsupport::SftpServerTest {
protected:
    void SetUp() override {
        SftpServerTest::SetUp();
        startServer();
        trustedFingerprint = server->hostKeyFingerprint();
        askedFingerprint.clear();
        onStatus = nullptr;
        statusTexts.clear();
    }
    void TearDown() override {
        sftp::FtpExit();
        SftpServerTest::TearDown();
    }

    int connect(sftp::HostKeyConfirmation confirm = confirmKnownFingerprint) {
        return sftp::FtpConnect(server->user().c_str(), server->password().c_str(), site().c_str(), reply,
                                sizeof reply, statusCallback, confirm);
    }

    // One command composed the way the FTP client composes it.
    int command(const std::string& keyword, const std::vector<std::string>& operands = {}) {
        const std::string text = sftp::composeCommand(keyword, operands);
        return sftp::FtpCmd(text.c_str(), reply, sizeof reply);
    }

    fs::path local(const std::string& name) const { return fs::path(root()) / "drive_c" / "docs" / name; }

    char reply[8192] = {};
};

TEST_F(SecureFtpLibraryTest, UnknownHostKeyNeedsConfirmationOfItsFingerprint) {
    EXPECT_EQ(connect(nullptr), 0);
    EXPECT_NE(std::string(reply).find("not known"), std::string::npos) << reply;
    EXPECT_FALSE(fs::exists(fs::path(root()) / "known_hosts"));

    trustedFingerprint = "SHA256:somebody-else";
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(askedFingerprint, server->hostKeyFingerprint());

    trustedFingerprint = server->hostKeyFingerprint();
    ASSERT_EQ(connect(), 1) << reply;
    EXPECT_TRUE(fs::exists(fs::path(root()) / "known_hosts"));
    // Known now: no question is asked.
    sftp::FtpClose(reply, sizeof reply);
    askedFingerprint.clear();
    EXPECT_EQ(connect(nullptr), 1) << reply;
    EXPECT_EQ(askedFingerprint, "");
}

TEST_F(SecureFtpLibraryTest, ChangedHostKeyIsRefusedEvenWhenConfirmed) {
    ASSERT_EQ(connect(), 1) << reply;
    sftp::FtpClose(reply, sizeof reply);
    const std::string entries = restartWithChangedHostKey();
    const fs::path knownHosts = fs::path(root()) / "known_hosts";

    EXPECT_EQ(connect(confirmAnything), 0);
    EXPECT_NE(std::string(reply).find("has changed"), std::string::npos) << reply;
    EXPECT_EQ(readFile(knownHosts), entries);
    EXPECT_EQ(command("pwd"), 0);
}

TEST_F(SecureFtpLibraryTest, WrongPasswordIsRefusedWithoutShowingIt) {
    EXPECT_EQ(sftp::FtpConnect(server->user().c_str(), "wrong-pw-123", site().c_str(), reply, sizeof reply,
                               statusCallback, confirmKnownFingerprint),
              0);
    EXPECT_NE(std::string(reply).find("Access denied"), std::string::npos) << reply;
    EXPECT_EQ(std::string(reply).find("wrong-pw-123"), std::string::npos);
}

TEST_F(SecureFtpLibraryTest, EveryCommandText) {
    ASSERT_EQ(connect(), 1) << reply;
    const std::string odd = "it's \"a\" b\\c.txt";  // quote and backslash inside an operand
    writeFile(local("notes one.doc"), std::string(100000, 'n'));

    EXPECT_EQ(command("pwd"), 1);
    EXPECT_EQ(std::string(reply), "/");
    EXPECT_EQ(command("mkdir ", {"VL"}), 1) << reply;
    EXPECT_EQ(command("mkdir ", {"VL"}), 0);  // exists already
    EXPECT_EQ(command("cd ", {"VL"}), 1) << reply;
    EXPECT_EQ(command("pwd"), 1);
    EXPECT_EQ(std::string(reply), "/VL");
    EXPECT_EQ(command("cd ", {"missing"}), 0);

    EXPECT_EQ(command("put ", {"C:\\docs\\notes one.doc", "notes one.doc"}), 1) << reply;
    EXPECT_EQ(readFile(serverRoot / "VL" / "notes one.doc"), std::string(100000, 'n'));
    EXPECT_EQ(command("put ", {"C:\\docs\\notes one.doc", odd}), 1) << reply;
    EXPECT_TRUE(fs::exists(serverRoot / "VL" / odd));
    EXPECT_EQ(command("put ", {"C:\\docs\\missing.doc", "x.doc"}), 0);

    EXPECT_EQ(command("dir ", {odd}), 1);
    EXPECT_EQ(std::string(reply).substr(0, odd.size() + 8), odd + "|100000|");
    EXPECT_EQ(command("dir ", {"nothing.doc"}), 1);
    EXPECT_EQ(std::string(reply), "");
    EXPECT_EQ(command("mkdir ", {"sub"}), 1);
    EXPECT_EQ(command("dir ", {"*"}), 1);
    const std::string listing = reply;
    EXPECT_NE(listing.find("notes one.doc|100000|"), std::string::npos) << listing;
    EXPECT_NE(listing.find("|d\r\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("|.|"), std::string::npos);
    EXPECT_EQ(command("dir ", {"/VL"}), 1);
    EXPECT_EQ(std::string(reply).size(), listing.size());
    EXPECT_EQ(command("dir ", {"*.doc"}), 1);
    EXPECT_EQ(std::string(reply).find("sub|"), std::string::npos);

    EXPECT_EQ(command("get ", {odd, "C:\\docs\\back.doc"}), 1) << reply;
    EXPECT_EQ(readFile(local("back.doc")), std::string(100000, 'n'));
    EXPECT_EQ(command("ren ", {odd, "renamed.doc"}), 1) << reply;
    EXPECT_TRUE(fs::exists(serverRoot / "VL" / "renamed.doc"));
    EXPECT_EQ(command("del ", {"renamed.doc"}), 1) << reply;
    EXPECT_FALSE(fs::exists(serverRoot / "VL" / "renamed.doc"));
    EXPECT_EQ(command("del ", {"renamed.doc"}), 0);
    EXPECT_EQ(command("rmdir ", {"sub"}), 1) << reply;
    EXPECT_EQ(command("cd ", {".."}), 1);
    EXPECT_EQ(command("rmdir ", {"VL"}), 0);  // not empty
    EXPECT_EQ(command("cd ", {"/VL"}), 1);
    EXPECT_EQ(std::string(reply), "/VL");

    EXPECT_EQ(sftp::FtpCmd("ren \"unterminated", reply, sizeof reply), 0);
    EXPECT_EQ(sftp::FtpCmd("format \"C:\"", reply, sizeof reply), 0);
    EXPECT_EQ(sftp::FtpPwd(reply, sizeof reply), 1);
    EXPECT_EQ(std::string(reply), "/VL");
    EXPECT_EQ(sftp::FtpClose(reply, sizeof reply), 1);
    EXPECT_EQ(command("pwd"), 0);
}

TEST_F(SecureFtpLibraryTest, RepliesNeverOverflowAndListingsEndAtAWholeLine) {
    ASSERT_EQ(connect(), 1) << reply;
    for (int i = 0; i < 30; ++i) writeFile(serverRoot / ("file" + std::to_string(i) + ".txt"), "x");
    char small[64 + 8];
    std::fill(std::begin(small), std::end(small), '#');
    const std::string dir = sftp::composeCommand("dir ", {"*"});
    EXPECT_EQ(sftp::FtpCmd(dir.c_str(), small, 64), 1);
    const std::string cut = small;
    ASSERT_LT(cut.size(), 64u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\r\n");
    EXPECT_EQ(std::string(small + 64, 8), std::string(8, '#'));
    std::fill(std::begin(small), std::end(small), '#');
    EXPECT_EQ(sftp::FtpCmd("pwd", small, 1), 1);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(small[1], '#');
}

TEST_F(SecureFtpLibraryTest, TransfersReportProgressAndStopOnRequest) {
    ASSERT_EQ(connect(), 1) << reply;
    const std::string good(300000, 'g'), big(2000000, 'b');
    writeFile(serverRoot / "page.zip", good);
    writeFile(local("page.zip"), good);
    writeFile(local("big.zip"), big);

    ASSERT_EQ(command("put ", {"C:\\docs\\big.zip", "big.zip"}), 1) << reply;
    ASSERT_GE(statusTexts.size(), 2000000u / (128 * 1024));
    EXPECT_EQ(statusTexts.front(), "put big.zip,0,0");
    EXPECT_EQ(statusTexts.back(), "put big.zip,100,2000000");

    // Stopped upload: the good remote file stays, no temporary file is left.
    int calls = 0;
    onStatus = [&] { return ++calls < 3 ? 1 : 0; };
    statusTexts.clear();
    EXPECT_EQ(command("put ", {"C:\\docs\\big.zip", "page.zip"}), 0);
    EXPECT_EQ(std::string(reply), "Stopped");
    ASSERT_EQ(statusTexts.size(), 4u);  // three, then once more to hear "Stopped"
    EXPECT_EQ(statusTexts.back().rfind("Stopped big.zip,", 0), 0u) << statusTexts.back();
    EXPECT_EQ(readFile(serverRoot / "page.zip"), good);
    EXPECT_EQ(std::distance(fs::directory_iterator(serverRoot), fs::directory_iterator()), 2);

    // Stopped download: the good local file stays, no partial file is left.
    calls = 0;
    EXPECT_EQ(command("get ", {"big.zip", "C:\\docs\\page.zip"}), 0);
    EXPECT_EQ(readFile(local("page.zip")), good);
    EXPECT_EQ(std::distance(fs::directory_iterator(local("").parent_path()), fs::directory_iterator()), 2);

    // A failed download (the file vanished) leaves the good local file as well.
    onStatus = nullptr;
    EXPECT_EQ(command("get ", {"gone.zip", "C:\\docs\\page.zip"}), 0);
    EXPECT_EQ(readFile(local("page.zip")), good);

    // A comma in a name does not shift the status fields.
    writeFile(local("a,b.zip"), "12345");
    statusTexts.clear();
    EXPECT_EQ(command("put ", {"C:\\docs\\a,b.zip", "a,b.zip"}), 1) << reply;
    EXPECT_EQ(statusTexts.back(), "put a;b.zip,100,5");
    EXPECT_TRUE(fs::exists(serverRoot / "a,b.zip"));
}

TEST_F(SecureFtpLibraryTest, PagesTravelWithTheirFolders) {
    ASSERT_EQ(connect(), 1) << reply;
    writeFile(local("Tom's page.htm"), "<img src=\"Tom's page_files/a.gif\"><img src=\"Tom's page_files/b.png\">");
    writeFile(local("Tom's page_files/a.gif"), "GIF");
    writeFile(local("Tom's page_files/b.png"), "PNG");
    writeFile(local("Tom's page_files/Thumbs.db"), "DB");

    ASSERT_EQ(command("put -h ", {"C:\\docs\\Tom's page.htm", "Tom's page.htm"}), 1) << reply;
    EXPECT_EQ(readFile(serverRoot / "Tom's page.htm"),
              "<img src=\"Toms_page_files/a.gif\"><img src=\"Toms_page_files/b.png\">");
    EXPECT_EQ(readFile(serverRoot / "Toms_page_files" / "a.gif"), "GIF");
    EXPECT_FALSE(fs::exists(serverRoot / "Toms_page_files" / "Thumbs.db"));

    ASSERT_EQ(command("get -h ", {"Tom's page.htm", "C:\\copy\\Tom's page.htm"}), 1) << reply;
    const fs::path copy = fs::path(root()) / "drive_c" / "copy";
    EXPECT_EQ(readFile(copy / "Toms_page_files" / "b.png"), "PNG");
    EXPECT_EQ(readFile(copy / "Tom's page.htm"), readFile(serverRoot / "Tom's page.htm"));

    ASSERT_EQ(command("del -h ", {"Tom's page.htm"}), 1) << reply;
    EXPECT_FALSE(fs::exists(serverRoot / "Tom's page.htm"));
    EXPECT_FALSE(fs::exists(serverRoot / "Toms_page_files"));

    // Without "-h" a page goes alone.
    ASSERT_EQ(command("put ", {"C:\\docs\\Tom's page.htm", "p.htm"}), 1) << reply;
    EXPECT_FALSE(fs::exists(serverRoot / "Toms_page_files"));
}

}  // namespace

// A connection the server dropped during a command leaves no open-looking session behind:
// the folder is no longer answered, so the caller knows to connect again.
TEST_F(SecureFtpLibraryTest, ASessionTheServerDroppedAnswersAsClosed) {
    testsupport::FaultPlan faults;
    faults.dropAfterCommand = "remove";
    startServer(faults);
    ASSERT_EQ(connect(confirmAnything), 1) << reply;
    writeFile(serverRoot / "gone.txt", "x");
    ASSERT_EQ(command("pwd"), 1);
    EXPECT_EQ(command("del ", {"gone.txt"}), 0);
    EXPECT_EQ(command("pwd"), 0);
    EXPECT_STREQ(reply, "Not connected.");
    EXPECT_EQ(command("dir ", {"*"}), 0);
}
