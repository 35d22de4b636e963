#include "frmLogin.h"

#include "ConnectionCheck.h"
#include "ConnectionTestFixture.h"
#include "SettingsReaders.h"
#include "StoredLogin.h"

#include "PathMapper.h"
#include "Profile.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using filemanager::frmLogin;
using filemanager::moduleState;

namespace {

// What the teacher does in the login dialog once it is up.
void whenLoginShows(std::function<void(frmLogin&)> act) {
    QTimer::singleShot(0, [act] { act(platform::ui::Forms::get<frmLogin>()); });
}

void typeLogin(frmLogin& dialog, const std::string& site, const std::string& user, const std::string& password,
               bool secure) {
    dialog.txtSiteName->setText(QString::fromStdString(site));
    dialog.txtUserName->setText(QString::fromStdString(user));
    dialog.txtPassword->setText(QString::fromStdString(password));
    dialog.chkSecure->setChecked(secure);
}

class LoginTest : public filemanager::test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        auto& state = moduleState();
        state.rdirText = "web/VL/MATH/grade9/September_2006";
        state.currentSubject = "MATH";
        state.rootPart = "web/VL";
    }
    std::string stored(const char* key) { return filemanager::ReadIniValue("MATH", key); }
};

}  // namespace

TEST(SiteToStore, PutsTheSitePathInFrontOfVL) {
    struct Case {
        const char *rootPart, *stored;
    };
    for (const Case& c : {Case{"public_html/VL", "myhost/public_html"}, Case{"VL", "myhost"},
                          Case{"home/web", "myhost/home/web"}, Case{"", "myhost"}, Case{"a/b/VL", "myhost/a/b"}})
        EXPECT_EQ(filemanager::SiteToStore("myhost", c.rootPart), c.stored) << c.rootPart;
}

TEST_F(LoginTest, ALoginAtHandAsksNothingAndSetsTheLimits) {
    auto& state = moduleState();
    struct Case {
        const char *site, *user, *password;
        bool skip;
    };
    for (const Case& c : {Case{"h", "u", "p", false}, Case{"h", "u", "", true}}) {
        state.siteText = c.site;
        state.ftpUser = c.user;
        state.ftpPassword = c.password;
        state.loginSkip = c.skip;
        state.loggedIn = false;
        EXPECT_TRUE(filemanager::GetLogin());
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmLogin>());
        EXPECT_TRUE(state.loggedIn);
        EXPECT_EQ(state.ftpHost, "h");
        EXPECT_EQ(state.remoteBase, "/");
        EXPECT_EQ(state.extFilter, "*.*;");
        EXPECT_EQ(state.extFilterList, (std::vector<std::string>{"*.*", ""}));
        EXPECT_EQ(state.uploadCapacityMB, 999999);
    }
    EXPECT_EQ(stored("ftpSite"), "");
}

TEST_F(LoginTest, AMissingLoginIsAskedForStoredEncryptedAndConnectsNextTime) {
    whenLoginShows([this](frmLogin& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Login");
        typeLogin(dialog, address(), server->user(), server->password(), true);
        dialog.cmdOK->click();
    });
    ASSERT_TRUE(filemanager::GetLogin());
    auto& state = moduleState();
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmLogin>());
    EXPECT_EQ(state.siteText, address());
    EXPECT_EQ(state.ftpHost, address());
    EXPECT_TRUE(state.loggedIn);
    EXPECT_NE(stored("ftpPwd"), server->password());
    EXPECT_EQ(decrypt(stored("ftpSite")), address() + "/web");
    EXPECT_EQ(decrypt(stored("ftpUsid")), server->user());
    EXPECT_EQ(decrypt(stored("ftpPwd")), server->password());
    EXPECT_EQ(decrypt(stored("secure")), "1");
    struct stat info {};
    ASSERT_EQ(stat(platform::profileHostPath(filemanager::kSettingsFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later press reads the stored login and connects through the dialog without asking.
    filemanager::resetModuleState();
    filemanager::installLibraryContext();
    state.ftpSession = std::make_shared<ftpclient::cFTP>();
    state.rdirText = "web/VL/MATH/grade9/September_2006";
    filemanager::WriteIniValue("MATH", "secure", encrypt("0"));  // the loopback server is plain FTP
    filemanager::ReadCourseSettings("MATH");
    vellumo::test::ScopedScriptedDialogs dialogs;
    ASSERT_TRUE(filemanager::GetLogin());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmLogin>());
    filemanager::CheckConnection();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(state.startFolder, "/");
    EXPECT_EQ(state.rdirText, "/web/VL/MATH/grade9/September_2006");
}

TEST_F(LoginTest, CancelAndTheCloseBoxStoreNothing) {
    whenLoginShows([](frmLogin& dialog) {
        typeLogin(dialog, "typed", "u", "p", false);
        dialog.cmdCancel->click();
    });
    EXPECT_FALSE(filemanager::GetLogin());
    EXPECT_TRUE(platform::ui::Forms::isLoaded<frmLogin>());  // hidden, with what was typed
    EXPECT_FALSE(moduleState().loginCancelled);
    EXPECT_FALSE(moduleState().loggedIn);

    whenLoginShows([](frmLogin& dialog) { dialog.close(); });
    EXPECT_FALSE(filemanager::GetLogin());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmLogin>());
    EXPECT_EQ(stored("ftpSite"), "");
    EXPECT_EQ(moduleState().siteText, "");
}

