// The control's buttons end to end: a Kestra on a page of VL/MATH/grade9/September_2006, the
// subject's login stored in Vellumo.ini, a loopback FTP server over the archive site tree.
#include "Kestra.h"

#include "ButtonPrologue.h"
#include "ModuleState.h"
#include "SettingsReaders.h"
#include "frmDir.h"
#include "frmLogin.h"
#include "frmServer.h"
#include "frmServerUp.h"
#include "frmSpace.h"

#include "PageParts.h"
#include "ProgramFolderFixture.h"
// The archive control's headers of the same names as the file manager's.
#include "../../archivectl/ModuleState.h"
#include "../../archivectl/forms/frmMsg.h"
#include "ScriptedDialogs.h"
#include "TestServers.h"

#include "CryptClient.h"
#include "SecureFtpLibrary.h"
#include "test/WaitFor.h"
#include "DriveList.h"
#include "FileList.h"
#include "FolderList.h"
#include "Forms.h"
#include "PathMapper.h"
#include "cFTP.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using filemanager::Kestra;
using filemanager::moduleState;

namespace {

constexpr const char* kRdir = "VL/MATH/grade9/September_2006";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}


// Runs action once the form F is on screen (other modal windows, such as the connection
// dialog, may come first).
template <class F>
void whenShown(std::function<void(F&)> action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (!platform::ui::Forms::isLoaded<F>() || !platform::ui::Forms::get<F>().isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(platform::ui::Forms::get<F>());
    });
    timer->start(10);
}

class KestraButtonsTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        filemanager::resetModuleState();
        filemanager::installLibraryContext();
        site = fs::path(root()) / "site";
        remote = site / "VL" / "MATH" / "grade9" / "September_2006";
        fs::create_directories(remote);
        writeFile(site / "VL" / "MATH" / "grade9" / "index.htm", "old page");
        writeFile(platform::hostPath("C:\\docs\\notes.doc"), "the notes of the week");
    }
    void TearDown() override {
        for (platform::ui::Form* form : platform::ui::Forms::loaded()) form->unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        control.reset();
        filemanager::resetModuleState();
        server.reset();
        ProgramFolderTest::TearDown();
    }

    void startServer(const testsupport::FaultPlan& faults = {}) {
        server = testsupport::TestServer::start(testsupport::TestServer::Kind::Ftp, site.string(), faults);
    }
    std::string address() const { return server->host() + ":" + std::to_string(server->port()); }

    // The subject's stored login and archive settings, as the site creation leaves them.
    void storeSubject(bool secure = false, bool batch = false, const std::string& sitePath = "") {
        auto crypt = mvcrypt::createCMVCrypt();
        const std::string key = filemanager::settingsKey();
        auto cipher = [&](const char* name, const std::string& value) {
            ASSERT_TRUE(filemanager::WriteIniValue("MATH", name, crypt->EncryptText(value, key)));
        };
        cipher("ftpSite", address() + sitePath);
        cipher("ftpUsid", server->user());
        cipher("ftpPwd", server->password());
        cipher("secure", secure ? "1" : "0");
        if (batch) filemanager::WriteIniValue("MATH", "batch", "1");
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"startMonth", "9"}, {"startYear", "2006"}, {"endMonth", "10"}, {"endYear", "2006"},
                 {"school", "Hill"}, {"dept", "science"}, {"tName", "Ms Jones"}, {"numDirs", "1"},
                 {"dir0", "grade9"}, {"lldir", "C:\\docs"}})
            filemanager::WriteIniValue("MATH", name, value);
        filemanager::WriteIniValue("Vellumo", "course0", "MATH");
    }

    // A fresh control on the page, as the init script leaves it.
    Kestra& newControl(const std::string& rdir, const std::string& text) {
        control.reset();
        filemanager::resetModuleState();
        filemanager::installLibraryContext();
        control = std::make_shared<Kestra>();
        control->rdir(rdir);
        control->vl(1);
        control->loadfunc(std::make_shared<platform::DispatchObject>());
        control->faceWidget()->txFile->setText(QString::fromStdString(text));
        return *control;
    }

    static fs::path programFile(const std::string& name) {
        return fs::path(platform::hostPath(archivectl::test::kProgramFolder)) / name;
    }
    // The batch scripts the control left in the program folder.
    static std::vector<fs::path> batchScripts() {
        std::vector<fs::path> scripts;
        for (const auto& entry : fs::directory_iterator(programFile("")))
            if (entry.path().extension() == ".tmp") scripts.push_back(entry.path());
        return scripts;
    }
    // Records the secure server's host key, as the libraries do once the teacher confirmed it.
    void trustServer() {
        char reply[256] = {};
        ASSERT_EQ(sftp::FtpConnect(server->user().c_str(), server->password().c_str(), address().c_str(), reply,
                                   sizeof reply, [] { return std::int32_t{1}; },
                                   [](const char*, const char*) { return 1; }),
                  1)
            << reply;
        sftp::FtpExit();
    }

    fs::path site, remote;
    std::unique_ptr<testsupport::TestServer> server;
    std::shared_ptr<Kestra> control;
};

