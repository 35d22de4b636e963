#include "frmMsg.h"

#include "ModuleState.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "TestServers.h"

#include "CryptClient.h"
#include "Forms.h"
#include "cFTP.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using archivectl::moduleState;
using testsupport::TestServer;

TEST(SiteTextSplit, GivesHostAndRemoteRoot) {
    struct Case {
        const char* site;
        const char* host;
        const char* root;
        const char* above;
    };
    for (const Case& c : {Case{"H/www", "H", "/www/VL", "/www"},
                          Case{"H", "", "/VL", "/"},
                          Case{"H/home/t1/www", "H", "/home/t1/www/VL", "/home/t1/www"},
                          Case{"H/www/", "H", "/www/VL", "/www"},  // a trailing "/" is no path
                          Case{"H/", "H", "/VL", "/"},
                          Case{"H/a//b", "H", "/a/b/VL", "/a/b"}}) {
        const archivectl::SiteSplit split = archivectl::SplitSiteText(c.site);
        EXPECT_EQ(split.host, c.host) << c.site;
        EXPECT_EQ(split.remoteRoot, c.root) << c.site;
        EXPECT_EQ(archivectl::FolderAboveRoot(split.remoteRoot), c.above) << c.site;
    }
}

namespace {

class ConnectTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        site = fs::path(root()) / "site";
        fs::create_directories(site / "www");
        server = TestServer::start(TestServer::Kind::Ftp, site.string());
        auto& state = moduleState();
        state.ftpSession = std::make_shared<ftpclient::cFTP>();
        state.ftpUser = server->user();
        state.ftpPassword = server->password();
    }
    void TearDown() override {
        moduleState().ftpSession.reset();
        server.reset();
        ProgramFolderTest::TearDown();
    }
    std::string address() const { return server->host() + ":" + std::to_string(server->port()); }

    fs::path site;
    std::unique_ptr<TestServer> server;
};

}  // namespace

TEST_F(ConnectTest, StoredSiteOfTheSubjectGivesTheRootBelowTheLoginFolder) {
    auto& state = moduleState();
    auto crypt = mvcrypt::createCMVCrypt();
    archivectl::WriteSetting("MATH", "ftpSite", crypt->EncryptText(address() + "/www", archivectl::settingsKey()));
    state.currentSubject = "MATH";
    state.ftpHost = "elsewhere.invalid";
    vellumo::test::ScopedScriptedDialogs dialogs;
    platform::ui::Forms::get<archivectl::frmMsg>().showModal();  // the timer connects
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_FALSE(state.connectFailed);
    EXPECT_EQ(state.ftpHost, address());
    EXPECT_EQ(state.remoteRoot, "/www/VL");
    EXPECT_EQ(state.ftpHome, "/");
    EXPECT_EQ(state.ftpSession->GetFTPDirectory(), "/www");
    EXPECT_FALSE(platform::ui::Forms::isLoaded<archivectl::frmMsg>());
}

TEST_F(ConnectTest, SiteInTheServersRootFolderIsAccepted) {
    auto& state = moduleState();
    state.ftpHost = address();
    vellumo::test::ScopedScriptedDialogs dialogs;
    platform::ui::Forms::get<archivectl::frmMsg>().Connect();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_FALSE(state.connectFailed);
    EXPECT_EQ(state.remoteRoot, "/VL");
}

TEST_F(ConnectTest, FailuresShowTheirMessages) {
    auto& state = moduleState();
    vellumo::test::ScopedScriptedDialogs dialogs;

    state.ftpHost = address() + "/www";
    state.ftpPassword = "wrong";
    platform::ui::Forms::get<archivectl::frmMsg>().Connect();
    EXPECT_TRUE(state.connectFailed);
    EXPECT_EQ(dialogs->last().prompt, "Connection Failed.\r\nPlease try again later.");
    EXPECT_EQ(dialogs->last().title, "Login Error");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_TRUE(state.ftpSession);  // kept after a refused login

    state.ftpPassword = server->password();
    state.ftpHost = address() + "/nowhere";
    const std::shared_ptr<ftpclient::cFTP> before = state.ftpSession;
    platform::ui::Forms::get<archivectl::frmMsg>().Connect();
    EXPECT_TRUE(state.connectFailed);
    EXPECT_EQ(dialogs->last().prompt, "The root directory is invalid.\r\nPlease change the Ftpsite value.");
    EXPECT_EQ(dialogs->last().title, "Ftpsite Parameter Error");
    // Let go of after a wrong root: a fresh client without a connection takes its place.
    ASSERT_TRUE(state.ftpSession);
    EXPECT_NE(state.ftpSession, before);
    EXPECT_EQ(state.ftpSession->GetFTPDirectory(), "");
    EXPECT_NE(before->GetFTPDirectory(), "");  // whoever still holds the old one can finish with it

    state.ftpSession.reset();
    platform::ui::Forms::get<archivectl::frmMsg>().Connect();  // no client at all
    EXPECT_TRUE(state.connectFailed);
    EXPECT_EQ(dialogs->last().prompt, "Object variable or With block variable not set");
    EXPECT_EQ(dialogs->last().style, platform::vbOKOnly);
    EXPECT_EQ(dialogs->last().title, "");
}