TEST_F(LoginTest, TheDialogStartsWithTheSubjectsSecureChoice) {
    for (const char* stored : {"1", "0"}) {
        filemanager::WriteIniValue("MATH", "secure", encrypt(stored));
        bool ticked = false;
        whenLoginShows([&](frmLogin& dialog) {
            ticked = dialog.chkSecure->isChecked();
            dialog.cmdCancel->click();
        });
        EXPECT_FALSE(filemanager::GetLogin());
        EXPECT_EQ(ticked, std::string(stored) == "1") << stored;
    }
}

TEST_F(LoginTest, ALoginThatCannotBeEncryptedIsRefusedAndNothingIsStored) {
    filemanager::WriteIniValue("MATH", "ftpSite", "OLD");
    whenLoginShows([](frmLogin& dialog) {
        typeLogin(dialog, "host", "user", "\xE5\xAF\x86", false);  // no Windows-1252 code
        dialog.cmdOK->click();
    });
    vellumo::test::ScopedScriptedDialogs dialogs;
    EXPECT_FALSE(filemanager::GetLogin());
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_EQ(stored("ftpSite"), "OLD");
    EXPECT_EQ(moduleState().siteText, "");
    EXPECT_FALSE(moduleState().loggedIn);
}

TEST_F(LoginTest, ResetBlanksTheLoginKeysAndKeepsTheSecureSwitch) {
    for (bool quiet : {false, true}) {
        for (const char* key : {"ftpSite", "ftpUsid", "ftpPwd"}) filemanager::WriteIniValue("MATH", key, encrypt("x"));
        filemanager::WriteIniValue("MATH", "secure", encrypt("1"));
        filemanager::WriteIniValue("MATH", "tName", "Jo");
        auto& state = moduleState();
        state.rdirText = "web/VL/MATH/grade9/September_2006";
        state.currentSubject = "";
        state.ftpUser = "u";
        state.siteText = "h";
        state.ftpPassword = "p";
        state.loggedIn = state.loginSkip = true;
        vellumo::test::ScopedScriptedDialogs dialogs;
        filemanager::ResetLogin(quiet);
        for (const char* key : {"ftpSite", "ftpUsid", "ftpPwd"}) {
            EXPECT_EQ(platform::GetPrivateProfileString("MATH", key, "absent", 255, filemanager::kSettingsFile), "")
                << key;
        }
        EXPECT_EQ(decrypt(stored("secure")), "1");
        EXPECT_EQ(stored("tName"), "Jo");
        EXPECT_EQ(state.currentSubject, "MATH");
        EXPECT_EQ(state.ftpPassword, "");
        EXPECT_EQ(state.ftpUser, "u");
        EXPECT_EQ(state.siteText, "h");
        EXPECT_FALSE(state.loggedIn);
        EXPECT_FALSE(state.loginSkip);
        if (quiet) {
            EXPECT_TRUE(dialogs->boxes().empty());
        } else {
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->last().prompt, "Login Data has been reset.");
            EXPECT_EQ(dialogs->last().title, "Reset Login Data");
            EXPECT_EQ(dialogs->last().style, platform::vbInformation);
        }
    }
}
