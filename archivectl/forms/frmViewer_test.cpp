#include "frmViewer.h"

#include "ModuleState.h"
#include "SettingsStore.h"

#include "BrowserWidget.h"
#include "Forms.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestServers.h"
#include "test/TempRoot.h"
#include "test/WaitFor.h"

#include "CryptClient.h"

#include "ClassRegistry.h"
#include "Dispatch.h"
#include "PathMapper.h"
#include "Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>


using archivectl::frmViewer;
using archivectl::moduleState;
using platform::ui::Forms;
using platform::ui::test::waitFor;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const char* const kProgramFolder = "C:\\Program Files\\Vellumo\\";

void setting(const std::string& section, const std::string& key, const std::string& value) {
    archivectl::WriteSetting(section, key, value);
}

// A host object that counts the calls of its CallBack.
class RecordingHost : public platform::DispatchObject {
public:
    RecordingHost() {
        addMethod("CallBack", [this](platform::VariantArgs&) {
            ++calls;
            return platform::Variant();
        });
    }
    int calls = 0;
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        archivectl::resetModuleState();
        ASSERT_TRUE(platform::registerLibrary(std::string(VELLUMO_BIN_DIR) + "/libCindral.so"));
        moduleState().programFolder = kProgramFolder;
        moduleState().programDrive = "C";
        platform::registry::setValue(
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe", "",
            std::string(kProgramFolder) + "Vellumo.exe");
        writeFile(platform::hostPath(std::string(kProgramFolder) + "instruct.htm"),
                  "<html><body><h1>Viewer help</h1></body></html>");
        site = root.path().toStdString() + "/site";
        writeFile(site + "/web/VL/SCIENCE/grade_9/update.htm",
                  "<html><head><title>Update Page For SCIENCE - grade_9</title></head>"
                  "<body style=\"background:#c0e0fe\"><h2>SCIENCE - grade_9</h2><p>September 2006</p></body></html>");
        QDir().mkpath(QString::fromStdString(site + "/web/VL/MATH"));
    }

    void TearDown() override {
        Forms::unload<frmViewer>();
        QTest::qWait(50);  // the viewer goes with the next turn of the loop
        archivectl::resetModuleState();
    }

    void startWebSite() {
        server = testsupport::TestServer::start(testsupport::TestServer::Kind::Http, site);
        webAddress = "http://127.0.0.1:" + std::to_string(server->port()) + "/web";
    }

    // Two subjects with a gap in the numbering, as Vellumo.ini holds them after a removal.
    void twoSubjects(const std::string& firstAddress) {
        setting("Vellumo", "numClasses", "2");
        setting("Vellumo", "course0", "SCIENCE");
        setting("Vellumo", "burl0", firstAddress);
        setting("Vellumo", "course2", "MATH");
        setting("Vellumo", "burl2", "http://maths.example.org");
        setting("SCIENCE", "numDirs", "2");
        setting("SCIENCE", "dir0", "grade_9");
        setting("SCIENCE", "dir3", "grade_10");
        setting("MATH", "numDirs", "1");
        setting("MATH", "dir1", "algebra");
    }

    // A browser program in the program folder that writes its arguments to a file.
    std::string fakeBrowser() {
        const std::string record = root.path().toStdString() + "/browser-arguments.txt";
        const std::string program = platform::hostPath(std::string(kProgramFolder) + "vbrowser");
        writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n");
        chmod(program.c_str(), 0755);
        return record;
    }

    frmViewer& openUpdateMode() {
        moduleState().updateMode = true;
        frmViewer& viewer = Forms::get<frmViewer>();
        for (QWidget* b : {static_cast<QWidget*>(viewer.cmdMainM), static_cast<QWidget*>(viewer.cmdArchM),
                           static_cast<QWidget*>(viewer.cmdArch), static_cast<QWidget*>(viewer.cmdUpdate)})
            b->setVisible(false);
        return viewer;
    }

    // The embedded browser has loaded the help page and shows nothing else.
    static bool showsHelpPage(frmViewer& viewer) {
        return waitFor([&] { return !viewer.wb1->busy() && viewer.wb1->locationURL().endsWith("instruct.htm"); });
    }

    static QStringList entries(QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }

    TempRoot root;
    std::string site;
    std::string webAddress;
    std::unique_ptr<testsupport::TestServer> server;
};

