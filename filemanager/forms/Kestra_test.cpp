#include "Kestra.h"
#include "frmSpace.h"
#include "frmLogin.h"

#include "ModuleState.h"
#include "ProgramFolderFixture.h"

#include "BrowserWidget.h"
#include "ClassRegistry.h"
#include "ControlHost.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ScriptedDialogs.h"
#include "TestServers.h"
#include "cFTP.h"
#include "test/WaitFor.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace filemanager {
namespace {

using platform::ui::test::waitFor;

const char* const kFolder1 = "/school/web/VL/SCIENCE/grade_9/September_2006";
const char* const kFolder2 = "school/web/VL/SCIENCE/grade_9/October_2006";

// An update page with two folders and its init script, as the page generator writes them.
QString updatePage() {
    return QString("<HTML>\n<HEAD><TITLE>UPDATE PAGE</TITLE></HEAD>\n"
                   "<BODY onload=\"dostartup();\" class=\"desktop\">\n<table>"
                   "<tr><td><OBJECT id=\"VLFtp1\" classid=\"clsid:%1\"></OBJECT></td></tr>\n"
                   "<tr><td><OBJECT id=\"VLFtp2\" classid=\"clsid:%1\"></OBJECT></td></tr></table>\n"
                   "<script src=\"init.js\">\n</script>\n</BODY>\n</HTML>\n")
        .arg(QString(kKestraClassId).mid(1, 36));
}

QString initScript() {
    return QString("function dostartup(){\n"
                   "  var o = document.getElementById(\"VLFtp1\");\n"
                   "  o.rdir = \"%1\";\n  o.vl = 1;\n  o.loadfunc(this);\n"
                   "  var o = document.getElementById(\"VLFtp2\");\n"
                   "  o.rdir = \"%2\";\n  o.vl = 1;\n  o.loadfunc(this);\n"
                   "}\n")
        .arg(kFolder1, kFolder2);
}

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

bool loadPage(platform::ui::BrowserWidget& browser, const QString& address) {
    QEventLoop loop;
    bool ok = false;
    auto connection = QObject::connect(&browser, &platform::ui::BrowserWidget::navigateComplete,
                                       [&](const QString&, bool done) {
                                           ok = done;
                                           loop.quit();
                                       });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    browser.navigate(address);
    loop.exec();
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
    waitFor([&] { return done; }, 10000);
    return result;
}

class KestraTest : public archivectl::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        resetModuleState();
    }
    void TearDown() override {
        resetModuleState();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(KestraTest, UpdatePageCreatesTheControlsByClassAndItsInitScriptSetsThem) {
    ASSERT_TRUE(platform::registerLibrary(MVKESTRIN_LIBRARY));
    ASSERT_TRUE(platform::isRegisteredControl(kKestraClassId));
    const QString site = QString::fromStdString(root()) + "/site";
    writeFile(site + "/school/web/VL/SCIENCE/grade_9/update.htm", updatePage());
    writeFile(site + "/school/web/VL/SCIENCE/grade_9/init.js", initScript());
    auto server = testsupport::TestServer::start(testsupport::TestServer::Kind::Http, site.toStdString());
    const QString base = QString("http://127.0.0.1:%1").arg(server->port());
    platform::WritePrivateProfileString("Vellumo", "numClasses", "1", "Vellumo.ini");
    platform::WritePrivateProfileString("Vellumo", "course0", "SCIENCE", "Vellumo.ini");
    platform::WritePrivateProfileString("Vellumo", "burl0", (base + "/school/web").toStdString(), "Vellumo.ini");

    vellumo::test::ScopedScriptedDialogs dialogs;
    platform::ui::BrowserWidget browser("wb1");
    browser.resize(800, 400);
    browser.show();
    ASSERT_TRUE(loadPage(browser, base + "/school/web/VL/SCIENCE/grade_9/update.htm"));
    platform::ObjectRef first, second;
    ASSERT_TRUE(waitFor([&] {
        first = browser.controlHost().control("VLFtp1");
        second = browser.controlHost().control("VLFtp2");
        return first && second && second->get("vl").toInt() == 1;
    })) << browser.controlHost().controls().size() << " controls";
    EXPECT_EQ(first->get("rdir").toString(), kFolder1);
    EXPECT_EQ(second->get("rdir").toString(), kFolder2);
    EXPECT_EQ(evaluate(browser, "document.getElementById('VLFtp1').vl").toInt(), 1);
    EXPECT_EQ(evaluate(browser, "document.getElementById('VLFtp2').loadfunc(window)").toInt(), 0);

    // A relative folder from the page is refused, and the control keeps its own.
    for (const char* bad : {"VL/../x", "VL/a..b/c"}) {
        evaluate(browser, QString("document.getElementById('VLFtp1').rdir = '%1'; 1").arg(bad));
        ASSERT_TRUE(waitFor([&] { return !dialogs->boxes().empty(); }, 5000)) << bad;
        EXPECT_EQ(dialogs->last().prompt, "Illegal Directory!\r\nCannot use '..' and relative directories.");
        EXPECT_EQ(dialogs->last().style & platform::vbCritical, platform::vbCritical);
        EXPECT_EQ(dialogs->last().title, kProgramTitle);
        EXPECT_EQ(first->get("rdir").toString(), kFolder1);
        dialogs->clear();
    }

    // The face carries the buttons of the folder.
    QWidget* face = browser.controlHost().face("VLFtp2");
    ASSERT_NE(face, nullptr);
    auto* upload = face->findChild<QPushButton*>("cmdUpload");
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->text(), "&Upload");
    EXPECT_EQ(upload->toolTip(), "Upload file or files from directory shown in textbox");
    ASSERT_NE(face->findChild<QPushButton*>("cmdBrowse"), nullptr);
    EXPECT_EQ(face->findChild<QPushButton*>("cmdDnload")->text(), "&Dn Del Rn");

    // The page's handler for a control event runs when the control raises it (the folder
    // without archive and month ends the press right after the event).
    EXPECT_EQ(evaluate(browser, "window.raised = []; function VLFtp1_clickUpload(){ raised.push(this.id); }"
                                "document.getElementById('VLFtp1').attachEvent('clickUpdate', function(){});")
                  .toBool(),
              true);
    evaluate(browser, "document.getElementById('VLFtp1').rdir = 'MATH'; 1");
    browser.controlHost().face("VLFtp1")->findChild<QPushButton*>("cmdUpload")->click();
    EXPECT_EQ(dialogs->last().title, "Parameter Error");
    EXPECT_TRUE(waitFor([&] { return evaluate(browser, "raised.join()").toString() == "VLFtp1"; }));
    browser.controlHost().clear();
}