TEST_F(KestraButtonsTest, AnUploadedNameBeyondAsciiKeepsItsTextInTheMessageAndItsBytesInThePageLink) {
    startServer();
    storeSubject();
    const std::string uebung = "\xC3\x9C" "bung 1.txt";  // "Übung 1.txt"
    writeFile(platform::hostPath("C:\\docs\\" + uebung), "exercise");
    Kestra& kestra = newControl(kRdir, "C:\\docs\\" + uebung);
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();

    EXPECT_EQ(readFile(remote / uebung), "exercise");  // UTF-8 on a server that offers it
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt,
              "File: \"C:\\docs\\" + uebung + "\"\r\nwas successfully uploaded to the webserver.");
    // The page is Windows-1252: its text has the name, its link the server's bytes.
    const std::string index = readFile(site / "VL" / "MATH" / "grade9" / "index.htm");
    EXPECT_NE(index.find("/%C3%9Cbung 1.txt');\">\xDC" "bung 1.txt</a>"), std::string::npos) << index;
}

TEST_F(KestraButtonsTest, UploadPutsTheTypedFileIntoTheControlsFolderAndRebuildsTheIndex) {
    startServer();
    storeSubject();
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();

    EXPECT_EQ(readFile(remote / "notes.doc"), "the notes of the week");
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().title, "Upload File");
    EXPECT_EQ(dialogs->last().prompt,
              "File: \"C:\\docs\\notes.doc\"\r\nwas successfully uploaded to the webserver.");
    EXPECT_EQ(dialogs->boxes().size(), 1u) << dialogs->boxes().front().prompt;
    const std::string index = readFile(site / "VL" / "MATH" / "grade9" / "index.htm");
    EXPECT_NE(index, "old page");
    EXPECT_NE(index.find("notes.doc"), std::string::npos);
    EXPECT_EQ(kestra.raisedEvents(), std::vector<std::string>{"clickUpload"});
    EXPECT_TRUE(moduleState().loggedIn);

    // A second press reuses the standing session and login; a name with blanks keeps them.
    writeFile(platform::hostPath("C:\\docs\\week two.doc"), "second");
    kestra.faceWidget()->txFile->setText("C:\\docs\\week two.doc");
    dialogs->clear();
    kestra.cmdUpload_Click();
    EXPECT_EQ(readFile(remote / "week two.doc"), "second");
    EXPECT_EQ(dialogs->last().title, "Upload File");
}

