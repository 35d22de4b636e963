// A Create run driven as a teacher would: the archive control hosted in a window, Create
// pressed, the site creation form filled in, its Create button pressed, every message box
// answered by the scripted dialog service, against loopback FTP and SFTP servers.
#include "CreateRun.h"
#include "VellumoFtp.h"
#include "frmBuckets.h"
#include "frmCreate.h"
#include "ListCombo.h"

#include "ModuleState.h"
#include "NewArchiveTyping.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "TestServers.h"

#include "CryptClient.h"
#include "FileSystemObject.h"
#include "Forms.h"
#include "Profile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using archivectl::frmCreate;
using archivectl::moduleState;
using archivectl::ReadSetting;
using platform::ui::Forms;
using testsupport::TestServer;

TEST(ArchiveWebAddress, JoinsTheSiteAndTheArchive) {
    using archivectl::ArchiveWebAddress;
    EXPECT_EQ(ArchiveWebAddress("www.central.org/", "MATH", "homework"), "http://www.central.org/VL/MATH/homework");
    EXPECT_EQ(ArchiveWebAddress("http://www.central.org", "MATH", "homework"),
              "http://www.central.org/VL/MATH/homework");
    EXPECT_EQ(ArchiveWebAddress("HTTP://www.central.org/", "MATH", "homework"),
              "HTTP://www.central.org/VL/MATH/homework");
    EXPECT_EQ(ArchiveWebAddress("https://secure.central.org/", "MATH", "homework"),
              "https://secure.central.org/VL/MATH/homework");
}

namespace {

class CreateRunTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        site = fs::path(root()) / "site";
        fs::create_directories(site / "www");
    }
    void TearDown() override {
        moduleState().ftpSession.reset();
        server.reset();
        ProgramFolderTest::TearDown();
    }

    void startServer(TestServer::Kind kind, const testsupport::FaultPlan& faults = {}) {
        server = TestServer::start(kind, site.string(), faults, (fs::path(root()) / "hostkey").string());
    }
    std::string address() const { return server->host() + ":" + std::to_string(server->port()); }

    // Hosts the control in a window, presses Create, lets act work on the shown form, then
    // presses Exit.
    void withCreateForm(const std::function<void(frmCreate&)>& act) {
        archivectl::VellumoFtp control;
        QWidget host;
        control.face()->setParent(&host);
        host.show();
        bool acted = false;
        QTimer::singleShot(0, &host, [&] {
            frmCreate& form = Forms::get<frmCreate>();
            act(form);
            acted = true;
            form.cmdExit->click();
        });
        control.faceWidget()->cmdCreate->click();
        control.face()->setParent(nullptr);
        EXPECT_TRUE(acted);
        EXPECT_FALSE(Forms::isLoaded<frmCreate>());
    }

    // The teacher's typing for a new subject and archive.
    void typeFields(frmCreate& form, const std::string& ftpSite, const std::string& password, bool secure = false) {
        archivectl::test::typeNewArchive(form, ftpSite, server->user(), password, "www.central.org/");
        form.chkSecure->setChecked(secure);
    }

    static std::string decrypt(const std::string& section, const std::string& key) {
        return mvcrypt::createCMVCrypt()->DecryptText(ReadSetting(section, key), archivectl::settingsKey());
    }

    void expectCreatedArchive(const vellumo::test::ScriptedDialogs& dialogs, const fs::path& vl) {
        ASSERT_FALSE(dialogs.boxes().empty());
        EXPECT_EQ(dialogs.last().prompt,
                  "Directory Structure has been created.\r\nThe URL associated with this archive is:\r\n\r\n"
                  "http://www.central.org/VL/MATH_101/fall_term");
        EXPECT_EQ(dialogs.last().style, platform::vbInformation);
        EXPECT_EQ(dialogs.last().title, "Create Framework");

        // The tree, with blank pages at the new menu levels and the default skin.
        for (const char* file : {"index.htm", "logo.gif", "archive.css", "menuchar.gif", "images/popup.gif",
                                 "images/icn_pdf.gif", "MATH_101/index.htm", "MATH_101/archive.css",
                                 "MATH_101/fall_term/logo.gif", "MATH_101/fall_term/index.htm",
                                 "MATH_101/fall_term/index.xsl", "MATH_101/fall_term/update.htm",
                                 "MATH_101/fall_term/init.js"})
            EXPECT_TRUE(fs::exists(vl / file)) << file;
        std::ifstream blank(vl / "index.htm", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(blank), {}),
                  "<html><head><title></title></head><body></body></html>\r\n");

        // The login encrypted, the lists and the subject's details.
        EXPECT_EQ(ReadSetting("Vellumo", "numClasses"), "1");
        EXPECT_EQ(ReadSetting("Vellumo", "course0"), "MATH_101");
        EXPECT_EQ(ReadSetting("Vellumo", "burl0"), "www.central.org/");
        EXPECT_EQ(ReadSetting("Vellumo", "lastDir"), "fall_term");
        EXPECT_EQ(ReadSetting("MATH_101", "dir0"), "fall_term");
        EXPECT_NE(ReadSetting("MATH_101", "ftpPwd"), server->password());
        EXPECT_EQ(decrypt("MATH_101", "ftpPwd"), server->password());
        EXPECT_EQ(decrypt("MATH_101", "ftpUsid"), server->user());
        EXPECT_EQ(ReadSetting("MATH_101", "startMonth"), "11");
        EXPECT_EQ(ReadSetting("MATH_101", "endYear"), "2007");
        EXPECT_EQ(ReadSetting("MATH_101", "tName"), "Mr. Ray");

        // The local mirror.
        const std::string mirror = std::string(archivectl::test::kProgramFolder) + "Course\\Archive\\";
        EXPECT_TRUE(platform::FileSystemObject::FileExists(mirror + "index.htm"));
        EXPECT_TRUE(platform::FileSystemObject::FileExists(mirror + "update.htm"));
    }

    // The four date lists can be used (or, with custom folders, are greyed) after a run.
    static void expectDateListsUsable(const frmCreate& form, bool usable) {
        for (const archivectl::ListCombo* list : {form.cbStartMonth, form.cbStartYear, form.cbEndMonth, form.cbEndYear})
            EXPECT_EQ(list->isEnabled(), usable) << list->objectName().toStdString();
    }

    fs::path site;
    std::unique_ptr<TestServer> server;
};

