// The maintenance wizard driven as a teacher would: the archive control hosted in a window,
// an archive made with Create on a loopback FTP server, then the wizard opened from the
// control's function menu and walked through its pages; every message box is answered by
// the scripted dialog service.
#include "frmFunctions.h"
#include "TransferNames.h"
#include "MessageLoop.h"
#include "VellumoFtp.h"
#include "frmCreate.h"
#include "frmDir.h"
#include "frmRem.h"
#include "ListCombo.h"

#include "ModuleState.h"
#include "NewArchiveTyping.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "TestFiles.h"
#include "TestServers.h"

#include "Dispatch.h"
#include "Environment.h"
#include "FolderList.h"
#include "FormTimer.h"
#include "Forms.h"
#include "ListView.h"
#include "PathMapper.h"
#include "ProgressBar.h"
#include "Screen.h"
#include "TransferStatus.h"
#include "Twips.h"
#include "CryptClient.h"
#include "cFTP.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using archivectl::frmFunctions;
using archivectl::moduleState;
using archivectl::ReadSetting;
using archivectl::VellumoFtpFace;
using archivectl::wizardState;
using platform::ui::Forms;
using testsupport::TestServer;

TEST(WizardDateKey, MonthFoldersGetYearAndMonth) {
    struct Case {
        const char* name;
        const char* key;
    };
    for (const Case& c : {Case{"September_2006", "200609"}, Case{"may 2007", "200705"}, Case{"December_2006", "200612"},
                          Case{"Fall_2006", "2006"}, Case{"_2006", "2006"}, Case{"Misc", ""}})
        EXPECT_EQ(archivectl::keyForm(c.name), c.key) << c.name;
}

TEST(WizardSlideShow, AddressAndMailLinkOfAFolderCopiedUp) {
    using archivectl::SlideShowAddress;
    struct Case {
        const char* site;
        const char* folder;
        const char* address;
    };
    for (const Case& c : {Case{"www.central.org", "C:\\shows\\My_Show", "http://www.central.org/VL/My_Show/default.htm"},
                          Case{"www.central.org/", "C:\\shows\\My Show", "http://www.central.org/VL/My_Show/default.htm"},
                          Case{"HTTP://www.central.org", "C:\\My_Show", "http://www.central.org/VL/My_Show/default.htm"},
                          Case{"https://x.org", "C:\\A", "http://https:/x.org/VL/A/default.htm"}})
        EXPECT_EQ(SlideShowAddress(c.site, c.folder), c.address) << c.site << " " << c.folder;
    EXPECT_EQ(archivectl::SlideShowMailLink("http://x/VL/My_Show/default.htm", "C:\\shows\\My_Show"),
              "mailto:?body=%0D%0AHi There.%0D%0AClick on the link below to see a slide show.%0D%0A%0D%0A"
              "http://x/VL/My_Show/default.htm&subject=My Show");
}

namespace {

// A host object that records its CallBack calls.
class RecordingHost : public platform::DispatchObject {
public:
    explicit RecordingHost(int& calls) {
        addMethod("CallBack", [&calls](platform::VariantArgs&) {
            ++calls;
            return platform::Variant();
        });
    }
};

class WizardTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::ui::startUi();
        wizardState() = archivectl::WizardState{};
        site = fs::path(root()) / "site";
        fs::create_directories(site);
        ftp = TestServer::start(TestServer::Kind::Ftp, site.string());
        dialogs = std::make_unique<vellumo::test::ScopedScriptedDialogs>();
        control = std::make_unique<archivectl::VellumoFtp>();
        host = std::make_unique<QWidget>();
        control->face()->setParent(host.get());
        host->show();
    }
    void TearDown() override {
        control->face()->setParent(nullptr);
        control.reset();
        host.reset();
        dialogs.reset();
        moduleState().ftpSession.reset();
        ftp.reset();
        ProgramFolderTest::TearDown();
        wizardState() = archivectl::WizardState{};
    }

    // A subject MATH_101 with the archive fall_term (November 2006 to February 2007), made
    // with Create, and a second archive spring_term when asked.
    void createArchive(bool secondArchive = false) {
        auto create = [&](const char* archive) {
            QTimer::singleShot(0, host.get(), [&, archive] {
                archivectl::frmCreate& form = Forms::get<archivectl::frmCreate>();
                archivectl::test::typeNewArchive(form, ftp->host() + ":" + std::to_string(ftp->port()), ftp->user(),
                                                 ftp->password(), "www.central.org/");
                form.cbarch->setText(archive);
                form.cbarch_Validate();
                form.cmdGo->click();
                form.cmdExit->click();
            });
            control->faceWidget()->cmdCreate->click();
        };
        create("Fall Term");
        if (secondArchive) create("Spring Term");
        ASSERT_TRUE(fs::exists(archive() / "November_2006"));
        (*dialogs)->clear();
    }

    // Opens the wizard from the function menu, lets act work on it, then cancels it when it
    // is still open.
    void withWizard(QAction* VellumoFtpFace::*entry, const std::function<void(frmFunctions&)>& act) {
        bool acted = false;
        QTimer::singleShot(0, host.get(), [&] {
            frmFunctions& wizard = Forms::get<frmFunctions>();
            act(wizard);
            acted = true;
            if (Forms::isLoaded<frmFunctions>()) wizard.cmdCancel->click();
        });
        (control->faceWidget()->*entry)->trigger();
        EXPECT_TRUE(acted);
        EXPECT_FALSE(Forms::isLoaded<frmFunctions>());
    }

    // The level page and the stored subjects: the level chosen, OK, MATH_101 chosen, OK
    // (which connects and shows the level's folders, or the archives at the category level).
    static void chooseStoredSubject(frmFunctions& wizard, QRadioButton* level) {
        level->setChecked(true);
        wizard.cmdOK->click();
        ASSERT_EQ(wizardState().wizardStage, 5);
        ASSERT_EQ(wizard.lsDir->count(), 2);
        EXPECT_EQ(wizard.lsDir->item(0)->text(), "<New>");
        EXPECT_EQ(wizard.lsDir->item(1)->text(), "MATH_101");
        wizard.lsDir->setCurrentRow(1);
        wizard.cmdOK->click();
    }

    // The local folder picked with Browse.
    static void browseTo(frmFunctions& wizard, const std::string& folder) {
        fs::create_directories(platform::hostPath(folder));
        QTimer::singleShot(0, &wizard, [folder] {
            archivectl::frmDir& picker = Forms::get<archivectl::frmDir>();
            picker.Dir1->setPath(QString::fromStdString(folder));
            picker.cmdOK->click();
        });
        wizard.cmdBrowse->click();
        EXPECT_EQ(wizard.lblODir->text().toStdString(), folder);
    }

    static std::vector<std::string> items(const frmFunctions& wizard) {
        std::vector<std::string> names;
        for (int i = 1; i <= wizard.lv1->itemCount(); ++i) names.push_back(wizard.lv1->text(i).toStdString());
        return names;
    }
    static int indexOf(const frmFunctions& wizard, const std::string& name) {
        for (int i = 1; i <= wizard.lv1->itemCount(); ++i)
            if (wizard.lv1->text(i).toStdString() == name) return i;
        return 0;
    }

    // MATH_101's stored login moved to another server over the same site folder, secure when
    // that server is an SFTP one (its host key taken as the teacher would confirm it).
    void pointSubjectAt(const TestServer& server) {
        auto crypt = mvcrypt::createCMVCrypt();
        const std::string key = archivectl::settingsKey();
        const bool secure = server.kind() == TestServer::Kind::Sftp;
        archivectl::WriteSetting("MATH_101", "ftpSite",
                                 crypt->EncryptText(server.host() + ":" + std::to_string(server.port()), key));
        archivectl::WriteSetting("MATH_101", "secure", crypt->EncryptText(secure ? "1" : "0", key));
        if (secure)
            archivectl::archiveLibraryContext().confirmHostKeyHook = [](const std::string&, const std::string&) {
                return true;
            };
    }

    fs::path vl() const { return site / "VL"; }
    fs::path archive() const { return vl() / "MATH_101" / "fall_term"; }

    fs::path site;
    std::unique_ptr<TestServer> ftp;
    std::unique_ptr<vellumo::test::ScopedScriptedDialogs> dialogs;
    std::unique_ptr<archivectl::VellumoFtp> control;
    std::unique_ptr<QWidget> host;
};

}  // namespace