TEST_F(KestraButtonsTest, ThePrologueRefusesBadFoldersAndPathsBeforeAnyTransfer) {
    startServer();
    storeSubject();
    struct Case {
        const char *rdir, *text, *title, *prompt;
    };
    const Case cases[] = {
        {"MATH/grade9", "C:\\docs\\notes.doc", "Parameter Error",
         "You have bad data in you varables.\r\nResetting Login variables."},
        {kRdir, "c:docs", filemanager::kProgramTitle, "A directory separator, '\\' is required as the third character."},
        {kRdir, "1:\\docs\\notes.doc", filemanager::kProgramTitle, "Local Drive is invalid.\r\nTry something like 'C:\\'."},
        {kRdir, "C:\\docs\\n?tes.doc", filemanager::kProgramTitle,
         "No wildcard masks except *.* are allowed.\r\nUse filenames and directories."},
        {kRdir, "C:\\docs\\missing.doc", "Bad File Name",
         "The file: 'C:\\docs\\missing.doc' doesn't exist on the local computer."},
        {"VL/MATH/grade9/No_Such_Folder", "C:\\docs\\notes.doc", "Upload",
         "Bad directory passed.\r\nYour login data has been reset."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rdir) + " " + c.text);
        Kestra& kestra = newControl(c.rdir, c.text);
        vellumo::test::ScopedScriptedDialogs dialogs;
        kestra.cmdUpload_Click();
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->last().title, c.title);
        EXPECT_EQ(dialogs->last().prompt, c.prompt);
        EXPECT_FALSE(fs::exists(remote / "notes.doc"));
    }
    // The folder that cannot be entered blanked the stored login, so the next press asks again.
    EXPECT_EQ(filemanager::ReadIniValue("MATH", "ftpSite"), "");
    EXPECT_EQ(filemanager::ReadIniValue("MATH", "ftpPwd"), "");
    EXPECT_FALSE(moduleState().loggedIn);
}

TEST_F(KestraButtonsTest, AFailedTransferIsReportedAndLeavesTheIndexAlone) {
    startServer({.refuseCommand = "STOR"});
    storeSubject();
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "File Upload Status");
    EXPECT_EQ(dialogs->last().prompt, "File 'C:\\docs\\notes.doc' failed to upload.");
    EXPECT_FALSE(fs::exists(remote / "notes.doc"));
    EXPECT_EQ(readFile(site / "VL" / "MATH" / "grade9" / "index.htm"), "old page");
}

TEST_F(KestraButtonsTest, ASecureBatchSubjectHandsTheFileToTheBatchProgramWhichUploadsIt) {
    // The secure server over the same site tree, its key known as after the teacher confirmed it.
    server = testsupport::TestServer::start(testsupport::TestServer::Kind::Sftp, site.string(), {},
                                            (fs::path(root()) / "host_key").string());
    trustServer();
    storeSubject(true, true);
    // The batch program installed in the program folder.
    fs::create_symlink(fs::path(archivectl::test::binFolder()) / "mvsftp", programFile("mvsftp"));
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Batch Secure Ftp");
    EXPECT_EQ(dialogs->last().prompt, "Batch Secure Ftp website update has been launched.");
    EXPECT_EQ(dialogs->last().style, platform::vbInformation);
    // The control itself did not connect or ask for a login.
    EXPECT_TRUE(moduleState().ftpSession->GetFTPDirectory().empty());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<filemanager::frmLogin>());

    const std::vector<fs::path> scripts = batchScripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(readFile(scripts.front()),
              "cd \"VL/MATH/grade9/September_2006\"\r\nput -u \"C:\\\\docs\\\\notes.doc\"\r\n");
    // The program runs on its own; the file arrives on the server.
    EXPECT_TRUE(platform::ui::test::waitFor([&] { return readFile(remote / "notes.doc") == "the notes of the week"; },
                                            60000));
}

TEST_F(KestraButtonsTest, WithoutTheBatchProgramTheUploadIsReportedAsNotLaunched) {
    startServer();
    storeSubject(true, true);
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Batch Secure Ftp");
    EXPECT_EQ(dialogs->last().prompt, "Batch Secure Ftp website update could not be launched.\r\n"
                                      "File 'C:\\docs\\notes.doc' failed to upload.");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_TRUE(moduleState().ftpSession->GetFTPDirectory().empty());
    EXPECT_TRUE(batchScripts().empty());  // no program will read one
}

