// Generate and Preview driven as a teacher would: the archive control hosted in a window, an
// archive made with Create, then Generate (or Preview) pressed on the site creation form,
// against a loopback FTP server whose folder an HTTP server serves as the school's web site.
#include "GenerateRun.h"
#include "VellumoFtp.h"
#include "frmCreate.h"
#include "frmViewer.h"
#include "ListCombo.h"

#include "ModuleState.h"
#include "NewArchiveTyping.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "HttpFetch.h"
#include "TestServers.h"

#include "BrowserWidget.h"
#include "BrowserWindow.h"
#include "ClassRegistry.h"
#include "ControlHost.h"
#include "Forms.h"
#include "test/WaitFor.h"
#include "PathMapper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using archivectl::frmCreate;
using archivectl::moduleState;
using platform::ui::Forms;
using testsupport::TestServer;
using testsupport::readFile;
using archivectl::VellumoFtpFace;

using testsupport::fetch;

namespace {

// Every file below a folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

// A page shown in the project's browser widget, over the event loop.
bool loadPage(platform::ui::BrowserWidget& browser, const std::string& address) {
    bool ok = false;
    bool done = false;
    auto connection = QObject::connect(&browser, &platform::ui::BrowserWidget::navigateComplete,
                                       [&](const QString&, bool loaded) {
                                           ok = loaded;
                                           done = true;
                                       });
    browser.navigate(QString::fromStdString(address));
    platform::ui::test::waitFor([&] { return done; }, 30000);
    QObject::disconnect(connection);
    return ok;
}

QVariant evaluate(platform::ui::BrowserWidget& browser, const QString& script) {
    QVariant result;
    bool done = false;
    browser.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    platform::ui::test::waitFor([&] { return done; }, 10000);
    return result;
}

// What a visitor reads on the page shown: the text of its body, blanks and line breaks
// run together.
QString visibleText(platform::ui::BrowserWidget& browser) {
    return evaluate(browser, "document.body ? document.body.innerText : ''").toString().simplified();
}

// The place of an element of the page, in the browser widget's pixels.
QRect elementRect(platform::ui::BrowserWidget& browser, const QString& selector) {
    const QVariantList r = evaluate(browser, "(function(){var e=document.querySelector('" + selector +
                                                 "');if(!e)return [];var r=e.getBoundingClientRect();"
                                                 "return [r.left,r.top,r.width,r.height];})()")
                               .toList();
    if (r.size() != 4) return {};
    return QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()).toAlignedRect();
}

QString screenshotFolder() {
    const QString shots = VELLUMO_SCREENSHOTS;
    QDir().mkpath(shots);
    return shots;
}

class GenerateRunTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        site = fs::path(root()) / "site";
        fs::create_directories(site);
        ftp = TestServer::start(TestServer::Kind::Ftp, site.string());
        http = TestServer::start(TestServer::Kind::Http, site.string());
        webAddress = "http://127.0.0.1:" + std::to_string(http->port());
    }
    void TearDown() override {
        moduleState().ftpSession.reset();
        ftp.reset();
        http.reset();
        ProgramFolderTest::TearDown();
    }

    // Presses one of the control's buttons, lets act work on the site creation form it
    // shows, then presses Exit.
    void withForm(QPushButton* archivectl::VellumoFtpFace::*button, const std::function<void(frmCreate&)>& act) {
        QTimer::singleShot(0, host.get(), [&] {
            frmCreate& form = Forms::get<frmCreate>();
            act(form);
            form.cmdExit->click();
        });
        (control->faceWidget()->*button)->click();
        EXPECT_FALSE(Forms::isLoaded<frmCreate>());
    }

    void hostControl() {
        control = std::make_unique<archivectl::VellumoFtp>();
        host = std::make_unique<QWidget>();
        control->face()->setParent(host.get());
        host->show();
    }
    void releaseControl() {
        control->face()->setParent(nullptr);
        control.reset();
        host.reset();
    }

    // A new archive of subject MATH_101 from November 2006 to February 2007.
    void createArchive() {
        withForm(&VellumoFtpFace::cmdCreate, [&](frmCreate& form) {
            archivectl::test::typeNewArchive(form, ftp->host() + ":" + std::to_string(ftp->port()), ftp->user(),
                                             ftp->password(), webAddress);
            form.cmdGo->click();
        });
        ASSERT_TRUE(fs::exists(archive() / "November_2006"));
    }

    // Generate for every level: the menus, the archive index page and the update page.
    void generateAll() {
        withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
            form.chkMainM->setChecked(true);
            form.chkArchM->setChecked(true);
            form.chkArch->setChecked(true);
            form.cmdGo->click();
        });
    }

    // The file-manager control registered, as the installation registers it.
    static void registerFileManager() {
        ASSERT_TRUE(platform::registerLibrary(archivectl::test::binFolder() + "/libMVKestrin.so"));
    }

    // Fails when the first control of the update page shown meets the page's heading or its
    // title line with the instructor's name.
    static void expectHeadingClearOfFirstControl(platform::ui::BrowserWidget& browser) {
        QWidget* face = nullptr;
        ASSERT_TRUE(platform::ui::test::waitFor([&] {
            face = browser.controlHost().face("VLFtp1");
            return face && face->isVisible();
        }));
        QTest::qWait(200);  // the page's style sheet and pictures in place
        const QRect control = face->geometry();
        ASSERT_FALSE(control.isEmpty());
        for (const char* heading : {".main_titleh", ".main_title", ".titleth", ".titlet"}) {
            const QRect rect = elementRect(browser, heading);
            ASSERT_FALSE(rect.isEmpty()) << heading;
            EXPECT_FALSE(rect.intersects(control))
                << heading << " " << rect.y() << "+" << rect.height() << " meets the control at " << control.y();
        }
    }

    fs::path archive() const { return site / "VL" / "MATH_101" / "fall_term"; }
    static fs::path mirror(const std::string& file) {
        return platform::hostPath(std::string(archivectl::test::kProgramFolder) + file);
    }

    fs::path site;
    std::string webAddress;
    std::unique_ptr<TestServer> ftp;
    std::unique_ptr<TestServer> http;
    std::unique_ptr<archivectl::VellumoFtp> control;
    std::unique_ptr<QWidget> host;
};

TEST_F(GenerateRunTest, GenerateWritesThePagesIntoTheMirrorAndOntoTheWebSite) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    hostControl();
    createArchive();
    std::ofstream(archive() / "November_2006" / "worksheet_1.pdf") << "%PDF-1.4\n";
    std::ofstream(archive() / "January_2007" / "unit test.doc") << "doc\n";
    fs::remove(mirror("Course\\Archive\\index.htm"));

    dialogs->clear();
    withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
        EXPECT_EQ(form.cbDir->text(), "MATH_101");
        EXPECT_EQ(form.cbarch->text(), "fall_term");
        form.chkMainM->setChecked(true);
        form.chkArchM->setChecked(true);
        EXPECT_TRUE(form.chkArch->isChecked());
        form.cmdGo->click();
        EXPECT_TRUE(form.cmdGo->isEnabled());
        EXPECT_TRUE(form.cmdView->isEnabled());
        EXPECT_FALSE(form.FrMsg->isVisible());
    });
    releaseControl();
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Done.");
    EXPECT_EQ(dialogs->last().style, platform::vbInformation);
    EXPECT_EQ(dialogs->last().title, "Genarate Vellumo Pages");

    // The archive index page, in the mirror and fetched from the web site, has the four
    // month folders of the range and the documents in them.
    const std::string local = readFile(mirror("Course\\Archive\\index.htm"));
    const std::string index = fetch(webAddress + "/VL/MATH_101/fall_term/index.htm");
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index, local);
    for (const char* folder : {"November 2006", "December 2006", "January 2007", "February 2007", "worksheet_1.pdf",
                               "unit test.doc"})
        EXPECT_NE(index.find(folder), std::string::npos) << folder;
    EXPECT_LT(index.find("November 2006"), index.find("February 2007"));

    // The update page has a file-manager control per folder; its init script names them.
    const std::string update = fetch(webAddress + "/VL/MATH_101/fall_term/update.htm");
    EXPECT_EQ(update, readFile(mirror("Course\\Archive\\update.htm")));
    EXPECT_NE(update.find("VLFtp4"), std::string::npos);
    EXPECT_EQ(update.find("VLFtp5"), std::string::npos);
    const std::string init = fetch(webAddress + "/VL/MATH_101/fall_term/init.js");
    for (const char* folder : {"November_2006", "December_2006", "January_2007", "February_2007"})
        EXPECT_NE(init.find(std::string("VL/MATH_101/fall_term/") + folder), std::string::npos) << folder;

    // The menus of the ticked levels replace the blank pages of the Create run.
    const std::string mainMenu = fetch(webAddress + "/VL/index.htm");
    EXPECT_NE(mainMenu.find("MATH_101"), std::string::npos);
    EXPECT_EQ(mainMenu, readFile(mirror("index.htm")));
    EXPECT_NE(fetch(webAddress + "/VL/MATH_101/index.htm").find("fall_term"), std::string::npos);
}

