#include "frmMsg.h"

#include "ConnectionCheck.h"
#include "ConnectionTestFixture.h"
#include "SettingsReaders.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

using filemanager::moduleState;

TEST(ConnectPaths, HostSplitAndRootInFrontOfVL) {
    struct Split {
        const char *ftpHost, *host, *root;
    };
    for (const Split& c : {Split{"myhost/web", "myhost", "web/VL"}, Split{"myhost/", "", ""}, Split{"myhost", "", ""},
                           Split{"h/a/b", "h", "a/b/VL"}}) {
        const filemanager::HostSplit split = filemanager::SplitHostPath(c.ftpHost);
        EXPECT_EQ(split.host, c.host) << c.ftpHost;
        EXPECT_EQ(split.remoteRoot, c.root) << c.ftpHost;
    }
    struct Root {
        const char* rdir;
        bool found;
        const char* root;
    };
    for (const Root& c : {Root{"public_html/VL/Biology/Spring/March_2007", true, "public_html"},
                          Root{"VL/Biology/Spring/March_2007", true, ""}, Root{"/web/VL/S/A/M", true, "/web"},
                          Root{"MATH/grade9", false, ""}}) {
        std::string root;
        EXPECT_EQ(filemanager::RootInFrontOfVL(c.rdir, root), c.found) << c.rdir;
        EXPECT_EQ(root, c.root) << c.rdir;
    }
}

namespace {

class ConnectDialogTest : public filemanager::test::ConnectionTest {
protected:
    void login(const std::string& host, const std::string& rdir) {
        auto& state = moduleState();
        state.currentSubject = "MATH";
        state.ftpHost = host;
        state.ftpUser = server->user();
        state.ftpPassword = server->password();
        state.rdirText = rdir;
    }
};

}  // namespace

TEST_F(ConnectDialogTest, ASiteWithAPathConnectsToTheHostAndAlignsThePaths) {
    login(address() + "/web", "web/VL/MATH/grade9/September_2006");
    filemanager::WriteIniValue("MATH", "secure", encrypt("0"));
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::CheckConnection();  // shows frmMsg, whose timer connects
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    auto& state = moduleState();
    EXPECT_FALSE(platform::ui::Forms::isLoaded<filemanager::frmMsg>());
    EXPECT_EQ(state.ftpHost, address());
    EXPECT_EQ(state.siteText, address());
    EXPECT_EQ(state.startFolder, "/");
    EXPECT_EQ(state.remoteRoot, "/web/");
    EXPECT_EQ(state.rdirText, "/web/VL/MATH/grade9/September_2006");
    EXPECT_FALSE(state.ftpSession->secure());
    EXPECT_TRUE(state.ftpSession->SetFTPDirectory(state.rdirText));

    // A standing session is left alone.
    state.rdirText = "untouched";
    filemanager::CheckConnection();
    EXPECT_EQ(state.rdirText, "untouched");
}

TEST_F(ConnectDialogTest, ARefusedLoginSaysConnectionFailed) {
    login(address(), "VL/MATH/grade9/September_2006");
    moduleState().ftpPassword = "wrong";
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::CheckConnection();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Connection Failed.");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_EQ(dialogs->last().title, filemanager::kProgramTitle);
    EXPECT_EQ(moduleState().startFolder, "");
    EXPECT_EQ(moduleState().remoteRoot, "/");
    EXPECT_EQ(moduleState().rdirText, "VL/MATH/grade9/September_2006");
}

TEST_F(ConnectDialogTest, AStoredSecureSwitchMakesTheSessionSecure) {
    login("127.0.0.1:1", "VL/MATH/grade9/September_2006");  // nothing listens there
    filemanager::WriteIniValue("MATH", "secure", encrypt("1"));
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::CheckConnection();
    EXPECT_TRUE(moduleState().ftpSession->secure());
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Connection Failed.");
}

TEST_F(ConnectDialogTest, AFolderWithoutTheSiteTreeLeavesAFreshClient) {
    login(address(), "MATH/grade9");
    const auto before = moduleState().ftpSession;
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::CheckConnection();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().style, platform::vbOKOnly);
    EXPECT_EQ(moduleState().startFolder, "");
    ASSERT_TRUE(moduleState().ftpSession);
    EXPECT_NE(moduleState().ftpSession, before);
    EXPECT_EQ(moduleState().ftpSession->GetFTPDirectory(), "");

    // The next attempt works again.
    dialogs->clear();
    moduleState().rdirText = "VL/MATH/grade9/September_2006";
    filemanager::CheckConnection();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(moduleState().startFolder, "/");
}