TEST_F(KestraButtonsTest, LineBreaksInTheFolderOrTheFileAreRefusedBeforeAnythingIsWrittenOrStarted) {
    startServer();
    storeSubject(true, true);
    fs::create_symlink(fs::path(archivectl::test::binFolder()) / "mvsftp", programFile("mvsftp"));
    // The folder never takes a line break.
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    for (const std::string rdir : {std::string(kRdir) + "\"\r\ndel \"index.htm", std::string(kRdir) + "\nx",
                                   std::string(kRdir) + std::string(1, '\0') + "x"}) {
        vellumo::test::ScopedScriptedDialogs dialogs;
        kestra.rdir(rdir);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->last().prompt, "Illegal Directory!\r\nCannot use line breaks in directories.");
        EXPECT_EQ(kestra.rdir(), kRdir);
    }
    // A local file whose name holds one is not handed to the batch program.
    const std::string name = "C:\\docs\\a\"\r\ndel \"index.htm";
    writeFile(fs::path(platform::hostPath("C:\\docs")) / "a\"\r\ndel \"index.htm", "x");
    kestra.faceWidget()->txFile->setText(QString::fromStdString(name));
    ASSERT_EQ(kestra.text(), name);
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Batch Secure Ftp");
    EXPECT_EQ(dialogs->last().prompt,
              "A folder or file name holding a line break cannot be uploaded.\r\nNothing was sent to the website.");
    EXPECT_TRUE(batchScripts().empty());
    EXPECT_EQ(readFile(site / "VL" / "MATH" / "grade9" / "index.htm"), "old page");
}

TEST_F(KestraButtonsTest, DnDelRnWithAShortFolderSaysParameterErrorAndKeepsTheIndexRebuildOn) {
    startServer();
    storeSubject();
    Kestra& kestra = newControl("MATH/grade9", "C:\\docs\\notes.doc");
    kestra.vl(0);
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdDnload_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Parameter Error");
    EXPECT_EQ(moduleState().updateArchive, 1);
    EXPECT_EQ(kestra.raisedEvents(), std::vector<std::string>{"clickDnload"});
}

TEST_F(KestraButtonsTest, APromptOfBlanksBecomesTheProgramDriveRootAndMovesTheLocalBrowser) {
    startServer();
    storeSubject();
    Kestra& kestra = newControl(kRdir, "   ");
    filemanager::ButtonPrologue prologue(kestra, filemanager::ButtonEntry::Upload);
    prologue.FolderSplit();
    prologue.LastLocalFolder();
    EXPECT_EQ(moduleState().lastLocalDir, "C:\\docs\\");
    EXPECT_EQ(kestra.text(), "C:\\");
    EXPECT_EQ(filemanager::ReadIniValue("MATH", "lldir"), "C:\\");
}

TEST_F(KestraButtonsTest, BrowseTakesThePathChosenInTheLocalBrowser) {
    startServer();
    storeSubject();
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    std::string selected;
    whenShown<filemanager::frmDir>([&](filemanager::frmDir& browser) {
        if (browser.List2->currentItem()) selected = browser.List2->currentItem()->text().toStdString();
        browser.cmdOK_Click();
    });
    kestra.cmdBrowse_Click();
    EXPECT_EQ(selected, " notes.doc");
    EXPECT_EQ(kestra.text(), "C:\\docs\\notes.doc");
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_FALSE(platform::ui::Forms::isLoaded<filemanager::frmDir>());

    // Exit leaves the text box as it was.
    kestra.faceWidget()->txFile->setText("C:\\docs\\");
    whenShown<filemanager::frmDir>([](filemanager::frmDir& browser) { browser.cmdCancel_Click(); });
    kestra.cmdBrowse_Click();
    EXPECT_EQ(kestra.text(), "C:\\docs\\");
}