TEST_F(KestraTest, NewControlStartsWithItsDefaultsAndTheProgramFolder) {
    Kestra control;
    ModuleState& state = moduleState();
    EXPECT_EQ(control.rdir(), "");
    EXPECT_EQ(control.vl(), 0);
    EXPECT_EQ(control.cap(), 0);
    EXPECT_EQ(control.filter(), "0");
    EXPECT_EQ(state.programFolder, archivectl::test::kProgramFolder);
    EXPECT_EQ(state.programDrive, "C");
    EXPECT_EQ(state.windowsFolder, "C:\\Windows\\");
    EXPECT_EQ(state.browserPath, "C:\\program files\\internet explorer\\iexplore.exe");
    ASSERT_NE(state.ftpSession, nullptr);
    EXPECT_NE(state.csObject, nullptr);
    EXPECT_TRUE(state.safeForScripting);
    EXPECT_EQ(&ftpclient::libraryContext(), &fileManagerContext());
    EXPECT_EQ(ftpclient::libraryContext().variant(), ftpclient::LibraryVariant::FileManager);
}

TEST_F(KestraTest, EveryNewControlReplacesTheSharedSessionAndAnyTerminateReleasesIt) {
    auto first = std::make_unique<Kestra>();
    const auto firstSession = moduleState().ftpSession;
    Kestra second;
    EXPECT_NE(moduleState().ftpSession, firstSession);
    first.reset();
    EXPECT_EQ(moduleState().ftpSession, nullptr);
    EXPECT_EQ(moduleState().csObject, nullptr);
}