std::vector<std::string> folders(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(CreateRunTest, CreatesTheArchiveWithMonthFoldersThenWithCustomFolders) {
    startServer(TestServer::Kind::Ftp);
    vellumo::test::ScopedScriptedDialogs dialogs;
    withCreateForm([&](frmCreate& form) {
        typeFields(form, address() + "/www", server->password());
        form.cmdGo->click();
        expectDateListsUsable(form, true);
    });
    const fs::path vl = site / "www" / "VL";
    expectCreatedArchive(*dialogs, vl);
    EXPECT_EQ(folders(vl / "MATH_101" / "fall_term"),
              (std::vector<std::string>{"December_2006", "February_2007", "January_2007", "November_2006"}));

    // Again, for the same archive with custom folders: the form loads the stored subject.
    dialogs->clear();
    withCreateForm([&](frmCreate& form) {
        EXPECT_EQ(form.cbDir->text(), "MATH_101");
        QTimer::singleShot(0, &form, [] {
            archivectl::frmBuckets& buckets = Forms::get<archivectl::frmBuckets>();
            buckets.chkBuckets->setChecked(true);
            buckets.txtFld[0]->setText("labs");
            buckets.txtFld[1]->setText("notes");
            buckets.txtFld[4]->setText("tests");
            buckets.cmdOK->click();
        });
        form.cmdCustom->click();
        form.cmdGo->click();
        EXPECT_FALSE(moduleState().runPending);
        expectDateListsUsable(form, false);
    });
    expectCreatedArchive(*dialogs, vl);
    EXPECT_EQ(folders(vl / "MATH_101" / "fall_term"),
              (std::vector<std::string>{"December_2006", "February_2007", "January_2007", "November_2006", "labs",
                                        "notes", "tests"}));
    EXPECT_EQ(ReadSetting("Vellumo", "numClasses"), "1");
    EXPECT_EQ(ReadSetting("MATH_101", "numDirs"), "1");

    // A new archive of the same subject, typed while the one with custom folders is shown,
    // gets month folders only.
    dialogs->clear();
    withCreateForm([&](frmCreate& form) {
        EXPECT_EQ(form.lblCF->text(), "On");
        form.cbarch->setText("Spring Term");
        form.cbarch_Validate();
        form.cmdGo->click();
        EXPECT_EQ(form.lblCF->text(), "Off");
        expectDateListsUsable(form, true);
    });
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().style, platform::vbInformation) << dialogs->last().prompt;
    EXPECT_EQ(folders(vl / "MATH_101" / "spring_term"),
              (std::vector<std::string>{"December_2006", "February_2007", "January_2007", "November_2006"}));
    EXPECT_EQ(ReadSetting("MATH_101", "numDirs"), "2");
}