TEST_F(KestraButtonsTest, DnDelRnOpensTheRemotePaneOnTheControlsFolder) {
    startServer();
    storeSubject();
    writeFile(remote / "old.doc", "old");
    Kestra& kestra = newControl(kRdir, "C:\\docs\\");
    vellumo::test::ScopedScriptedDialogs dialogs;
    bool shown = false;
    std::string paneFolder;
    whenShown<filemanager::frmServer>([&](filemanager::frmServer& pane) {
        shown = true;
        paneFolder = moduleState().paneFolder;
        pane.buttonClick(filemanager::FilePane::kExit);
    });
    kestra.cmdDnload_Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(paneFolder, "C:\\docs\\");
    EXPECT_TRUE(moduleState().loggedIn);
    EXPECT_EQ(moduleState().updateArchive, 1);
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
}

TEST_F(KestraButtonsTest, UploadOfAFolderOpensTheLocalPaneAndReportsNoFailure) {
    startServer();
    storeSubject();
    Kestra& kestra = newControl(kRdir, "C:\\docs\\");
    vellumo::test::ScopedScriptedDialogs dialogs;
    bool shown = false;
    whenShown<filemanager::frmServerUp>([&](filemanager::frmServerUp& pane) {
        shown = true;
        pane.buttonClick(filemanager::FilePane::kExit);
    });
    kestra.cmdUpload_Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_FALSE(fs::exists(remote / "notes.doc"));
}

TEST_F(KestraButtonsTest, ACancelledLoginEndsThePressWithoutStoringOrConnecting) {
    startServer();
    storeSubject();
    for (const char* key : {"ftpSite", "ftpUsid", "ftpPwd"}) filemanager::WriteIniValue("MATH", key, "");
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    bool asked = false;
    whenShown<filemanager::frmLogin>([&](filemanager::frmLogin& login) {
        asked = true;
        login.cmdCancel_Click();
    });
    kestra.cmdUpload_Click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_FALSE(moduleState().loggedIn);
    EXPECT_EQ(filemanager::ReadIniValue("MATH", "ftpSite"), "");
    EXPECT_FALSE(fs::exists(remote / "notes.doc"));
}

// Bytes of every file below a folder of the server.
std::int64_t treeSize(const fs::path& folder) {
    std::int64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
    return total;
}

TEST_F(KestraButtonsTest, WebSpaceShowsWhatEachLevelTakesOnTheServer) {
    writeFile(remote / "notes.doc", std::string(1000, 'n'));
    writeFile(remote / "pictures" / "p.jpg", std::string(150000, 'p'));
    writeFile(site / "VL" / "MATH" / "grade10" / "x.doc", std::string(3000, 'x'));
    writeFile(site / "VL" / "ART" / "a.gif", std::string(500, 'a'));
    writeFile(site / "top.htm", std::string(20, 't'));
    startServer();
    storeSubject();
    Kestra& kestra = newControl(kRdir, "C:\\docs\\");
    vellumo::test::ScopedScriptedDialogs dialogs;
    std::vector<std::string> labels, captions;
    whenShown<filemanager::frmSpace>([&](filemanager::frmSpace& report) {
        for (QCheckBox* box : {report.chkSite, report.chkVL, report.chkCourse, report.chkArchive, report.chkMonth}) {
            captions.push_back(box->text().toStdString());
            box->setChecked(true);
        }
        report.cmdOK->click();
        for (QLabel* label : {report.lblSite, report.lblVL, report.lblCourse, report.lblArchive, report.lblMonth})
            labels.push_back(label->text().toStdString());
        report.cmdCancel->click();
    });
    kestra.faceWidget()->mnuSpace->trigger();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(captions, (std::vector<std::string>{"&Site", "&Vellumo", "MATH", "grade9", "September_2006"}));
    const std::vector<std::string> expected = {
        filemanager::WebSpaceText(treeSize(site)), filemanager::WebSpaceText(treeSize(site / "VL")),
        filemanager::WebSpaceText(treeSize(site / "VL" / "MATH")),
        filemanager::WebSpaceText(treeSize(site / "VL" / "MATH" / "grade9")), filemanager::WebSpaceText(treeSize(remote))};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(labels.back(), "0.2 MB  ");
    EXPECT_FALSE(platform::ui::Forms::isLoaded<filemanager::frmSpace>());
    EXPECT_TRUE(moduleState().spaceStop);

    // A folder the server does not have ends the report.
    kestra.rdir("VL/MATH/grade9/May_2099");
    std::string afterBadFolder;
    whenShown<filemanager::frmSpace>([&](filemanager::frmSpace& report) {
        report.chkMonth->setChecked(true);
        report.cmdOK->click();
    });
    kestra.faceWidget()->mnuSpace->trigger();
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Bad Directory.");
    EXPECT_EQ(dialogs->last().title, "Error");
    EXPECT_FALSE(platform::ui::Forms::isLoaded<filemanager::frmSpace>());
}

