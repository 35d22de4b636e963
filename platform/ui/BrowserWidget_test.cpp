#include "BrowserAddress.h"
#include "BrowserWidget.h"
#include "BrowserWindow.h"
#include "ControlHost.h"
#include "Form.h"
#include "HostAddressPolicy.h"
#include "TestServers.h"
#include "test/TempRoot.h"
#include "test/WaitFor.h"

#include "ClassRegistry.h"
#include "Profile.h"
#include "Registry.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QWindow>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace platform::ui;
using platform::ui::test::waitFor;

namespace {

const char* const kClsid = "7D2E4C61-0A3B-4F1D-8E25-9B6C3A1F0E47";
const char* const kFolderPath = "/school/web/VL/SCIENCE/grade_9/September_2006";

// An update page and init script as the page generator writes them, for one folder.
QString updatePage() {
    return QString(
               "<HTML>\n<HEAD><TITLE>UPDATE PAGE</TITLE></HEAD>\n"
               "<BODY onload=\"dostartup();\" class=\"desktop\">\n"
               "<div style=\"height:60px;\"></div>\n"
               "<table><tr><td><span id=\"arch1\" class=\"arch\"></span></td>"
               "<td><OBJECT id=\"VLFtp1\" classid=\"clsid:%1\"></OBJECT></td></tr></table>\n"
               "<script src=\"init.js\">\n</script>\n</BODY>\n</HTML>\n")
        .arg(kClsid);
}

QString initScript() {
    return QString(
               "function dostartup(){\n"
               "document.title = \"Update Page For SCIENCE - grade_9\";\n"
               "  var o        = document.getElementById(\"VLFtp1\");\n"
               "  o.rdir       = \"%1\";\n"
               "  o.vl         = 1;\n"
               "  o.loadfunc(this);\n"
               "  var o        = document.getElementById(\"arch1\");\n"
               "  o.innerHTML  = \"September 2006\";\n"
               "}\n")
        .arg(kFolderPath);
}

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

bool loadPage(BrowserWidget& browser, const QString& address) {
    QEventLoop loop;
    bool ok = false;
    auto connection = QObject::connect(&browser, &BrowserWidget::navigateComplete, [&](const QString&, bool done) {
        ok = done;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    browser.navigate(address);
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

QVariant evaluate(BrowserWidget& browser, const QString& script) {
    QVariant result;
    bool done = false;
    browser.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; }, 10000);
    return result;
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::registerLibrary(TEST_CONTROL_LIBRARY));
        ASSERT_TRUE(platform::isRegisteredControl(std::string("{") + kClsid + "}"));
        site = root.path() + "/site";
        writeFile(site + "/school/web/VL/SCIENCE/grade_9/update.htm", updatePage());
        writeFile(site + "/school/web/VL/SCIENCE/grade_9/init.js", initScript());
        server = testsupport::TestServer::start(testsupport::TestServer::Kind::Http, site.toStdString());
        base = QString("http://127.0.0.1:%1").arg(server->port());
        platform::WritePrivateProfileString("Vellumo", "numClasses", "1", "Vellumo.ini");
        platform::WritePrivateProfileString("Vellumo", "course0", "SCIENCE", "Vellumo.ini");
        platform::WritePrivateProfileString("Vellumo", "burl0", (base + "/school/web").toStdString(), "Vellumo.ini");
        platform::registry::setValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe", "",
                                     "C:\\Program Files\\Vellumo\\Vellumo.exe");
    }

    QString pageAddress(const QString& host) const {
        return QString("http://%1:%2/school/web/VL/SCIENCE/grade_9/update.htm").arg(host).arg(server->port());
    }

    TempRoot root;
    QString site;
    QString base;
    std::unique_ptr<testsupport::TestServer> server;
};

}  // namespace

