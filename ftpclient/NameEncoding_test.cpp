// One name encoding on both roads: names with characters beyond ASCII keep one name on
// the server per road, list, size, download, rename and delete by that name, and the
// archive index page's link to each fetches the file from the web server.
#include "PageText.h"
#include "cFTP.h"

#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TestLibraryContext.h"
#include "TestServers.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using ftpclient::cFTP;
using testsupport::FaultPlan;
using testsupport::readFile;
using testsupport::TestServer;
using testsupport::writeFile;

namespace {

const std::string kUebung = "\xC3\x9C" "bung 1.txt";                  // "Übung 1.txt"
const std::string kCafe = "Caf\xC3\xA9 \xE2\x82\xAC.doc";              // "Café €.doc"
const std::string kUebungAnsi = "\xDC" "bung 1.txt";
const std::string kCafeAnsi = "Caf\xE9 \x80.doc";

enum class Road { PlainUtf8, PlainWindows1252, Secure };

std::string roadName(const testing::TestParamInfo<Road>& info) {
    switch (info.param) {
    case Road::PlainUtf8: return "PlainUtf8";
    case Road::PlainWindows1252: return "PlainWindows1252";
    case Road::Secure: return "Secure";
    }
    return "";
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink) {
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

// The body of an HTTP GET, or "" with status != 200.
std::string httpGet(const std::string& url, long& status) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return body;
}

// The doPopup argument of a file row.
std::string popupLink(const std::string& row) {
    const auto start = row.find("doPopup('") + 9;
    return row.substr(start, row.find("');", start) - start);
}

class NameEncodingTest : public testsupport::EnvironmentTest, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        context.trustUnknownKeys = true;
        ftpclient::setLibraryContext(&context);
        serverRoot = fs::path(root()) / "site";
        fs::create_directories(serverRoot / "Sept_2006");
        fs::create_directories(fs::path(root()) / "drive_c" / "docs");
        fs::create_directories(fs::path(root()) / "drive_c" / "back");
        FaultPlan faults;
        faults.noUtf8 = GetParam() == Road::PlainWindows1252;
        const bool secure = GetParam() == Road::Secure;
        server = TestServer::start(secure ? TestServer::Kind::Sftp : TestServer::Kind::Ftp, serverRoot.string(), faults,
                                   (fs::path(root()) / "host_key").string());
        web = TestServer::start(TestServer::Kind::Http, serverRoot.string());
        ftp = std::make_unique<cFTP>();
        ftp->secure(secure);
        ftp->SetModePassive();
        ASSERT_TRUE(ftp->OpenConnection(server->host() + ":" + std::to_string(server->port()), server->user(),
                                        server->password()))
            << server->log();
        ASSERT_TRUE(ftp->SetFTPDirectory("/Sept_2006"));
    }
    void TearDown() override {
        ftp.reset();
        web.reset();
        server.reset();
        ftpclient::setLibraryContext(nullptr);
        EnvironmentTest::TearDown();
    }
    bool utf8Road() const { return GetParam() != Road::PlainWindows1252; }
    fs::path onServer(const std::string& bytes) const { return serverRoot / "Sept_2006" / bytes; }
    std::string fetchThroughPage(const std::string& name) {
        ftp->GetDirectoryListing("*");
        const auto entry = ftp->Directory()->Item(name);
        if (!entry) return "no entry " + name;
        // The row the archive index page gets for this entry.
        std::string rows;
        ftpclient::BuildFileRows(rows, *ftp->Directory(), "Sept_2006");
        const std::string shown = "');\">" + ftpclient::DisplayName(entry->Filename) + "</a>";
        const auto end = rows.find(shown);
        if (end == std::string::npos) return "no row for " + name;
        const std::string row = rows.substr(rows.rfind("<tr>", end), end + shown.size() - rows.rfind("<tr>", end));
        long status = 0;
        // As a browser does with the link, blanks go as "%20"; the rest as the page has it.
        std::string link;
        for (char c : popupLink(row)) link += c == ' ' ? std::string("%20") : std::string(1, c);
        const std::string body = httpGet(web->url() + link, status);
        return status == 200 ? body : "HTTP " + std::to_string(status) + " for " + popupLink(row);
    }

    ftpclient::test::TestLibraryContext context;
    fs::path serverRoot;
    std::unique_ptr<TestServer> server, web;
    std::unique_ptr<cFTP> ftp;
};