TEST(WebSpaceText, KilobytesBelowAHundredThousandBytesMegabytesFromThere) {
    EXPECT_EQ(filemanager::WebSpaceText(99999), "100.0 KB  ");
    EXPECT_EQ(filemanager::WebSpaceText(100000), "0.1 MB  ");
    EXPECT_EQ(filemanager::WebSpaceText(0), "0.0 KB  ");
    EXPECT_EQ(filemanager::WebSpaceText(5123456789.0), "5,123.5 MB  ");
}

TEST_F(KestraButtonsTest, AfterAResetALoginIsStoredOnlyOnceAFreshConnectionWithItSucceeded) {
    startServer();
    storeSubject();
    Kestra& kestra = newControl(kRdir, "C:\\docs\\notes.doc");
    vellumo::test::ScopedScriptedDialogs dialogs;
    kestra.cmdUpload_Click();
    ASSERT_EQ(readFile(remote / "notes.doc"), "the notes of the week");
    fs::remove(remote / "notes.doc");
    kestra.mnuReset_Click();
    EXPECT_EQ(dialogs->last().prompt, "Login Data has been reset.");
    // The connection made with the old login still stands.
    ASSERT_FALSE(moduleState().ftpSession->GetFTPDirectory().empty());

    auto typeLogin = [this](const std::string& password, bool* secureAtStart) {
        whenShown<filemanager::frmLogin>([=, this](filemanager::frmLogin& login) {
            *secureAtStart = login.chkSecure->isChecked();
            login.txtSiteName->setText(QString::fromStdString(address()));
            login.txtUserName->setText(QString::fromStdString(server->user()));
            login.txtPassword->setText(QString::fromStdString(password));
            login.cmdOK_Click();
        });
    };
    bool secureAtStart = true;
    typeLogin("wrong", &secureAtStart);
    dialogs->clear();
    kestra.cmdUpload_Click();
    EXPECT_FALSE(secureAtStart);  // the subject's own choice
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Connection Failed.");
    for (const char* key : {"ftpSite", "ftpUsid", "ftpPwd"}) EXPECT_EQ(filemanager::ReadIniValue("MATH", key), "") << key;
    EXPECT_FALSE(fs::exists(remote / "notes.doc"));
    EXPECT_FALSE(moduleState().loggedIn);

    typeLogin(server->password(), &secureAtStart);
    dialogs->clear();
    kestra.cmdUpload_Click();
    EXPECT_EQ(readFile(remote / "notes.doc"), "the notes of the week");
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().title, "Upload File");
    auto crypt = mvcrypt::createCMVCrypt();
    EXPECT_EQ(crypt->DecryptText(filemanager::ReadIniValue("MATH", "ftpPwd"), filemanager::settingsKey()),
              server->password());
}

class LocalBrowserTest : public KestraButtonsTest {
protected:
    static void touch(const fs::path& file, const std::string& day) {
        writeFile(file, "x");
        std::tm when{};
        strptime((day + " 12:00:00").c_str(), "%Y-%m-%d %H:%M:%S", &when);
        when.tm_isdst = -1;
        const utimbuf times{std::mktime(&when), std::mktime(&when)};
        ASSERT_EQ(utime(file.c_str(), &times), 0);
    }
    filemanager::frmDir& openAt(const std::string& lastLocalDir) {
        platform::ui::Forms::unload<filemanager::frmDir>();
        moduleState().programDrive = "C";
        moduleState().currentSubject = "MATH";
        moduleState().lastLocalDir = lastLocalDir;
        return platform::ui::Forms::get<filemanager::frmDir>();
    }
};