TEST_F(GenerateRunTest, PreviewWritesTheMirrorOnlyAndOpensTheViewer) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    hostControl();
    createArchive();
    const auto before = snapshot(site);
    for (const char* page : {"index.htm", "Course\\index.htm", "Course\\Archive\\index.htm", "Course\\Archive\\update.htm"})
        fs::remove(mirror(page));

    dialogs->clear();
    bool viewerShown = false;
    withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
        form.chkMainM->setChecked(true);
        form.chkArchM->setChecked(true);
        QTimer::singleShot(0, [&] {
            auto& viewer = Forms::get<archivectl::frmViewer>();
            viewerShown = viewer.isVisible();
            EXPECT_TRUE(moduleState().previewMode);
            EXPECT_TRUE(viewer.chkpopup->isHidden());
            EXPECT_TRUE(viewer.cbSubject->isHidden());
            EXPECT_FALSE(viewer.cmdMainM->isHidden());
            const QString shots = VELLUMO_SCREENSHOTS;
            QDir().mkpath(shots);
            viewer.grab().save(shots + "/viewer-preview.png");
            viewer.cmdExit->click();
        });
        form.cmdView->click();  // the Preview button
        EXPECT_FALSE(moduleState().previewMode);
        EXPECT_TRUE(form.FrData->isEnabled());
    });
    releaseControl();
    EXPECT_TRUE(viewerShown);
    EXPECT_TRUE(dialogs->boxes().empty());  // no "Done."
    EXPECT_EQ(snapshot(site), before);      // nothing uploaded or deleted

    for (const char* page : {"index.htm", "Course\\index.htm", "Course\\Archive\\index.htm", "Course\\Archive\\update.htm"})
        EXPECT_TRUE(fs::exists(mirror(page))) << page;
    EXPECT_NE(readFile(mirror("index.htm")).find("MATH_101"), std::string::npos);
    EXPECT_NE(readFile(mirror("Course\\Archive\\index.htm")).find("<div id=\"main\">"), std::string::npos);

    // The mirror looks as the site will: each level has the skin the site has.
    for (const auto& [local, remote] :
         {std::pair{"", ""}, {"Course\\", "MATH_101/"}, {"Course\\Archive\\", "MATH_101/fall_term/"}})
        for (const char* skinFile : {"archive.css", "logo.gif", "title1.jpg", "dpat.gif"}) {
            ASSERT_TRUE(fs::exists(mirror(std::string(local) + skinFile))) << local << skinFile;
            EXPECT_EQ(readFile(mirror(std::string(local) + skinFile)),
                      readFile(site / "VL" / (std::string(remote) + skinFile)))
                << local << skinFile;
        }
}

TEST_F(GenerateRunTest, ThePreviewedUpdatePageIsStyledAndHasItsControls) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    registerFileManager();
    hostControl();
    createArchive();
    withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
        QTimer::singleShot(0, [] { Forms::get<archivectl::frmViewer>().cmdExit->click(); });
        form.cmdView->click();  // the Preview button
    });
    releaseControl();

    platform::ui::BrowserWindow window;
    window.resize(1024, 700);
    window.show();
    platform::ui::BrowserWidget& browser = window.browser();
    ASSERT_TRUE(loadPage(browser, "file://" + std::string(archivectl::test::kProgramFolder) +
                                      "Course\\Archive\\update.htm"));
    expectHeadingClearOfFirstControl(browser);
    EXPECT_EQ(evaluate(browser, "getComputedStyle(document.querySelector('.main_title')).position").toString(),
              "absolute");
    EXPECT_GT(evaluate(browser, "document.querySelector('#s_icn img').naturalWidth").toInt(), 0);
    EXPECT_NE(browser.controlHost().control("VLFtp4"), nullptr);
    window.grab().save(screenshotFolder() + "/preview-update-page.png");
}