TEST_F(CreateRunTest, CreatesTheArchiveOverSftpOnceTheHostKeyIsTrusted) {
    startServer(TestServer::Kind::Sftp);
    vellumo::test::ScopedScriptedDialogs dialogs;
    dialogs->answer(platform::vbYes);  // the unknown host key
    withCreateForm([&](frmCreate& form) {
        typeFields(form, address() + "/www", server->password(), true);
        form.cmdGo->click();
    });
    ASSERT_GE(dialogs->boxes().size(), 2u);
    const auto& question = dialogs->boxes().front();
    EXPECT_EQ(question.title, "Unknown Host Key");
    EXPECT_NE(question.prompt.find(server->hostKeyFingerprint()), std::string::npos) << question.prompt;
    EXPECT_EQ(question.style & 7, platform::vbYesNo);
    expectCreatedArchive(*dialogs, site / "www" / "VL");
    EXPECT_EQ(decrypt("MATH_101", "secure"), "1");
}

TEST_F(CreateRunTest, RefusedLoginOrWrongRootLeavesTheSettingsAsTheyWere) {
    startServer(TestServer::Kind::Ftp);
    archivectl::WriteSetting("Vellumo", "popup", "0");
    const std::string before = [] {
        std::ifstream in(platform::profileHostPath("Vellumo.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    struct Case {
        std::string site;
        std::string password;
        const char* message;
        const char* title;
    };
    for (const Case& c : {Case{address() + "/www", "wrong", "Connection Failed.\r\nPlease try again later.", "Login Error"},
                          Case{address() + "/nowhere", server->password(),
                               "The root directory is invalid.\r\nPlease change the Ftpsite value.",
                               "Ftpsite Parameter Error"}}) {
        vellumo::test::ScopedScriptedDialogs dialogs;
        withCreateForm([&](frmCreate& form) {
            typeFields(form, c.site, c.password);
            form.cmdGo->click();
            EXPECT_TRUE(form.cmdGo->isEnabled());
            EXPECT_TRUE(form.FrFtp->isEnabled());
            expectDateListsUsable(form, true);
        });
        ASSERT_FALSE(dialogs->boxes().empty());
        EXPECT_EQ(dialogs->last().prompt, c.message);
        EXPECT_EQ(dialogs->last().title, c.title);
        std::ifstream in(platform::profileHostPath("Vellumo.ini"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
        EXPECT_FALSE(fs::exists(site / "www" / "VL"));
    }
}

TEST_F(CreateRunTest, ClosingMessageSaysWhenAnUploadFailed) {
    startServer(TestServer::Kind::Ftp, testsupport::FaultPlan{.refusePath = "init.js"});
    vellumo::test::ScopedScriptedDialogs dialogs;
    withCreateForm([&](frmCreate& form) {
        typeFields(form, address() + "/www", server->password());
        form.cmdGo->click();
    });
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt,
              "Directory Structure has been created.\r\nThe URL associated with this archive is:\r\n\r\n"
              "http://www.central.org/VL/MATH_101/fall_term\r\n\r\n"
              "Some files could not be uploaded to the FTP site.\r\n"
              "Please press Create again to complete the archive.");
    EXPECT_EQ(dialogs->last().style, platform::vbExclamation);
    EXPECT_EQ(dialogs->last().title, "Create Framework");
}

TEST_F(CreateRunTest, NamesOfDotsOnlyAreRefused) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    withCreateForm([&](frmCreate& form) {
        form.cbDir->setText("MATH");
        form.txtCourse->setText("MATH");
        form.cbarch->setText("..");
        form.txtMainDir->setText("..");
        form.cmdGo->click();
    });
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Archive Name contains invalid characters or is greater than 64 chars.");
    EXPECT_EQ(dialogs->last().title, "Validation");
    EXPECT_TRUE(ReadSetting("Vellumo", "numClasses").empty());
}