TEST_F(WizardTest, OpensForEachOperationAndLaysOutItsSteps) {
    createArchive();
    struct Entry {
        QAction* VellumoFtpFace::*action;
        const char* operation;
        const char* listCaption;
    };
    for (const Entry& e : {Entry{&VellumoFtpFace::mnuCopy, "Copy Down", "Copy Down:  "},
                           Entry{&VellumoFtpFace::mnuMoveDown, "Move Down", "Move Down:  "},
                           Entry{&VellumoFtpFace::mnuDelDir, "Delete Dir", "Delete:  "},
                           Entry{&VellumoFtpFace::mnuCopyUp, "Copy Up", "Copy Up:  "}}) {
        SCOPED_TRACE(e.operation);
        moduleState().ftpSession.reset();  // the wizard makes its own client when none exists
        withWizard(e.action, [&](frmFunctions& wizard) {
            ASSERT_TRUE(moduleState().ftpSession);
            EXPECT_EQ(wizard.caption(), std::string("Select Subject - ") + e.operation);
            EXPECT_TRUE(wizard.FrSelect->isVisible());
            EXPECT_TRUE(wizard.op2->isChecked());
            EXPECT_FALSE(wizard.lv1->isVisible());
            EXPECT_FALSE(wizard.lsDir->isVisible());
            EXPECT_NEAR(wizard.heightTwips(), 900 + 1560 + 1000, 15);
            EXPECT_EQ(wizard.focusWidget(), wizard.cmdOK);

            chooseStoredSubject(wizard, wizard.op3);
            EXPECT_EQ(wizardState().wizardStage, 1);
            EXPECT_EQ(wizard.lblServer->text().toStdString(), moduleState().ftpHost);
            EXPECT_EQ(wizard.caption(), std::string(e.listCaption) + moduleState().remoteRoot + "/MATH_101 - " +
                                            (moduleState().maintOperation == 1 ? "Select Archive(s)"
                                                                                : "Select Source Directory"));
            EXPECT_EQ(items(wizard), std::vector<std::string>{"fall_term"});
            EXPECT_EQ(wizard.lv1->headerItem()->text(0), "Archive");
            EXPECT_TRUE(wizard.lv1->isVisible());
            EXPECT_FALSE(wizard.FrSelect->isVisible());
            EXPECT_EQ(wizard.cmdOK->text(), "&OK");
            const bool deleting = moduleState().maintOperation == 1;
            EXPECT_EQ(wizard.lblODir->isVisible(), !deleting);
            EXPECT_EQ(wizard.cmdBrowse->isVisible(), !deleting);
            EXPECT_EQ(wizard.lv1->checkboxes(), moduleState().maintOperation != 2);
            EXPECT_EQ(wizard.Label1->text(), moduleState().maintOperation == 2 ? "Source Directory:" : "Output Directory:");
            using platform::ui::topTwips;
            using platform::ui::heightTwips;
            if (deleting) {
                EXPECT_NEAR(wizard.heightTwips(), topTwips(wizard.lv1) + heightTwips(wizard.lv1) + 1200, 15);
                EXPECT_EQ(topTwips(wizard.pb1), topTwips(wizard.lblFile) + heightTwips(wizard.lblFile));
            } else {
                EXPECT_NEAR(wizard.heightTwips(), 4290, 15);
            }
            EXPECT_EQ(platform::ui::widthTwips(wizard.pb1), 8100);
        });
        EXPECT_EQ(wizardState().wizardStage, 0);
        EXPECT_TRUE(moduleState().ftpSession->GetFTPDirectory().empty());  // closed with the wizard
    }
}