TEST_F(BrowserTest, UpdatePageDrivesTheHostedControl) {
    BrowserWindow window;
    window.resize(800, 500);
    window.show();
    BrowserWidget& browser = window.browser();
    ASSERT_TRUE(loadPage(browser, pageAddress("127.0.0.1")));

    platform::ObjectRef control;
    ASSERT_TRUE(waitFor([&] { return (control = browser.controlHost().control("VLFtp1")) != nullptr; }));
    // The init script ran against the live control.
    ASSERT_TRUE(waitFor([&] { return control->get("vl").toInt() == 1 && control->get("hasHost").toBool(); }));
    EXPECT_EQ(control->get("rdir").toString(), kFolderPath);
    EXPECT_EQ(evaluate(browser, "document.getElementById('VLFtp1').rdir").toString(), kFolderPath);
    EXPECT_EQ(evaluate(browser, "document.title").toString(), "Update Page For SCIENCE - grade_9");

    // The face lies in the element's place, and a click on it reaches the control.
    QWidget* face = browser.controlHost().face("VLFtp1");
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(waitFor([&] { return face->isVisible(); }));
    const QVariantList rect =
        evaluate(browser, "(function(){var r=document.getElementById('VLFtp1').getBoundingClientRect();"
                          "return [r.left,r.top,r.width,r.height];})()")
            .toList();
    ASSERT_EQ(rect.size(), 4);
    EXPECT_NEAR(face->x(), rect[0].toDouble(), 1.5);
    EXPECT_NEAR(face->y(), rect[1].toDouble(), 1.5);
    EXPECT_NEAR(face->width(), 220, 1.5);
    auto* button = face->findChild<QPushButton*>("cmdUpload");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(control->get("clicks").toInt(), 1);

    // A page script's reads and errors see the control too.
    EXPECT_EQ(evaluate(browser, "document.getElementById('VLFtp1').vl").toInt(), 1);
    EXPECT_EQ(evaluate(browser, "try{document.getElementById('VLFtp1').clicks=3;'no'}catch(e){e.number}").toInt(), 438);

    const QString shots = VELLUMO_SCREENSHOTS;
    QDir().mkpath(shots);
    QTest::qWait(300);
    EXPECT_TRUE(window.grab().save(shots + "/update-page-hosted-control.png"));

    // Close on the object the page handed to loadfunc closes the browser window.
    control->call("closeHost");
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }, 5000));
}

TEST_F(BrowserTest, TheControlsEventsRunThePagesHandlersForItsElement) {
    // The three forms of handler such pages use, and one that fails without stopping the rest.
    writeFile(site + "/school/web/VL/SCIENCE/grade_9/events.htm",
              QString("<HTML><BODY>\n<OBJECT id=\"VLFtp1\" classid=\"clsid:%1\"></OBJECT>\n"
                      "<OBJECT id=\"VLFtp2\" classid=\"clsid:%1\"></OBJECT>\n"
                      "<script>var seen = [];\n"
                      "function VLFtp1_clickUpload(){ seen.push('function ' + this.id); }\n"
                      "function VLFtp2_clickUpload(){ throw new Error('a handler that fails'); }\n"
                      "var o = document.getElementById('VLFtp1');\n"
                      "var attached = [o.attachEvent('clickUpload', function(){ seen.push('attached'); }),\n"
                      "  o.attachEvent('onclickUpdate', function(){}), o.attachEvent('clickNothing', function(){})];\n"
                      "document.getElementById('VLFtp2').attachEvent('clickUpload', function(){ seen.push('second'); });\n"
                      "</script>\n"
                      "<script for=\"VLFtp1\" event=\"clickUpload()\">seen.push('script for');</script>\n"
                      "</BODY></HTML>\n")
                  .arg(kClsid));
    BrowserWidget browser("wb1");
    browser.resize(600, 400);
    browser.show();
    ASSERT_TRUE(loadPage(browser, base + "/school/web/VL/SCIENCE/grade_9/events.htm"));
    ASSERT_TRUE(waitFor([&] { return browser.controlHost().face("VLFtp2") != nullptr; }));
    // Declared events are taken, with or without "on"; others are refused.
    EXPECT_EQ(evaluate(browser, "JSON.stringify(attached)").toString(), "[true,true,false]");
    EXPECT_EQ(evaluate(browser, "seen.length").toInt(), 0);  // the browser ran no event script itself

    QTest::mouseClick(browser.controlHost().face("VLFtp1")->findChild<QPushButton*>("cmdUpload"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return evaluate(browser, "seen.length").toInt() == 3; }));
    EXPECT_EQ(evaluate(browser, "seen.join('|')").toString(), "function VLFtp1|script for|attached");

    // The other control's event reaches only its own element's handlers.
    QTest::mouseClick(browser.controlHost().face("VLFtp2")->findChild<QPushButton*>("cmdUpload"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return evaluate(browser, "seen.length").toInt() == 4; }));
    EXPECT_EQ(evaluate(browser, "seen[3]").toString(), "second");
}

TEST_F(BrowserTest, PagesOutsideTheStoredAddressesGetNoControl) {
    BrowserWidget browser("wb1");
    browser.resize(600, 400);
    browser.show();
    // The same server under another name is not the stored web address.
    ASSERT_TRUE(loadPage(browser, pageAddress("localhost")));
    QTest::qWait(200);
    EXPECT_TRUE(browser.controlHost().controls().empty());
    EXPECT_EQ(evaluate(browser, "typeof document.getElementById('VLFtp1').loadfunc").toString(), "undefined");
}

