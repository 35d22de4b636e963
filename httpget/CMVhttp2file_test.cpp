#include "CMVhttp2file.h"

#include "ClassRegistry.h"
#include "InternetUrl.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TestServers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace ostrale;
using platform::Variant;
using platform::VariantArgs;
using platform::ftp::INTERNET_FLAG_RELOAD;
using platform::ftp::INTERNET_FLAG_SECURE;
using testsupport::readFile;
using testsupport::TestServer;
using testsupport::writeFile;

namespace {

using testsupport::closedPort;

// A body of several blocks whose every block differs, so a lost or repeated block shows.
std::string bigText() {
    std::string text;
    for (int i = 0; text.size() < 3 * kBlockSize + 500; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

const std::string kPage = "<html>Archive</html>\n";
const std::string kAnsiBytes = std::string("\x80\xE9", 2) + std::string(1, '\0') + "\x81";
const std::string kAnsiAsUtf8 = std::string("\xE2\x82\xAC\xC3\xA9", 5) + std::string(1, '\0') + "\xC2\x81";

}  // namespace

TEST(CMVhttp2fileFlags, HttpsAnywhereCaseSensitiveAndDontUseCache) {
    struct Case {
        const char* url;
        bool dontUseCache;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"http://example.org/a.htm", false, 0},
        {"http://example.org/a.htm", true, INTERNET_FLAG_RELOAD},
        {"https://example.org/a.htm", false, INTERNET_FLAG_SECURE},
        {"https://example.org/a.htm", true, INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE},
        {"http://example.org/go?to=https", false, INTERNET_FLAG_SECURE},
        {"HTTPS://example.org/", false, 0},
        {"http://example.org/Https", true, INTERNET_FLAG_RELOAD},
    };
    CMVhttp2file http;
    EXPECT_TRUE(http.DontUseCache);
    for (const Case& c : cases) {
        http.DontUseCache = c.dontUseCache;
        EXPECT_EQ(http.OpenFlags(c.url), c.flags) << c.url << " " << c.dontUseCache;
    }
    EXPECT_EQ(0x80800000u, INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE);
}

// The library registered in a fresh environment, the class created by identifier and used
// late-bound, against an HTTP server over a small site.
class RegisteredHttpTest : public testsupport::EnvironmentTest {
protected:
    static void SetUpTestSuite() {
        site = new testsupport::TempFolder("ostrale-site");
        writeFile(site->path() + "/page.htm", kPage);
        writeFile(site->path() + "/empty.txt", "");
        writeFile(site->path() + "/big.txt", bigText());
        writeFile(site->path() + "/ansi.bin", kAnsiBytes);
        try {
            server = TestServer::start(TestServer::Kind::Http, site->path()).release();
        } catch (const std::exception& e) {
            serverError = e.what();  // fails every test, not skips it
        }
    }
    static void TearDownTestSuite() {
        delete server;
        delete site;
    }

    void SetUp() override {
        EnvironmentTest::SetUp();
        ASSERT_NE(server, nullptr) << serverError;
        const char* bin = std::getenv("VELLUMO_BIN");
        ASSERT_NE(bin, nullptr) << "VELLUMO_BIN names the folder of the built libraries";
        ASSERT_TRUE(platform::registerLibrary(std::string(bin) + "/libOstrale.so"));
        http = platform::createObject(kCMVhttp2fileClassId);
        std::filesystem::create_directories(platform::hostPath("C:\\docs"));
        dialogs->failOnUnexpected();
    }

    // url2str late-bound: the result and the text the second argument received.
    std::pair<bool, std::string> url2str(const std::string& url) {
        VariantArgs args{Variant(url), Variant("old text")};
        const bool result = http->call("url2str", args).toBool();
        EXPECT_EQ(args[0].toString(), url);
        return {result, args[1].toString()};
    }
    bool url2file(const std::string& url, const std::string& fn) {
        VariantArgs args{Variant(url), Variant(fn)};
        return http->call("url2file", args).toBool();
    }