TEST_F(WizardTest, CategoryLevelListsMonthFoldersInDateOrder) {
    createArchive();
    fs::create_directories(archive() / "images");
    std::ofstream(archive() / "notes.txt") << "not a folder\n";
    withWizard(&VellumoFtpFace::mnuCopy, [&](frmFunctions& wizard) {
        chooseStoredSubject(wizard, wizard.op4);
        // The archives of the subject on the server.
        ASSERT_EQ(wizardState().wizardStage, 3);
        EXPECT_EQ(wizard.caption(), "Select Archive");
        EXPECT_EQ(wizard.lblDir->text(), "Archive:");
        ASSERT_EQ(wizard.lsDir->count(), 1);
        EXPECT_EQ(wizard.lsDir->currentItem()->text(), "fall_term");
        wizard.cmdOK->click();

        ASSERT_EQ(wizardState().wizardStage, 1);
        EXPECT_EQ(moduleState().currentArchive, "fall_term");
        EXPECT_EQ(items(wizard), (std::vector<std::string>{"November_2006", "December_2006",
                                                           "January_2007", "February_2007"}));
        wizard.lv1_ColumnClick();
        EXPECT_EQ(items(wizard).front(), "February_2007");
        wizard.lv1_ColumnClick();
        EXPECT_EQ(items(wizard).back(), "February_2007");

        QDir().mkpath(VELLUMO_SCREENSHOTS);
        EXPECT_TRUE(wizard.grab().save(QString(VELLUMO_SCREENSHOTS) + "/maintenance-wizard.png"));
    });
}

TEST_F(WizardTest, CopyDownOfAnArchiveLandsItsFilesOnThePc) {
    createArchive();
    std::ofstream(archive() / "November_2006" / "worksheet_1.pdf") << "%PDF-1.4\n";
    withWizard(&VellumoFtpFace::mnuCopy, [&](frmFunctions& wizard) {
        chooseStoredSubject(wizard, wizard.op3);
        ASSERT_EQ(items(wizard), std::vector<std::string>{"fall_term"});

        // OK without a local folder names the missing field.
        wizard.lv1->setChecked(1, true);
        wizard.cmdOK->click();
        EXPECT_EQ((*dialogs)->last().prompt, "Output Directory cannot be blank.");
        EXPECT_EQ((*dialogs)->last().title, "Error");

        browseTo(wizard, "C:\\backup");
        wizard.cmdOK->click();
        EXPECT_EQ((*dialogs)->last().prompt, "Done.");
        EXPECT_EQ((*dialogs)->last().style, platform::vbInformation);
        EXPECT_EQ((*dialogs)->last().title, "Copy Down Status");
        EXPECT_EQ(wizard.lblFile->text(), "Done");
        EXPECT_EQ(wizard.cmdOK->text(), "&Exit");
        EXPECT_TRUE(wizard.cmdOK->isEnabled());
        wizard.cmdOK->click();  // Exit closes the wizard
        EXPECT_FALSE(Forms::isLoaded<frmFunctions>());
    });
    const fs::path local = platform::hostPath("C:\\backup\\fall_term");
    EXPECT_EQ(testsupport::readFile(local / "November_2006" / "worksheet_1.pdf"), "%PDF-1.4\n");
    EXPECT_TRUE(fs::is_directory(local / "February_2007"));
    EXPECT_TRUE(fs::exists(archive() / "November_2006" / "worksheet_1.pdf"));  // copied, not moved
}