TEST_F(ViewerTest, ListsTheSubjectsAndArchivesOfTheSettingsSkippingGaps) {
    twoSubjects("http://school.example.org/web/");
    frmViewer& viewer = openUpdateMode();

    EXPECT_EQ(entries(viewer.cbSubject), QStringList({"SCIENCE", "MATH"}));
    ASSERT_GE(viewer.subjectUrls.size(), 2u);
    EXPECT_EQ(viewer.subjectUrls[0], "http://school.example.org/web/");
    EXPECT_EQ(viewer.subjectUrls[1], "http://maths.example.org");
    // The first subject and its first archive are preselected; no page but the help page loads.
    EXPECT_EQ(viewer.cbSubject->currentText(), "SCIENCE");
    EXPECT_EQ(entries(viewer.cbArchive), QStringList({"grade_9", "grade_10"}));
    EXPECT_EQ(viewer.cbArchive->currentText(), "grade_9");
    EXPECT_FALSE(viewer.wb1->isHidden());
    EXPECT_TRUE(showsHelpPage(viewer)) << viewer.wb1->locationURL().toStdString();

    viewer.selectSubject(1);
    EXPECT_EQ(entries(viewer.cbArchive), QStringList({"algebra"}));
    QTest::qWait(300);
    EXPECT_TRUE(showsHelpPage(viewer));
    EXPECT_FALSE(viewer.refreshPending);
}

TEST_F(ViewerTest, WithoutSubjectsTheListsStayEmptyAndTheBrowserHidden) {
    frmViewer& viewer = openUpdateMode();
    EXPECT_EQ(viewer.cbSubject->count(), 0);
    EXPECT_EQ(viewer.cbArchive->count(), 0);
    EXPECT_TRUE(viewer.wb1->isHidden());
}

TEST_F(ViewerTest, AddressesUseTheStoredWebAddressUnchanged) {
    EXPECT_EQ(frmViewer::updatePageAddress("http://school.org/web", "SCIENCE", "grade_9"),
              "http://school.org/web/VL/SCIENCE/grade_9/update.htm");
    EXPECT_EQ(frmViewer::updatePageAddress("http://school.org/", "SCIENCE", "grade_9"),
              "http://school.org//VL/SCIENCE/grade_9/update.htm");
    EXPECT_EQ(frmViewer::updateXmlAddress("http://school.org/web", "SCIENCE", "grade_9"),
              "http://school.org/web/VL/SCIENCE/grade_9/update.xml");
}

TEST_F(ViewerTest, AnArchiveShowsItsUpdatePageFromTheWebSiteAndRefreshesItOnce) {
    startWebSite();
    twoSubjects(webAddress);
    frmViewer& viewer = openUpdateMode();
    viewer.show();
    const QString page = QString::fromStdString(webAddress + "/VL/SCIENCE/grade_9/update.htm");
    ASSERT_TRUE(waitFor([&] { return !viewer.wb1->busy(); }));

    int loads = 0;
    QObject::connect(viewer.wb1, &platform::ui::BrowserWidget::navigateComplete, [&](const QString& url, bool ok) {
        if (url == page && ok) ++loads;
    });
    viewer.cbArchive_Click();  // the teacher picks grade_9
    ASSERT_TRUE(waitFor([&] { return loads >= 2; })) << "loads: " << loads;
    QTest::qWait(1000);
    EXPECT_EQ(loads, 2);  // the page and its one refresh
    EXPECT_FALSE(viewer.refreshPending);
    EXPECT_EQ(viewer.wb1->locationURL(), page);

    const QString shots = VELLUMO_SCREENSHOTS;
    QDir().mkpath(shots);
    QTest::qWait(300);
    EXPECT_TRUE(viewer.grab().save(shots + "/viewer-update-page.png"));
}

TEST_F(ViewerTest, ThePopupBoxIsStoredAndStartsTheBrowserProgramOnTheXmlVariant) {
    twoSubjects("http://school.example.org/web");
    const std::string record = fakeBrowser();
    {
        frmViewer& viewer = openUpdateMode();
        EXPECT_FALSE(viewer.chkpopup->isChecked());
        viewer.chkpopup->setChecked(true);
        EXPECT_EQ(archivectl::ReadSetting("Vellumo", "popup"), "1");
        Forms::unload<frmViewer>();
        QTest::qWait(50);
    }
    frmViewer& viewer = openUpdateMode();
    EXPECT_TRUE(viewer.chkpopup->isChecked());  // restored on the next opening
    ASSERT_TRUE(showsHelpPage(viewer));

    viewer.cbArchive_Click();
    ASSERT_TRUE(waitFor([&] { return !readFile(record).empty(); }, 5000));
    // Program and address apart: the address is the one argument, unquoted.
    EXPECT_EQ(readFile(record), "http://school.example.org/web/VL/SCIENCE/grade_9/update.xml\n");
    QTest::qWait(300);
    EXPECT_TRUE(showsHelpPage(viewer));
    EXPECT_TRUE(viewer.refreshPending);  // the next completed navigation is refreshed once

    viewer.chkpopup->setChecked(false);
    EXPECT_EQ(archivectl::ReadSetting("Vellumo", "popup"), "0");
}