TEST_F(LocalBrowserTest, StartsInTheLastFolderAndListsNewestDayFirst) {
    const fs::path docs = platform::hostPath("C:\\docs");
    fs::remove(docs / "notes.doc");
    touch(docs / "a.doc", "2006-09-01");
    touch(docs / "b.doc", "2006-09-01");
    touch(docs / "c.doc", "2006-09-05");

    struct Case {
        const char *lastLocalDir, *folder;
    };
    // A file path (as OK stores it) starts in its folder; a value shorter than three
    // characters starts at the root of the program drive.
    for (const Case& c : {Case{"C:\\docs\\b.doc", "C:\\docs\\"}, Case{"C:\\docs\\", "C:\\docs\\"}, Case{"C:", "C:\\"},
                          Case{"C:\\gone\\", "C:\\"}}) {
        filemanager::frmDir& browser = openAt(c.lastLocalDir);
        EXPECT_EQ(browser.folderText(), c.folder) << c.lastLocalDir;
        EXPECT_EQ(browser.lblFile->text().toStdString(), c.folder) << c.lastLocalDir;
    }
    filemanager::frmDir& browser = openAt("C:\\docs\\");
    std::vector<std::string> rows;
    for (int i = 0; i < browser.List2->count(); ++i) rows.push_back(browser.List2->item(i)->text().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{" c.doc", " b.doc", " a.doc"}));

    // A folder change records the folder as the subject's last local folder.
    fs::create_directories(docs / "sub");
    browser.setFolder("C:\\docs\\sub");
    EXPECT_EQ(filemanager::ReadIniValue("MATH", "lldir"), "C:\\docs\\sub");
    EXPECT_EQ(browser.lblFile->text().toStdString(), "C:\\docs\\sub\\");

    // OK without a file gives the folder with its backslash.
    browser.cmdOK_Click();
    EXPECT_EQ(browser.lblFile->text().toStdString(), "C:\\docs\\sub\\");
    EXPECT_EQ(moduleState().lastLocalDir, "C:\\docs\\sub\\");
}

TEST_F(LocalBrowserTest, SortsWithoutRegardToCaseAndPassesOverFilesThatCannotBeRead) {
    const fs::path docs = platform::hostPath("C:\\docs");
    fs::remove(docs / "notes.doc");
    for (const char* name : {"B.doc", "a.doc", "c.doc", "gone.doc"}) touch(docs / name, "2006-09-01");
    // Its Windows path, C:\docs\odd\name.doc, names a file in a folder odd that is not there.
    writeFile(docs / "odd\\name.doc", "x");
    filemanager::frmDir& browser = openAt("C:\\docs\\");
    browser.show();
    auto rows = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < browser.List2->count(); ++i) texts.push_back(browser.List2->item(i)->text().toStdString());
        return texts;
    };
    // The teacher picks "*.*" in the filter box: the list is built again inside that handler.
    emit browser.cbExt->activated(browser.cbExt->findText("*.*"));
    EXPECT_EQ(rows(), (std::vector<std::string>{" gone.doc", " c.doc", " B.doc", " a.doc"}));
    // A file that vanished after the folder was read is passed over as well.
    fs::remove(docs / "gone.doc");
    browser.loadFileList();
    EXPECT_EQ(rows(), (std::vector<std::string>{" c.doc", " B.doc", " a.doc"}));
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ(browser.File1->listCount(), 5);  // the folder's listing still holds both
}

TEST_F(LocalBrowserTest, TheCloseBoxGivesNoChoiceAndAsksForTheLoginAgain) {
    filemanager::frmDir& browser = openAt("C:\\docs\\");
    browser.show();
    browser.close();
    EXPECT_FALSE(platform::ui::Forms::isLoaded<filemanager::frmDir>());
    EXPECT_TRUE(moduleState().loginWasReset);
}