TEST_F(WizardTest, DeleteOfAnArchiveRemovesItFromServerAndSettings) {
    createArchive(true);
    ASSERT_TRUE(fs::exists(vl() / "MATH_101" / "spring_term"));
    ASSERT_EQ(ReadSetting("MATH_101", "dir0"), "fall_term");
    withWizard(&VellumoFtpFace::mnuDelDir, [&](frmFunctions& wizard) {
        chooseStoredSubject(wizard, wizard.op3);
        ASSERT_EQ(items(wizard), (std::vector<std::string>{"fall_term", "spring_term"}));
        wizard.lv1->setChecked(indexOf(wizard, "fall_term"), true);
        wizard.cmdOK->click();
        EXPECT_EQ((*dialogs)->last().prompt, "Done.");
        EXPECT_EQ((*dialogs)->last().title, "Delete Status");
        EXPECT_EQ(wizard.caption(), "Deleting Files...");  // the secure status leaves such a bar alone
        EXPECT_EQ(items(wizard), std::vector<std::string>{"spring_term"});
        EXPECT_EQ(wizard.cmdOK->text(), "&Exit");
    });
    EXPECT_FALSE(fs::exists(archive()));
    EXPECT_TRUE(fs::exists(vl() / "MATH_101" / "spring_term" / "index.htm"));
    EXPECT_EQ(archivectl::FindDirIndex("MATH_101", "fall_term"), -1);
    EXPECT_GE(archivectl::FindDirIndex("MATH_101", "spring_term"), 0);
    EXPECT_EQ(ReadSetting("Vellumo", "course0"), "MATH_101");
    // The subject's menu page is rebuilt from what is left.
    const std::string menu = testsupport::readFile(vl() / "MATH_101" / "index.htm");
    EXPECT_NE(menu.find("spring_term"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("fall_term"), std::string::npos) << menu;
}

TEST_F(WizardTest, MoveDownOfAnArchiveTakesItOffTheServer) {
    createArchive(true);
    std::ofstream(archive() / "January_2007" / "unit test.doc") << "doc\n";
    withWizard(&VellumoFtpFace::mnuMoveDown, [&](frmFunctions& wizard) {
        chooseStoredSubject(wizard, wizard.op3);
        wizard.lv1->setChecked(indexOf(wizard, "fall_term"), true);
        browseTo(wizard, "C:\\moved");
        wizard.cmdOK->click();
        EXPECT_EQ((*dialogs)->last().prompt, "Done.");
        EXPECT_EQ((*dialogs)->last().title, "Move Down Status");
        EXPECT_EQ(items(wizard), std::vector<std::string>{"spring_term"});
    });
    EXPECT_EQ(testsupport::readFile(platform::hostPath("C:\\moved\\fall_term\\January_2007\\unit test.doc")),
              "doc\n");
    EXPECT_FALSE(fs::exists(archive()));
    EXPECT_EQ(archivectl::FindDirIndex("MATH_101", "fall_term"), -1);
    EXPECT_GE(archivectl::FindDirIndex("MATH_101", "spring_term"), 0);
}

TEST_F(WizardTest, CopyUpAsSubjectOffersTheSlideShowAndCancelCallsTheHost) {
    createArchive();
    const std::string show = "C:\\shows\\My Show";
    fs::create_directories(platform::hostPath(show));
    std::ofstream(platform::hostPath(show + "\\photo_1.jpg")) << "jpeg\n";
    int callBacks = 0;
    control->loadfunc(std::make_shared<RecordingHost>(callBacks));
    withWizard(&VellumoFtpFace::mnuCopyUp, [&](frmFunctions& wizard) {
        std::string opened;
        wizard.openMailLink = [&](const std::string& link) { opened = link; };
        chooseStoredSubject(wizard, wizard.op2);
        ASSERT_EQ(items(wizard), std::vector<std::string>{"MATH_101"});
        browseTo(wizard, show);

        // Upload Yes, slide show Yes, mail client Yes; no reminder after a slide show.
        for (int answer : {platform::vbYes, platform::vbYes, platform::vbYes}) (*dialogs)->answer(answer);
        wizard.cmdOK->click();
        const auto prompts = (*dialogs)->prompts();
        ASSERT_GE(prompts.size(), 3u);
        EXPECT_EQ(prompts[prompts.size() - 3], "Are you sure you want to\r\nupload \"My Show\" as a Subject?");
        EXPECT_EQ(prompts[prompts.size() - 2], "Is this a Slide Show?");
        const std::string address = "http://www.central.org/VL/My_Show/default.htm";
        EXPECT_NE(prompts.back().find("'" + address + "'."), std::string::npos) << prompts.back();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), address);
        EXPECT_EQ(opened, archivectl::SlideShowMailLink(address, show));
        EXPECT_EQ(wizard.lblFile->text(), "Done");
        auto listed = items(wizard);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::string>{"MATH_101", "My_Show"}));
        EXPECT_FALSE(wizardState().slideShowFlag);

        // Again, cancelled while the files go up: the host hears of it.
        EXPECT_EQ(wizard.cmdOK->text(), "&Exit");
        wizard.lv1_Click();
        (*dialogs)->clear();
        (*dialogs)->answer(platform::vbYes);
        QTimer::singleShot(0, &wizard, [] { moduleState().cancelFlag = true; });
        wizard.cmdOK->click();
        EXPECT_EQ(wizard.lblFile->text(), "Cancelled by User");
        EXPECT_EQ(callBacks, 1);
        EXPECT_FALSE(moduleState().cancelFlag);
        EXPECT_TRUE(wizard.cmdOK->isEnabled());
        EXPECT_EQ((*dialogs)->prompts().size(), 1u);  // only the upload question
    });
    EXPECT_EQ(testsupport::readFile(vl() / "My_Show" / "photo_1.jpg"), "jpeg\n");
}

TEST_F(WizardTest, ACancelledCopyUpWhoseReconnectFailsLeavesNoConnection) {
    createArchive();
    const std::string show = "C:\\shows\\My Show";
    fs::create_directories(platform::hostPath(show));
    std::ofstream(platform::hostPath(show + "\\photo_1.jpg")) << std::string(3000, 'j');
    // The reconnect reaches a server that lacks the site's folder: its folder check fails.
    const fs::path elsewhere = fs::path(root()) / "elsewhere";
    fs::create_directories(elsewhere);
    auto other = TestServer::start(TestServer::Kind::Ftp, elsewhere.string());

    withWizard(&VellumoFtpFace::mnuCopyUp, [&](frmFunctions& wizard) {
        chooseStoredSubject(wizard, wizard.op2);
        browseTo(wizard, show);
        (*dialogs)->clear();
        (*dialogs)->answer(platform::vbYes);
        // While the photo's bytes go up: Cancel, and the session is lost with its server.
        bool struck = false;
        platform::setMessageLoopTurn([&] {
            QCoreApplication::processEvents();
            if (struck || !fs::exists(vl() / "My_Show")) return;
            for (const auto& entry : fs::directory_iterator(vl() / "My_Show")) {
                if (!platform::isTransferTemporaryName(entry.path().filename().string())) continue;
                struck = true;
                moduleState().cancelFlag = true;
                moduleState().currentSubject.clear();
                moduleState().ftpHost = other->host() + ":" + std::to_string(other->port()) + "/nowhere";
                ftp.reset();
                return;
            }
        });
        wizard.cmdOK->click();
        platform::setMessageLoopTurn([] { QCoreApplication::processEvents(); });
        ASSERT_TRUE(struck);
        EXPECT_EQ(wizard.lblFile->text(), "Cancelled by User");
        ASSERT_GE((*dialogs)->prompts().size(), 2u);
        EXPECT_EQ((*dialogs)->prompts()[1], "The root directory is invalid.\r\nPlease change the Ftpsite value.");
        // The library holds a client without a connection, never a freed one.
        ASSERT_TRUE(moduleState().ftpSession);
        EXPECT_EQ(moduleState().ftpSession->GetFTPDirectory(), "");

        // The next press (Exit) ends the wizard quietly.
        EXPECT_EQ(wizard.cmdOK->text(), "&Exit");
        (*dialogs)->clear();
        wizard.cmdOK->click();
        EXPECT_TRUE((*dialogs)->prompts().empty());
    });
    // Opened again, the wizard finds no connection and offers the stored subjects; the
    // subject's own server is gone, which the connection dialog says.
    withWizard(&VellumoFtpFace::mnuCopyUp, [&](frmFunctions& wizard) {
        wizard.op2->setChecked(true);
        wizard.cmdOK->click();
        ASSERT_EQ(wizardState().wizardStage, 5);
        wizard.lsDir->setCurrentRow(1);
        wizard.cmdOK->click();
        EXPECT_EQ((*dialogs)->prompts(), std::vector<std::string>{"Connection Failed.\r\nPlease try again later."});
        EXPECT_FALSE(Forms::isLoaded<frmFunctions>());
    });
}