TEST_F(KestraTest, PropertyWritesFillTheModuleStateAndReportTheChange) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    Kestra control;
    control.rdir("VL/MATH/grade9/May_2007");
    control.vl(1);
    control.userid("jo");
    control.password("pw");
    control.sitename("ftp.example.org");
    ModuleState& state = moduleState();
    EXPECT_EQ(state.updateArchive, 1);
    EXPECT_EQ(state.ftpUser, "jo");
    EXPECT_EQ(state.ftpPassword, "pw");
    EXPECT_EQ(state.siteText, "ftp.example.org");
    EXPECT_EQ(state.rdirText, "");  // only a button copies rdir
    control.vl(0);
    EXPECT_EQ(state.updateArchive, 0);
    EXPECT_EQ(control.changedProperties(),
              (std::vector<std::string>{"rdir", "vl", "userid", "password", "sitename", "vl"}));
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(KestraTest, RunTimeRefusesLoginReadsAndLimitWritesDesignTimeAllowsThem) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    Kestra control;
    control.userid("jo");
    control.password("pw");
    EXPECT_EQ(control.get("userid").toString(), "");
    EXPECT_EQ(dialogs->last().prompt, "You cannot view the userid!");
    EXPECT_EQ(control.get("password").toString(), "");
    EXPECT_EQ(dialogs->last().prompt, "You cannot view the password!");
    control.put("cap", platform::Variant(5));
    EXPECT_EQ(dialogs->last().prompt, "You cannot change the Upload/Download capacity limit!");
    control.filter("*.txt");
    EXPECT_EQ(dialogs->last().prompt, "You cannot change the extention filter!");
    EXPECT_EQ(control.cap(), 0);
    EXPECT_EQ(control.filter(), "0");

    control.setUserMode(false);
    dialogs->clear();
    EXPECT_EQ(control.userid(), "jo");
    EXPECT_EQ(control.password(), "pw");
    control.cap(5);
    control.filter("*.txt");
    EXPECT_EQ(control.cap(), 5);
    EXPECT_EQ(control.filter(), "*.txt");
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(KestraTest, LocalPathCheck) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    Kestra control;
    const std::string badDrive = "Local Drive is invalid.\r\nTry something like 'C:\\'.";
    const std::string separator = "A directory separator, '\\' is required as the third character.";
    const std::string wildcard = "No wildcard masks except *.* are allowed.\r\nUse filenames and directories.";
    const std::pair<const char*, std::string> cases[] = {
        {"c:docs", separator},   {"c:\\docs\\*.*", ""}, {"c:\\docs\\a?.txt", wildcard},
        {"", badDrive},          {"1:\\x", badDrive},   {"cd\\x", badDrive},
        {"  D:\\Work\\a.txt ", ""}, {"c:\\a*", wildcard},
    };
    for (const auto& [path, message] : cases) {
        dialogs->clear();
        EXPECT_EQ(control.checkLocalPath(path), message.empty()) << path;
        if (message.empty()) {
            EXPECT_TRUE(dialogs->boxes().empty()) << path;
        } else {
            ASSERT_EQ(dialogs->boxes().size(), 1u) << path;
            EXPECT_EQ(dialogs->last().prompt, message) << path;
        }
    }
}

TEST_F(KestraTest, TextWriteKeepsTheOldTextWhenTheCheckFails) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    Kestra control;
    control.put("text", platform::Variant("C:\\docs\\a.txt"));
    EXPECT_EQ(control.text(), "C:\\docs\\a.txt");
    control.text("c:docs");
    EXPECT_EQ(control.get("text").toString(), "C:\\docs\\a.txt");
    EXPECT_EQ(control.changedProperties(), std::vector<std::string>{"text"});
}