TEST(LocalBrowserSizes, SizeTextsRoundToWholeUnits) {
    struct Case {
        double size;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 Bytes"}, Case{999, "999 Bytes"}, Case{1000, "1 KB"}, Case{999999, "1,000 KB"},
                          Case{1000000, "1 MB"}, Case{2500000000.0, "2,500 MB"}})
        EXPECT_EQ(filemanager::LocalSizeText(c.size), c.text) << c.size;
}

}  // namespace

// For each login folder and site path: the archive control's connection gives the remote root,
// the update page's writer makes a control's rdir of it, and that control's Upload reaches the
// month folder below the root on a server whose sessions start in the login folder.
TEST_F(KestraButtonsTest, ALoginFolderAndASitePathLeadTheUpdatePagesControlToItsFolder) {
    struct Case {
        const char* login;     // as the server reports it in PWD; "" for its root
        const char* sitePath;  // after the host in the stored site
        const char* root;      // the remote root
        const char* rdir;      // the control's folder as the page writes it
    } cases[] = {
        {"/home/t", "/www", "/home/t/www/VL", "/www/VL/MATH/grade9/September_2006"},
        {"/home/t", "/home/t/www", "/home/t/www/VL", "/www/VL/MATH/grade9/September_2006"},
        {"/home/t", "/home/t1/www", "/home/t/home/t1/www/VL", "/home/t1/www/VL/MATH/grade9/September_2006"},
        {"/home/t", "", "/home/t/VL", "/VL/MATH/grade9/September_2006"},
        {"", "/www", "/www/VL", "www/VL/MATH/grade9/September_2006"},
        {"", "", "/VL", "VL/MATH/grade9/September_2006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " " + c.sitePath);
        const fs::path month = site / (std::string(c.root).substr(1) + "/MATH/grade9/September_2006");
        fs::create_directories(month);
        fs::create_directories(site / "home" / "t1" / "www" / "VL");  // a neighbour the cut must not reach
        testsupport::FaultPlan plan;
        plan.loginFolder = c.login;
        startServer(plan);
        storeSubject(false, false, c.sitePath);

        // The archive control's connection, as its pages are written after it.
        archivectl::ModuleState& archive = archivectl::moduleState();
        archive.ftpSession = std::make_shared<ftpclient::cFTP>();
        archive.ftpUser = server->user();
        archive.ftpPassword = server->password();
        archive.currentSubject = "MATH";
        archive.ftpHost = address();  // as the stored login leaves it
        archive.typedSite.clear();
        vellumo::test::ScopedScriptedDialogs dialogs;
        platform::ui::Forms::get<archivectl::frmMsg>().Connect();
        ASSERT_FALSE(archive.connectFailed) << dialogs->last().prompt;
        EXPECT_EQ(archive.ftpHome, *c.login ? c.login : "/");
        EXPECT_EQ(archive.remoteRoot, c.root);
        const std::string rdir =
            archivectl::ControlFolderPathFromRoot(archive.remoteRoot, archive.ftpHome, "MATH", "grade9", "September_2006");
        EXPECT_EQ(rdir, c.rdir);
        archive.ftpSession.reset();

        // The page's control with that rdir: its Upload lands in the month folder below the root.
        Kestra& kestra = newControl(rdir, "C:\\docs\\notes.doc");
        kestra.cmdUpload_Click();
        ASSERT_FALSE(dialogs->boxes().empty());
        EXPECT_EQ(dialogs->last().title, "Upload File") << dialogs->last().prompt;
        EXPECT_EQ(moduleState().remoteDir, std::string(c.root) + "/MATH/grade9/September_2006");
        EXPECT_EQ(readFile(month / "notes.doc"), "the notes of the week");
        EXPECT_FALSE(fs::exists(site / "home" / "t1" / "www" / "VL" / "MATH"));
        fs::remove(month / "notes.doc");
    }
}