TEST_F(WizardTest, ProgressDisplayTimerAndSecureTransferStatus) {
    frmFunctions& wizard = Forms::get<frmFunctions>();
    wizard.showModeless();
    archivectl::installLibraryContext();

    // The busy cycle: ten ticks fill the bar, the eleventh starts again.
    wizard.startBusyDisplay();
    EXPECT_TRUE(wizard.Timer1->enabled());
    EXPECT_EQ(wizard.Timer1->interval(), 1000);
    std::vector<int> shown;
    for (int i = 0; i < 11; ++i) {
        wizard.Timer1_Timer();
        shown.push_back(wizard.pb1->value());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));

    // A secure transfer takes the bar over: its percentage, a reported 0 as a full bar.
    wizard.setCaption("Copy Down:  /VL - Select Source Directory");
    ftpclient::TransferStatusFor("get,50,999999");
    EXPECT_FALSE(wizard.Timer1->enabled());
    EXPECT_EQ(wizard.pb1->max(), 100);
    EXPECT_EQ(wizard.pb1->value(), 50);
    EXPECT_EQ(wizard.lblSize->text(), "1,000.0 KB");
    ftpclient::TransferStatusFor("get,0,1000000");
    EXPECT_EQ(wizard.pb1->value(), 100);
    EXPECT_EQ(wizard.lblSize->text(), "1.0 MB");

    // A delete run's caption holds it back: the busy cycle goes on.
    wizard.setCaption("Deleting Files...");
    wizard.startBusyDisplay();
    wizard.lblSize->setText("kept");
    ftpclient::TransferStatusFor("del,30,5000");
    EXPECT_TRUE(wizard.Timer1->enabled());
    EXPECT_EQ(wizard.pb1->max(), 10);
    EXPECT_EQ(wizard.lblSize->text(), "kept");

    // A tick after a cancel stops the cycle, frees the buttons and still moves the bar.
    wizard.cmdOK->setEnabled(false);
    wizard.cmdBrowse->setEnabled(false);
    const int before = wizard.pb1->value();
    moduleState().cancelFlag = true;
    wizard.Timer1_Timer();
    EXPECT_EQ(wizard.lblFile->text(), "Stopped.");
    EXPECT_FALSE(wizard.Timer1->enabled());
    EXPECT_TRUE(wizard.cmdOK->isEnabled());
    EXPECT_TRUE(wizard.cmdBrowse->isEnabled());
    EXPECT_EQ(wizard.pb1->value(), before + 1);
    moduleState().cancelFlag = false;

    // The title bar's close box sets the cancel flag; the wizard is then no display.
    wizard.close();
    EXPECT_TRUE(moduleState().cancelFlag);
    EXPECT_FALSE(Forms::isLoaded<frmFunctions>());
    EXPECT_EQ(archivectl::archiveLibraryContext().wizardProgress(), nullptr);
}

TEST_F(WizardTest, FtpDetailsAreCheckedAndCancelDuringABusyRunOnlyClearsTheMark) {
    frmFunctions& wizard = Forms::get<frmFunctions>();
    struct Case {
        QLineEdit* frmFunctions::*field;
        const char* text;
        bool valid;
    };
    const std::string tooLong(65, 'a');
    for (const Case& c : {Case{&frmFunctions::txtPswd, "pa\"ss", false}, Case{&frmFunctions::txtPswd, "pa\\ss", false},
                          Case{&frmFunctions::txtPswd, "S3cret-pw!", true},
                          Case{&frmFunctions::txtUserid, "teacher/x", false},
                          Case{&frmFunctions::txtUserid, "teacher@school", true},
                          Case{&frmFunctions::txtURL, "ftp.central.org/www", true},
                          Case{&frmFunctions::txtURL, tooLong.c_str(), false}}) {
        (*dialogs)->clear();
        (wizard.*c.field)->setText(c.text);
        const bool valid = c.field == &frmFunctions::txtPswd     ? wizard.txtPswd_Validate()
                           : c.field == &frmFunctions::txtUserid ? wizard.txtUserid_Validate()
                                                                 : wizard.txtURL_Validate();
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_EQ((*dialogs)->boxes().size(), c.valid ? 0u : 1u) << c.text;
        if (!c.valid) {
            EXPECT_EQ((*dialogs)->last().prompt, "Bad Data.\r\nPlease check your data for valid characters.");
            EXPECT_EQ((*dialogs)->last().title, "Input Text Validation");
            EXPECT_EQ((*dialogs)->last().style, platform::vbCritical);
        }
    }

    wizardState().busyFlag = true;
    wizard.cmdCancel->click();
    EXPECT_TRUE(moduleState().cancelFlag);
    EXPECT_FALSE(wizardState().busyFlag);
    EXPECT_TRUE(Forms::isLoaded<frmFunctions>());
    wizard.cmdCancel->click();
    EXPECT_FALSE(Forms::isLoaded<frmFunctions>());
}

namespace {

// Every file below a folder, by its path relative to the folder, with its content.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).generic_string()] = testsupport::readFile(entry.path());
    return files;
}

// A maintenance run that must lose nothing: each file of the listed folder before the run is
// afterwards on the server, on the PC below the output folder, or both, with its content.
void expectNothingLost(const std::map<std::string, std::string>& before, const fs::path& server, const fs::path& pc) {
    const auto onServer = filesBelow(server);
    const auto onPc = filesBelow(pc);
    for (const auto& [path, content] : before) {
        const auto s = onServer.find(path);
        const auto p = onPc.find(path);
        const bool kept = (s != onServer.end() && s->second == content) || (p != onPc.end() && p->second == content);
        EXPECT_TRUE(kept) << path;
    }
}

// Every file of a local folder is on the server below the target folder, with its content.
void expectAllUp(const fs::path& local, const fs::path& server) {
    const auto onServer = filesBelow(server);
    for (const auto& [path, content] : filesBelow(local)) {
        const auto s = onServer.find(path);
        EXPECT_TRUE(s != onServer.end() && s->second == content) << path;
    }
}