TEST_F(KestraTest, PropertyBagStoresOnlyValuesAwayFromTheirDefaultsAndNeverThePassword) {
    Kestra control;
    PropertyBag empty;
    control.UserControl_WriteProperties(empty);
    EXPECT_TRUE(empty.empty());

    control.setUserMode(false);
    control.rdir("VL/A/b/c");
    control.password("secret");
    control.vl(1);
    control.cap(7);
    PropertyBag bag;
    control.UserControl_WriteProperties(bag);
    EXPECT_EQ(bag, (PropertyBag{{"rdir", "VL/A/b/c"}, {"vl", "1"}, {"cap", "7"}}));

    resetModuleState();
    Kestra stored;
    moduleState().ftpPassword.clear();
    stored.UserControl_ReadProperties(bag);
    EXPECT_EQ(stored.rdir(), "VL/A/b/c");
    EXPECT_EQ(stored.vl(), 1);
    EXPECT_EQ(stored.cap(), 7);
    EXPECT_EQ(stored.filter(), "0");
    EXPECT_EQ(moduleState().updateArchive, 0);  // reading the bag sets no module value
}

// A list reached by name, as fixselect sees the local file browser's list.
class NamedList : public platform::DispatchObject {
public:
    explicit NamedList(std::vector<std::string> entries) : entries_(std::move(entries)) {
        addProperty("ListCount", [this] { return platform::Variant(static_cast<int>(entries_.size())); });
        addProperty("ListIndex", [this] { return platform::Variant(index); },
                    [this](const platform::Variant& v) { index = static_cast<int>(v.toInt()); });
        addMethod("List", [this](platform::VariantArgs& args) {
            return platform::Variant(entries_.at(static_cast<std::size_t>(args.at(0).toInt())));
        });
    }
    int index = 5;

private:
    std::vector<std::string> entries_;
};

TEST_F(KestraTest, FixselectSelectsTheEntryEqualToTheTextAfterLeadingBlanks) {
    Kestra control;
    auto list = std::make_shared<NamedList>(std::vector<std::string>{"a.txt", "   b.txt", "c.txt  "});
    EXPECT_FALSE(control.fixselect(list, "b.txt"));
    EXPECT_EQ(list->index, 1);
    control.fixselect(list, "c.txt");
    EXPECT_EQ(list->index, -1);
    control.fixselect(list, "A.TXT");
    EXPECT_EQ(list->index, -1);
    platform::VariantArgs args{platform::Variant(platform::ObjectRef(list)), platform::Variant("a.txt")};
    EXPECT_FALSE(control.call("fixselect", args).toBool());
    EXPECT_EQ(list->index, 0);
}

TEST_F(KestraTest, LoadfuncKeepsTheHostObjectForTheLibrary) {
    Kestra control;
    auto host = std::make_shared<NamedList>(std::vector<std::string>{});
    platform::VariantArgs args{platform::Variant(platform::ObjectRef(host))};
    EXPECT_EQ(control.call("loadfunc", args).toInt(), 0);
    EXPECT_EQ(moduleState().hostObject, host);
}

TEST_F(KestraTest, FunctionMenuHasItsEntriesAndWebSpaceTakesTheControlsFolder) {
    Kestra control;
    KestraFace* face = control.faceWidget();
    EXPECT_EQ(face->mnuSpace->text(), "&Web Space");
    EXPECT_EQ(face->mnuReset->text(), "&Reset Login Data");
    EXPECT_EQ(face->Image1->toolTip(), "Function Menu");
    moduleState().csObject.reset();
    control.Image1_MouseDown(Qt::RightButton);
    EXPECT_NE(moduleState().csObject, nullptr);
    EXPECT_FALSE(face->mnuMenu->isVisible());

    control.rdir("VL/MATH/grade9/May_2007");
    moduleState().cancelFlag = true;
    // Without a stored login the report asks for one first; the teacher cancels it.
    QTimer cancelLogin;
    QObject::connect(&cancelLogin, &QTimer::timeout, [&] {
        if (!platform::ui::Forms::isLoaded<frmLogin>() || !platform::ui::Forms::get<frmLogin>().isVisible()) return;
        cancelLogin.stop();
        platform::ui::Forms::get<frmLogin>().cmdCancel_Click();
    });
    cancelLogin.start(10);
    control.mnuSpace_Click();
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmSpace>());
    EXPECT_EQ(moduleState().rdirText, "VL/MATH/grade9/May_2007");
    EXPECT_TRUE(moduleState().spaceStop);
    EXPECT_FALSE(moduleState().cancelFlag);
}

}  // namespace
}  // namespace filemanager