TEST_P(NameEncodingTest, NamesKeepOneFormOnTheServerAndWorkByThatName) {
    struct Document {
        std::string name, ansi, content;
    } documents[] = {{kUebung, kUebungAnsi, "first document"}, {kCafe, kCafeAnsi, std::string(700, 'c')}};
    for (const Document& d : documents) {
        writeFile((fs::path(root()) / "drive_c" / "docs" / d.name).string(), d.content);
        ASSERT_TRUE(ftp->FTPUploadFile("C:\\docs\\" + d.name, d.name)) << ftp->GetLastErrorMessage();
        const std::string stored = utf8Road() ? d.name : d.ansi;
        EXPECT_TRUE(fs::exists(onServer(stored))) << d.name;
        EXPECT_FALSE(fs::exists(onServer(utf8Road() ? d.ansi : d.name))) << d.name;
    }
    ASSERT_TRUE(ftp->GetDirectoryListing("*"));
    EXPECT_EQ(ftp->Directory()->Count(), 2);
    for (const Document& d : documents) {
        SCOPED_TRACE(d.name);
        const auto entry = ftp->Directory()->Item(d.name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Filename, d.name);
        EXPECT_EQ(entry->FileSize, static_cast<std::int32_t>(d.content.size()));
        EXPECT_EQ(ftp->GetFTPFileSize(d.name), static_cast<std::int32_t>(d.content.size()));
        ASSERT_TRUE(ftp->FTPDownloadFile("C:\\back\\" + d.name, d.name)) << ftp->GetLastErrorMessage();
        EXPECT_EQ(readFile((fs::path(root()) / "drive_c" / "back" / d.name).string()), d.content);
        EXPECT_EQ(fetchThroughPage(d.name), d.content);
    }
    // The page's link for an ASCII name is the name itself.
    EXPECT_EQ(popupLink(ftpclient::FileRow("Tom_notes.doc", "Sept_2006")), "Sept_2006/Tom_notes.doc");

    const std::string renamed = "\xC3\x9C" "bung 2.txt";
    ASSERT_TRUE(ftp->RenameFTPFile(kUebung, renamed)) << ftp->GetLastErrorMessage();
    EXPECT_TRUE(fs::exists(onServer(utf8Road() ? renamed : "\xDC" "bung 2.txt")));
    EXPECT_FALSE(fs::exists(onServer(utf8Road() ? kUebung : kUebungAnsi)));
    ASSERT_TRUE(ftp->DeleteFTPFile(renamed));
    ASSERT_TRUE(ftp->DeleteFTPFile(kCafe));
    EXPECT_TRUE(fs::is_empty(serverRoot / "Sept_2006"));
}

INSTANTIATE_TEST_SUITE_P(Roads, NameEncodingTest,
                         testing::Values(Road::PlainUtf8, Road::PlainWindows1252, Road::Secure), roadName);

// A name the server holds in Windows-1252 bytes on the UTF-8 road is shown as text and
// named by its own bytes afterwards.
class LegacyNameTest : public NameEncodingTest {};

TEST_P(LegacyNameTest, AListedNameIsNamedByTheBytesTheServerListed) {
    writeFile(onServer(kUebungAnsi).string(), "legacy bytes");
    ASSERT_TRUE(ftp->GetDirectoryListing("*"));
    const auto entry = ftp->Directory()->Item(kUebung);
    ASSERT_TRUE(entry);
    EXPECT_EQ(ftp->GetFTPFileSize(kUebung), 12);
    ASSERT_TRUE(ftp->FTPDownloadFile("C:\\back\\old.txt", kUebung)) << ftp->GetLastErrorMessage();
    EXPECT_EQ(readFile((fs::path(root()) / "drive_c" / "back" / "old.txt").string()), "legacy bytes");
    ASSERT_TRUE(ftp->RenameFTPFile(kUebung, "renamed.txt"));
    EXPECT_TRUE(fs::exists(onServer("renamed.txt")));
    EXPECT_FALSE(fs::exists(onServer(kUebungAnsi)));
}

// pyftpdlib in UTF-8 mode cannot list names that are not UTF-8; the SFTP server can.
INSTANTIATE_TEST_SUITE_P(Roads, LegacyNameTest, testing::Values(Road::Secure), roadName);

}  // namespace