// Answers the reminder after a Copy Up with its OK as soon as it shows.
class ReminderAnswer : public QObject {
public:
    ReminderAnswer() { qApp->installEventFilter(this); }
    ~ReminderAnswer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* reminder = dynamic_cast<archivectl::frmRem*>(object))
                QMetaObject::invokeMethod(reminder->cmdOK, "click", Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

// One run per row, at each level, over the same awkward archive: a file directly in the archive
// folder, a zero-byte file, two names that differ only in case, and an archive that the
// settings never listed beside the last listed one. Rows name another server when they run over
// SFTP or with the server going away mid-run (it then accepts no reconnect).
TEST_F(WizardTest, RunsLoseNothingAndTheSettingsKeepWhatIsStillOnTheServer) {
    using Kind = TestServer::Kind;
    struct Case {
        const char* name;
        QAction* VellumoFtpFace::*entry;
        QRadioButton* frmFunctions::*level;
        bool clash;                   // Notes.txt and notes.txt in a month folder
        const char* item;             // the item checked
        bool archiveGone;             // fall_term has left the server
        bool subjectStays;            // MATH_101 still on the server (extra_term holds it)
        bool eraseOffered;
        const char* closingStart;     // the closing box's text begins so; nullptr: no closing box
        bool itemGone;                // the item's folder has left the server
        const char* upFrom = nullptr; // Copy Up: the local folder sent up
        Kind kind = Kind::Ftp;
        testsupport::FaultPlan faults = {};
        bool connectionLost = false;  // the closing box says the connection was lost
    };
    testsupport::FaultPlan goneAtDelete;
    goneAtDelete.dropAfterCommand = "DELE";
    goneAtDelete.stopAfterDrop = true;
    testsupport::FaultPlan goneMidFile;
    goneMidFile.dropAfterBytes = 500;  // inside slides.ppt
    goneMidFile.stopAfterDrop = true;
    testsupport::FaultPlan secureGoneAtDelete = goneAtDelete;
    secureGoneAtDelete.dropAfterCommand = "remove";
    const auto op1 = &frmFunctions::op1;
    const auto op2 = &frmFunctions::op2;
    const auto op3 = &frmFunctions::op3;
    const auto op4 = &frmFunctions::op4;
    const char* done = "Done.";
    const char* partly = "Not everything was done.";
    const Case cases[] = {
        {"copy down archive", &VellumoFtpFace::mnuCopy, op3, true, "fall_term", false, true, false, partly, false},
        {"move down archive", &VellumoFtpFace::mnuMoveDown, op3, false, "fall_term", true, true, false, done, true},
        {"move down archive with a clash", &VellumoFtpFace::mnuMoveDown, op3, true, "fall_term", false, true, false,
         partly, false},
        {"delete archive", &VellumoFtpFace::mnuDelDir, op3, false, "fall_term", true, true, false, done, true},
        {"move down site", &VellumoFtpFace::mnuMoveDown, op1, false, "VL", true, false, true, done, true},
        {"move down site with a clash", &VellumoFtpFace::mnuMoveDown, op1, true, "VL", false, true, false, partly,
         false},
        {"copy down subject", &VellumoFtpFace::mnuCopy, op2, false, "MATH_101", false, true, false, done, false},
        {"move down subject", &VellumoFtpFace::mnuMoveDown, op2, false, "MATH_101", true, false, false, done, true},
        {"move down subject with a clash", &VellumoFtpFace::mnuMoveDown, op2, true, "MATH_101", false, true, false,
         partly, false},
        {"delete subject", &VellumoFtpFace::mnuDelDir, op2, false, "MATH_101", true, false, false, done, true},
        {"copy down category", &VellumoFtpFace::mnuCopy, op4, false, "November_2006", false, true, false, done, false},
        {"move down category", &VellumoFtpFace::mnuMoveDown, op4, false, "November_2006", false, true, false, done,
         true},
        {"delete category", &VellumoFtpFace::mnuDelDir, op4, false, "November_2006", false, true, false, done, true},
        {"copy up site", &VellumoFtpFace::mnuCopyUp, op1, false, "VL", false, true, false, nullptr, false, "C:\\up\\VL"},
        {"copy up subject", &VellumoFtpFace::mnuCopyUp, op2, false, "MATH_101", false, true, false, nullptr, false,
         "C:\\up\\ART"},
        {"copy up archive", &VellumoFtpFace::mnuCopyUp, op3, false, "fall_term", false, true, false, nullptr, false,
         "C:\\up\\summer_term"},
        {"copy up category", &VellumoFtpFace::mnuCopyUp, op4, false, "November_2006", false, true, false, nullptr,
         false, "C:\\up\\March_2007"},
        {"copy down archive over SFTP", &VellumoFtpFace::mnuCopy, op3, true, "fall_term", false, true, false, partly,
         false, nullptr, Kind::Sftp},
        {"move down archive over SFTP", &VellumoFtpFace::mnuMoveDown, op3, false, "fall_term", true, true, false, done,
         true, nullptr, Kind::Sftp},
        {"delete archive over SFTP", &VellumoFtpFace::mnuDelDir, op3, false, "fall_term", true, true, false, done, true,
         nullptr, Kind::Sftp},
        {"move down archive, server gone inside a file", &VellumoFtpFace::mnuMoveDown, op3, false, "fall_term", false,
         true, false, partly, false, nullptr, Kind::Ftp, goneMidFile, true},
        {"move down site, server gone at the first delete", &VellumoFtpFace::mnuMoveDown, op1, false, "VL", false, true,
         false, partly, false, nullptr, Kind::Ftp, goneAtDelete, true},
        {"move down archive over SFTP, server gone inside a file", &VellumoFtpFace::mnuMoveDown, op3, false,
         "fall_term", false, true, false, partly, false, nullptr, Kind::Sftp, goneMidFile, true},
        {"move down site over SFTP, server gone at the first delete", &VellumoFtpFace::mnuMoveDown, op1, false, "VL",
         false, true, false, partly, false, nullptr, Kind::Sftp, secureGoneAtDelete, true},
    };
    createArchive();
    const fs::path settings = platform::hostPath(platform::windowsFolder() + "Vellumo.ini");
    const std::string settingsBefore = testsupport::readFile(settings);
    const auto hostKeyCheck = archivectl::archiveLibraryContext().confirmHostKeyHook;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(vl());
        fs::remove_all(platform::hostPath("C:\\out"));
        fs::remove_all(platform::hostPath("C:\\up"));
        for (const char* month : {"November_2006", "January_2007"}) fs::create_directories(archive() / month);
        { std::ofstream(settings, std::ios::binary) << settingsBefore; }
        std::ofstream(archive() / "index.htm") << "<index>";
        std::ofstream(archive() / "November_2006" / "blank.txt");
        std::ofstream(archive() / "November_2006" / "sheet.pdf") << "%PDF";
        std::ofstream(archive() / "January_2007" / "slides.ppt") << std::string(1000, 's');
        if (c.clash) {
            std::ofstream(archive() / "January_2007" / "Notes.txt") << "upper";
            std::ofstream(archive() / "January_2007" / "notes.txt") << "lower";
        }
        std::ofstream(vl() / "MATH_101" / "index.htm") << "<menu>";
        fs::create_directories(vl() / "MATH_101" / "extra_term");
        std::ofstream(vl() / "MATH_101" / "extra_term" / "kept.txt") << "kept";
        const bool siteLevel = c.level == op1;
        const bool upward = c.upFrom != nullptr;
        // The item's own folder on the server; the subject's menu page is rebuilt on purpose.
        const fs::path listed = siteLevel           ? vl()
                                : c.level == op2    ? vl() / "MATH_101"
                                : c.level == op3    ? archive()
                                                    : archive() / c.item;
        const fs::path pc = platform::hostPath(std::string("C:\\out\\") + c.item);
        const auto before = filesBelow(listed);
        const auto serverBefore = filesBelow(vl());
        fs::path up, target;
        if (upward) {
            up = platform::hostPath(c.upFrom);
            fs::create_directories(up / "sub");
            std::ofstream(up / "a.txt") << "a";
            std::ofstream(up / "empty.txt");
            std::ofstream(up / "sub" / "b.txt") << "b";
            target = (siteLevel ? site : listed.parent_path()) / up.filename();
        }
        std::unique_ptr<TestServer> other;
        if (c.kind != Kind::Ftp || c.faults.stopAfterDrop) {
            other = TestServer::start(c.kind, site.string(), c.faults, (fs::path(root()) / "hostkey").string());
            pointSubjectAt(*other);
        }
        (*dialogs)->clear();
        if (!upward) (*dialogs)->answer(platform::vbNo);  // an erase offer keeps the settings file
        ReminderAnswer reminder;

        withWizard(c.entry, [&](frmFunctions& wizard) {
            wizard.openMailLink = [](const std::string&) {};
            chooseStoredSubject(wizard, wizard.*c.level);
            ASSERT_TRUE(Forms::isLoaded<frmFunctions>()) << (*dialogs)->last().prompt;  // connected
            if (c.level == op4) {
                ASSERT_EQ(wizardState().wizardStage, 3);
                const auto found = wizard.lsDir->findItems("fall_term", Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                wizard.lsDir->setCurrentItem(found.front());
                wizard.cmdOK->click();
            }
            ASSERT_TRUE(moduleState().ftpSession);
            EXPECT_EQ(moduleState().ftpSession->secure(), c.kind == Kind::Sftp);
            const int index = indexOf(wizard, c.item);
            ASSERT_GT(index, 0);
            if (upward) wizard.lv1->setSelectedIndex(index);
            else wizard.lv1->setChecked(index, true);
            if (moduleState().maintOperation != 1) browseTo(wizard, upward ? c.upFrom : "C:\\out");
            wizard.cmdOK->click();
            const std::vector<vellumo::test::RecordedBox> boxes = (*dialogs)->boxes();
            if (c.closingStart) {
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(boxes.back().prompt.rfind(c.closingStart, 0), 0u) << boxes.back().prompt;
                EXPECT_EQ(boxes.back().prompt.find("The connection to the server was lost") != std::string::npos,
                          c.connectionLost)
                    << boxes.back().prompt;
            } else {
                EXPECT_EQ(wizard.lblFile->text(), "Done");
                for (const auto& box : boxes) EXPECT_NE(box.title, "Copy Up Status") << box.prompt;
            }
            const bool offered = std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
                return box.title == "Erase Vellumo Configuration Info";
            });
            EXPECT_EQ(offered, c.eraseOffered);
        });
        other.reset();
        archivectl::archiveLibraryContext().confirmHostKeyHook = hostKeyCheck;
        if (upward) {
            expectAllUp(up, target);
            expectNothingLost(serverBefore, vl(), {});
        } else if (moduleState().maintOperation == 0) {
            expectNothingLost(before, listed, pc);
        }
        EXPECT_EQ(fs::exists(listed), !c.itemGone);
        EXPECT_EQ(fs::exists(archive()), !c.archiveGone);
        EXPECT_EQ(fs::exists(vl() / "MATH_101"), c.subjectStays);
        if (c.level == op3 || c.level == op4) EXPECT_TRUE(fs::exists(vl() / "MATH_101" / "extra_term" / "kept.txt"));
        ASSERT_TRUE(fs::exists(settings));
        if (fs::exists(vl() / "MATH_101")) {
            EXPECT_EQ(ReadSetting("Vellumo", "course0"), "MATH_101");
        }
        if (fs::exists(archive())) {
            EXPECT_GE(archivectl::FindDirIndex("MATH_101", "fall_term"), 0);
        }
        if (moduleState().maintOperation == 0 && !c.connectionLost) {
            const fs::path blank = c.level == op4   ? pc / "blank.txt"
                                   : c.level == op3 ? pc / "November_2006/blank.txt"
                                   : c.level == op2 ? pc / "fall_term/November_2006/blank.txt"
                                                    : pc / "MATH_101/fall_term/November_2006/blank.txt";
            EXPECT_TRUE(fs::is_regular_file(blank)) << blank;
            EXPECT_EQ(fs::file_size(blank), 0u);
        }
    }
}