    static std::string url(const std::string& resource) { return server->url() + resource; }
    static std::string unreachable() { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/page.htm"; }

    static testsupport::TempFolder* site;
    static TestServer* server;
    static std::string serverError;
    platform::ObjectRef http;
    vellumo::test::ScopedScriptedDialogs dialogs;
};

testsupport::TempFolder* RegisteredHttpTest::site = nullptr;
TestServer* RegisteredHttpTest::server = nullptr;
std::string RegisteredHttpTest::serverError;

TEST_F(RegisteredHttpTest, CreatedByIdentifierAndProgrammaticName) {
    EXPECT_EQ(platform::classIdOfProgId("Ostrale.CMVhttp2file"), kCMVhttp2fileClassId);
    EXPECT_TRUE(platform::createObject("Ostrale.CMVhttp2file")->get("DontUseCache").toBool());
    EXPECT_TRUE(http->get("dontusecache").toBool());
    http->put("DontUseCache", Variant(false));
    EXPECT_FALSE(http->get("DontUseCache").toBool());

    VariantArgs one{Variant(url("page.htm"))};
    for (const char* member : {"url2str", "url2file"}) {
        try {
            http->call(member, one);
            ADD_FAILURE() << member;
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 449);
        }
    }
}

TEST_F(RegisteredHttpTest, Url2strGivesTheWholeBodyWithAndWithoutCache) {
    struct Case {
        std::string resource;
        std::string text;
    };
    const Case cases[] = {
        {"page.htm", kPage},
        {"page.htm?from=https", kPage},  // secure flag on a plain URL still fetches it
        {"empty.txt", ""},
        {"big.txt", bigText()},
        {"ansi.bin", kAnsiAsUtf8},
    };
    for (bool dontUseCache : {true, false}) {
        http->put("DontUseCache", Variant(dontUseCache));
        for (const Case& c : cases) {
            const auto [result, text] = url2str(url(c.resource));
            EXPECT_TRUE(result) << c.resource;
            EXPECT_EQ(text, c.text) << c.resource << " " << server->log();
        }
    }
}

TEST_F(RegisteredHttpTest, Url2strFailuresStandInTheText) {
    // Not found: the server's error page, like any other body.
    const auto [found, page] = url2str(url("missing.htm"));
    EXPECT_TRUE(found);
    EXPECT_NE(page.find("Error code: 404"), std::string::npos) << page;
    EXPECT_NE(page.find("</html>"), std::string::npos) << page;

    const auto [reached, error] = url2str(unreachable());
    EXPECT_TRUE(reached);
    EXPECT_EQ(error, "error (wininet.dll,12029)");
    // A failure earlier on the thread does not spoil the next fetch.
    EXPECT_EQ(url2str(url("page.htm")).second, kPage);
}

TEST_F(RegisteredHttpTest, Url2fileWritesExactlyTheNewBytes) {
    const std::string target = platform::hostPath("C:\\docs\\out.htm");
    writeFile(target, std::string(10000, 'o'));  // longer than what comes
    EXPECT_TRUE(url2file(url("page.htm"), "C:\\docs\\out.htm"));
    EXPECT_EQ(readFile(target), kPage);

    EXPECT_TRUE(url2file(url("ansi.bin"), "c:\\DOCS\\new.bin"));
    EXPECT_EQ(readFile(platform::hostPath("C:\\docs\\new.bin")), kAnsiBytes);

    EXPECT_TRUE(url2file(url("big.txt"), "C:\\docs\\out.htm"));
    EXPECT_EQ(readFile(target), bigText());
    EXPECT_TRUE(url2file(url("empty.txt"), "C:\\docs\\out.htm"));
    EXPECT_EQ(readFile(target), "");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::hostPath("C:\\docs")),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(RegisteredHttpTest, Url2fileIntoAMissingFolderShowsTheError) {
    dialogs->answer(platform::vbOK);
    EXPECT_FALSE(url2file(url("page.htm"), "C:\\no such folder\\out.htm"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Error 76\r\nPath not found");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_EQ(dialogs->last().title, "Error");
    EXPECT_FALSE(std::filesystem::exists(platform::hostPath("C:\\no such folder")));

    // A folder in the file's place is refused the same way and left alone.
    dialogs->answer(platform::vbOK);
    EXPECT_FALSE(url2file(url("page.htm"), "C:\\docs"));
    EXPECT_EQ(dialogs->last().prompt, "Error 75\r\nPath/File access error");
    EXPECT_TRUE(std::filesystem::is_directory(platform::hostPath("C:\\docs")));
}

TEST_F(RegisteredHttpTest, Url2fileKeepsAGoodFileWhenTheFetchFails) {
    const std::string target = platform::hostPath("C:\\docs\\out.htm");
    writeFile(target, kPage);
    EXPECT_FALSE(url2file(unreachable(), "C:\\docs\\out.htm"));
    EXPECT_EQ(readFile(target), kPage);
    EXPECT_FALSE(url2file(unreachable(), "C:\\docs\\never.htm"));
    EXPECT_FALSE(std::filesystem::exists(platform::hostPath("C:\\docs\\never.htm")));
    EXPECT_TRUE(dialogs->boxes().empty());
}