TEST_F(ViewerTest, AFailureWithAHostCallsItsCallBack) {
    twoSubjects("http://school.example.org/web");
    setting("Vellumo", "popup", "1");
    moduleState().browserPath = "C:\\program files\\internet explorer\\iexplore.exe";  // not there
    auto host = std::make_shared<RecordingHost>();
    moduleState().hostObject = host;
    frmViewer& viewer = openUpdateMode();

    viewer.cbArchive_Click();
    EXPECT_EQ(host->calls, 1);
}

TEST_F(ViewerTest, AFailureWithoutAHostSwitchesToTheBrowserProgramForGood) {
    twoSubjects("http://school.example.org/web");
    frmViewer& viewer = openUpdateMode();
    viewer.chkpopup->setChecked(true);
    moduleState().browserPath = "C:\\program files\\internet explorer\\iexplore.exe";  // not there
    viewer.cbArchive_Click();
    EXPECT_TRUE(viewer.chkpopup->isChecked());
    EXPECT_EQ(archivectl::ReadSetting("Vellumo", "popup"), "1");
}

TEST_F(ViewerTest, ASubjectWithoutWebAddressSaysSoAndTheProgramGoesOn) {
    setting("Vellumo", "numClasses", "1");
    setting("Vellumo", "course0", "ART");
    setting("ART", "numDirs", "1");
    setting("ART", "dir0", "sketches");
    auto host = std::make_shared<RecordingHost>();
    moduleState().hostObject = host;
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmViewer& viewer = openUpdateMode();
    for (bool popup : {false, true}) {
        viewer.chkpopup->setChecked(popup);
        dialogs->clear();
        viewer.cbArchive_Click();
        EXPECT_EQ(host->calls, 0);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->last().prompt,
                  "The subject ART has no web address, so its pages cannot be shown.\r\n"
                  "Enter its Website in Create to publish it.");
        EXPECT_EQ(dialogs->last().style, platform::vbInformation);
        EXPECT_EQ(dialogs->last().title, "Viewer");
        EXPECT_EQ(viewer.chkpopup->isChecked(), popup);
    }
    EXPECT_TRUE(platform::ui::Forms::isLoaded<frmViewer>());
}

TEST_F(ViewerTest, TheLockShowsForASubjectWhoseSecureValueIsNotZero) {
    auto crypt = mvcrypt::createCMVCrypt();
    const std::string key = archivectl::settingsKey();
    struct Case {
        std::string secure;
        bool shown;
    } cases[] = {
        {crypt->EncryptText("1", key), true},
        {crypt->EncryptText("0", key), false},
        {"", false},
        {"NOT-CIPHER-TEXT", false},
        {crypt->EncryptText("1", "another key"), false},
    };
    setting("Vellumo", "numClasses", "1");
    setting("Vellumo", "course0", "SCIENCE");
    setting("SCIENCE", "numDirs", "1");
    setting("SCIENCE", "dir0", "grade_9");
    frmViewer& viewer = openUpdateMode();
    for (const Case& c : cases) {
        setting("SCIENCE", "secure", c.secure);
        viewer.selectSubject(0);
        EXPECT_EQ(!viewer.imglock->isHidden(), c.shown) << "secure = " << c.secure;
    }
}

TEST_F(ViewerTest, PreviewButtonsOpenTheMirrorPagesInTheBrowserProgram) {
    const std::string record = fakeBrowser();
    moduleState().previewMode = true;
    frmViewer& viewer = Forms::get<frmViewer>();
    EXPECT_TRUE(viewer.lblCourse->isHidden());
    ASSERT_TRUE(showsHelpPage(viewer));  // its completed navigation would take the refresh
    struct Case {
        QPushButton* button;
        const char* page;
    } cases[] = {
        {viewer.cmdMainM, "index.htm"},
        {viewer.cmdArchM, "Course\\index.htm"},
        {viewer.cmdArch, "Course\\Archive\\index.htm"},
        {viewer.cmdUpdate, "Course\\Archive\\update.htm"},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(record));
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !readFile(record).empty(); }, 5000)) << c.page;
        EXPECT_EQ(readFile(record), std::string("file://") + kProgramFolder + c.page + "\n");
    }
    EXPECT_TRUE(viewer.refreshPending);  // set by Update
    // A browser program that cannot start is ignored.
    QFile::remove(QString::fromStdString(platform::hostPath(std::string(kProgramFolder) + "vbrowser")));
    QTest::mouseClick(viewer.cmdMainM, Qt::LeftButton);
    EXPECT_TRUE(Forms::isLoaded<frmViewer>());
}

}  // namespace