TEST_F(GenerateRunTest, XmlPagesShowTheTextOfTheirHtmPages) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    hostControl();
    createArchive();
    std::ofstream(archive() / "November_2006" / "worksheet_1.pdf") << "%PDF-1.4\n";
    dialogs->clear();
    generateAll();
    releaseControl();
    ASSERT_EQ(dialogs->last().prompt, "Done.");

    platform::ui::BrowserWindow window;
    window.resize(1024, 700);
    window.show();
    platform::ui::BrowserWidget& browser = window.browser();
    for (const std::string page : {"VL/index", "VL/MATH_101/index", "VL/MATH_101/fall_term/index",
                                   "VL/MATH_101/fall_term/update"}) {
        ASSERT_TRUE(loadPage(browser, webAddress + "/" + page + ".htm")) << page;
        const QString htm = visibleText(browser);
        ASSERT_TRUE(loadPage(browser, webAddress + "/" + page + ".xml")) << page;
        EXPECT_EQ(evaluate(browser, "document.documentElement.tagName.toUpperCase()").toString(), "HTML") << page;
        EXPECT_EQ(visibleText(browser).toStdString(), htm.toStdString()) << page;
        EXPECT_FALSE(htm.isEmpty()) << page;
        QTest::qWait(100);
        std::string name = page.substr(3);
        std::replace(name.begin(), name.end(), '/', '-');
        window.grab().save(screenshotFolder() + "/xml-page-" + QString::fromStdString(name) + ".png");
    }
}

TEST_F(GenerateRunTest, TheUpdatePageHeadingStaysClearOfTheFirstControl) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    registerFileManager();
    hostControl();
    createArchive();
    dialogs->clear();
    generateAll();
    releaseControl();
    ASSERT_EQ(dialogs->last().prompt, "Done.");

    for (const char* variant : {"htm", "xml"}) {
        platform::ui::BrowserWindow window;
        window.resize(1024, 700);
        window.show();
        ASSERT_TRUE(loadPage(window.browser(), webAddress + "/VL/MATH_101/fall_term/update." + variant));
        expectHeadingClearOfFirstControl(window.browser());
        window.grab().save(screenshotFolder() + "/update-page-with-controls-" + variant + ".png");
    }
}

TEST_F(GenerateRunTest, OnlyBlankUncheckedPutsTheBlankPageAtEveryLevel) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    hostControl();
    createArchive();
    std::ofstream(site / "VL" / "index.xml") << "<old/>";
    std::ofstream(archive() / "update.xml") << "<old/>";

    dialogs->clear();
    withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
        form.chkArch->setChecked(false);
        form.chkMenu->setChecked(true);
        form.cmdGo->click();
    });
    releaseControl();
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Archive pages have been created.");
    EXPECT_EQ(dialogs->last().title, "Generate Vellumo Pages");
    const std::string blank = "<html><head><title></title></head><body></body></html>\r\n";
    for (const fs::path& page : {site / "VL" / "index.htm", site / "VL" / "MATH_101" / "index.htm",
                                 archive() / "index.htm", archive() / "update.htm"})
        EXPECT_EQ(readFile(page), blank) << page;
    EXPECT_FALSE(fs::exists(site / "VL" / "index.xml"));
    EXPECT_FALSE(fs::exists(archive() / "update.xml"));
    EXPECT_EQ(readFile(mirror("Course\\Archive\\update.htm")), blank);
}

TEST_F(GenerateRunTest, AMissingMonthFolderStopsWithTheArchiveError) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    hostControl();
    createArchive();
    fs::remove_all(archive() / "December_2006");
    const std::string indexBefore = readFile(archive() / "index.htm");

    dialogs->clear();
    withForm(&VellumoFtpFace::cmdGenPage, [&](frmCreate& form) {
        form.cmdGo->click();
        EXPECT_FALSE(form.cmdGo->isEnabled());  // the teacher leaves with Exit
    });
    releaseControl();
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->last().prompt, "Error in folders on server.\r\nPlease re-create the archive folders.");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_EQ(dialogs->last().title, "Archive Error");
    EXPECT_EQ(readFile(archive() / "index.htm"), indexBefore);
}

}  // namespace