TEST_F(BrowserTest, LocalMirrorPagesGetControlsAndOtherLocalPagesDoNot) {
    const QString mirror = root.driveC() + "/Program Files/Vellumo/SCIENCE/grade_9";
    writeFile(mirror + "/update.htm", updatePage());
    writeFile(mirror + "/init.js", initScript());
    BrowserWidget browser("wb1");
    browser.resize(600, 400);
    browser.show();
    ASSERT_TRUE(loadPage(browser, "file://C:\\Program Files\\Vellumo\\SCIENCE\\grade_9\\update.htm"));
    ASSERT_TRUE(waitFor([&] { return browser.controlHost().control("VLFtp1") != nullptr; }));
    EXPECT_EQ(browser.controlHost().control("VLFtp1")->get("rdir").toString(), kFolderPath);

    ASSERT_TRUE(loadPage(browser, site + "/school/web/VL/SCIENCE/grade_9/update.htm"));
    QTest::qWait(200);
    EXPECT_TRUE(browser.controlHost().controls().empty());  // the earlier page's control went with it
}

namespace {

// Records the windows that a modal window blocked from input.
class BlockedWindows : public QObject {
public:
    BlockedWindows() { qApp->installEventFilter(this); }
    ~BlockedWindows() override { qApp->removeEventFilter(this); }
    bool contains(QObject* window) const { return blocked_.contains(window); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked_.insert(target);
        if (event->type() == QEvent::WindowUnblocked) blocked_.remove(target);
        return false;
    }

private:
    QSet<QObject*> blocked_;
};

}  // namespace

TEST_F(BrowserTest, AWindowOpenedFromAModalWindowIsUsableAboveItAndClosesWithIt) {
    writeFile(site + "/school/web/VL/SCIENCE/grade_9/opener.htm",
              "<html><body><a id=\"t\" href=\"#\" onClick=\"window.open('update.htm', 'pop_pageT', "
              "'width=400,height=300');\">Test index</a></body></html>");
    Form modal("frmModal");
    modal.resize(640, 480);
    auto* browser = new BrowserWidget("wb1", &modal);
    browser->resize(640, 480);
    BlockedWindows blocked;
    QPointer<BrowserWindow> opened;
    bool checked = false;
    QTimer::singleShot(0, &modal, [&] {
        if (!loadPage(*browser, base + "/school/web/VL/SCIENCE/grade_9/opener.htm")) return modal.hide();
        evaluate(*browser, "document.getElementById('t').click()");
        waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<BrowserWindow*>(w); window && window->isVisible()) opened = window;
            return !opened.isNull();
        });
        if (opened) {
            waitFor([&] { return opened->browser().url().path().endsWith("update.htm"); });
            QTest::qWait(100);
            EXPECT_FALSE(blocked.contains(opened.data()) || blocked.contains(opened->windowHandle()));
            ASSERT_NE(opened->windowHandle(), nullptr);
            EXPECT_EQ(opened->windowHandle()->transientParent(), modal.windowHandle());
            checked = true;
        }
        modal.hide();
    });
    modal.showModal();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(waitFor([&] { return opened.isNull(); }, 5000));  // gone with the modal window
}

TEST(HostAddressPolicyTest, AnAddressBeginsWithABaseOnlyAtAFolderBoundary) {
    struct Case {
        const char* page;
        const char* base;
        bool expected;
    } cases[] = {
        {"http://school.org/web/VL/A/b/update.htm", "http://school.org/web", true},
        {"http://SCHOOL.org/web/VL/update.htm", "http://school.org/web/", true},
        {"http://school.org/webevil/update.htm", "http://school.org/web", false},
        {"http://school.org/web/../other/update.htm", "http://school.org/web", false},
        {"http://school.org:8080/web/x.htm", "http://school.org/web", false},
        {"https://school.org/web/x.htm", "http://school.org/web", false},
        {"http://school.org.evil.net/web/x.htm", "http://school.org", false},
        {"http://school.org/anything.htm", "http://school.org", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressBeginsWith(QUrl(c.page), QUrl::fromUserInput(c.base)), c.expected) << c.page << " / " << c.base;
}

TEST(BrowserAddressTest, WindowsPathsBecomeMappedFileUrls) {
    TempRoot root;
    const QString expected = QUrl::fromLocalFile(root.driveC() + "/docs/a b.pdf").toString();
    EXPECT_EQ(browserUrl("file:///C:\\docs\\a b.pdf").toString(), expected);
    EXPECT_EQ(browserUrl("C:\\docs\\a b.pdf").toString(), expected);
    EXPECT_EQ(browserUrl("file://C:/docs/a b.pdf").toString(), expected);
    EXPECT_EQ(browserUrl("http://school.org/VL/x.htm").toString(), "http://school.org/VL/x.htm");
    EXPECT_EQ(classIdOfClsidAttribute("clsid:53914959-de99-46bc-8d09-372e40716132"),
              "{53914959-DE99-46BC-8D09-372E40716132}");
    EXPECT_EQ(classIdOfClsidAttribute("clsid:nonsense"), "");
}