TEST_F(WizardTest, CancelAndTheCloseBoxDuringARunStopItAndCloseTheFormAfterIt) {
    createArchive();
    for (int i = 0; i < 4; ++i) std::ofstream(archive() / "November_2006" / ("f" + std::to_string(i) + ".txt")) << i;
    struct Case {
        const char* name;
        QAction* VellumoFtpFace::*entry;
        bool closeBox;
    } cases[] = {{"copy down, Cancel", &VellumoFtpFace::mnuCopy, false},
                 {"move down, close box", &VellumoFtpFace::mnuMoveDown, true},
                 {"delete, Cancel", &VellumoFtpFace::mnuDelDir, false},
                 {"delete, close box", &VellumoFtpFace::mnuDelDir, true},
                 {"copy up, Cancel", &VellumoFtpFace::mnuCopyUp, false},
                 {"copy up, close box", &VellumoFtpFace::mnuCopyUp, true}};
    // Copy Up sends this folder up as the archive up_term.
    const fs::path up = platform::hostPath("C:\\up_term");
    for (int i = 0; i < 4; ++i) testsupport::writeFile(up / ("u" + std::to_string(i) + ".txt"), std::string(100, 'u'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(vl() / "MATH_101" / "up_term");
        const auto before = filesBelow(vl() / "MATH_101");
        withWizard(c.entry, [&](frmFunctions& wizard) {
            chooseStoredSubject(wizard, wizard.op3);
            const bool upward = moduleState().maintOperation == 2;
            if (!upward) wizard.lv1->setChecked(indexOf(wizard, "fall_term"), true);
            if (moduleState().maintOperation != 1) browseTo(wizard, upward ? "C:\\up_term" : "C:\\out");
            // Pressed at the run's first turn of the message loop, inside a transfer.
            QTimer::singleShot(0, &wizard, [&wizard, close = c.closeBox] {
                if (close) wizard.close();
                else wizard.cmdCancel->click();
                EXPECT_TRUE(Forms::isLoaded<frmFunctions>());  // still running
            });
            wizard.cmdOK->click();
            EXPECT_FALSE(Forms::isLoaded<frmFunctions>());  // gone once the run ended
        });
        if (moduleState().maintOperation == 2) {
            // At most the file in hand went up, whole; the folder sent up is untouched.
            const auto sent = filesBelow(vl() / "MATH_101" / "up_term");
            EXPECT_LE(sent.size(), 1u);
            for (const auto& [name, content] : sent) EXPECT_EQ(content, std::string(100, 'u')) << name;
            EXPECT_EQ(filesBelow(up).size(), 4u);
            expectNothingLost(before, vl() / "MATH_101", {});
        } else if (moduleState().maintOperation != 1) {
            expectNothingLost(before, vl() / "MATH_101", platform::hostPath("C:\\out"));
        }
        fs::create_directories(archive() / "November_2006");
        for (int i = 0; i < 4; ++i)
            std::ofstream(archive() / "November_2006" / ("f" + std::to_string(i) + ".txt")) << i;
    }
}

TEST_F(WizardTest, TheNewLoginWorksOnTheTypedServerOnlyAndLeavesTheSettingsAlone) {
    createArchive();
    const fs::path settings = platform::hostPath(platform::windowsFolder() + "Vellumo.ini");
    const std::string settingsBefore = testsupport::readFile(settings);
    const auto firstServer = filesBelow(site);
    archivectl::archiveLibraryContext().confirmHostKeyHook = [](const std::string&, const std::string&) {
        return true;
    };
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "plain");
        const fs::path other = fs::path(root()) / (secure ? "other-sftp" : "other-ftp");
        fs::create_directories(other / "VL" / "ART");
        std::ofstream(other / "VL" / "ART" / "a.txt") << "art";
        auto second = TestServer::start(secure ? TestServer::Kind::Sftp : TestServer::Kind::Ftp, other.string(), {},
                                        (fs::path(root()) / "hostkey").string());
        moduleState().currentSubject = "MATH_101";  // a stored subject chosen before
        withWizard(&VellumoFtpFace::mnuCopy, [&](frmFunctions& wizard) {
            wizard.op2->setChecked(true);
            wizard.cmdOK->click();
            ASSERT_EQ(wizardState().wizardStage, 5);
            wizard.lsDir->setCurrentRow(0);  // "<New>"
            wizard.cmdOK->click();
            ASSERT_EQ(wizardState().wizardStage, 4);
            wizard.txtURL->setText(QString::fromStdString(second->host() + ":" + std::to_string(second->port())));
            wizard.txtUserid->setText(QString::fromStdString(second->user()));
            wizard.txtPswd->setText(QString::fromStdString(second->password()));
            wizard.chkSecure->setChecked(secure);
            wizard.cmdOK->click();
            ASSERT_EQ(items(wizard), std::vector<std::string>{"ART"});  // the typed server's subjects
            EXPECT_EQ(moduleState().ftpSession->secure(), secure);
            wizard.lv1->setChecked(1, true);
            browseTo(wizard, "C:\\fromnew");
            wizard.cmdOK->click();
            EXPECT_EQ((*dialogs)->last().prompt, "Done.");
        });
        EXPECT_EQ(testsupport::readFile(platform::hostPath("C:\\fromnew\\ART\\a.txt")), "art");
        EXPECT_TRUE(moduleState().typedSite.empty());  // other callers use their subjects' sites again
    }
    EXPECT_EQ(filesBelow(site), firstServer);
    EXPECT_EQ(testsupport::readFile(settings), settingsBefore);
}

TEST_F(WizardTest, DataMissingConnectsNowhere) {
    createArchive();
    archivectl::WriteSetting("MATH_101", "ftpSite", "");
    withWizard(&VellumoFtpFace::mnuCopy, [&](frmFunctions& wizard) {
        wizard.op2->setChecked(true);
        wizard.cmdOK->click();
        wizard.lsDir->setCurrentRow(1);
        wizard.cmdOK->click();
        EXPECT_EQ((*dialogs)->last().title, "Data missing");
        EXPECT_EQ(wizardState().wizardStage, 5);
        EXPECT_TRUE(moduleState().ftpSession->GetFTPDirectory().empty());
    });
}
