// Window tests of the site creation form, its custom folders dialog and the local folder
// picker, on the offscreen platform.
#include "frmBuckets.h"
#include "frmCreate.h"
#include "frmDir.h"

#include "CryptClient.h"
#include "SiteTree.h"
#include "FileOpenDialog.h"
#include "FileSystemObject.h"
#include "FolderList.h"
#include "Forms.h"
#include "ListCombo.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PathMapper.h"
#include "Profile.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "test/ProgramFolderFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace archivectl {
namespace {

using platform::ui::Forms;

const std::string kBadData = "Bad Data.\r\nPlease check your data for valid characters.";

std::string readHostFile(const std::string& windowsPath) {
    std::ifstream in(platform::hostPath(windowsPath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CreateFormTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        moduleState().fullInit = true;
    }
    void TearDown() override {
        platform::ui::FileOpenDialog::setScript(nullptr);
        moduleState().runPending = false;
        ProgramFolderTest::TearDown();
    }

    std::string encrypt(const std::string& text) {
        auto crypt = mvcrypt::createCMVCrypt();
        return crypt->EncryptText(text, settingsKey());
    }
    // Two subjects (course0 empty, MATH, ART) and MATH's archive with its settings.
    void writeSettings() {
        WriteSetting("Vellumo", "numClasses", "2");
        WriteSetting("Vellumo", "course1", "MATH");
        WriteSetting("Vellumo", "course2", "ART");
        WriteSetting("Vellumo", "burl1", "www.school.example");
        WriteSetting("MATH", "numDirs", "1");
        WriteSetting("MATH", "dir0", "fall_term");
        WriteSetting("MATH", "school", "Central");
        WriteSetting("MATH", "dept", "sci");
        WriteSetting("MATH", "tName", "Ms Lee");
        WriteSetting("MATH", "startMonth", "3");
        WriteSetting("MATH", "startYear", "2007");
        WriteSetting("MATH", "ftpSite", encrypt("ftp.school.example"));
        WriteSetting("MATH", "ftpUsid", encrypt("teacher"));
        WriteSetting("MATH", "ftpPwd", encrypt("s3cret"));
        WriteSetting("MATH", "secure", encrypt("1"));
    }
    frmCreate& openForm(std::int16_t mode) {
        moduleState().createMode = mode;
        return Forms::get<frmCreate>();
    }
    // Shows the form without blocking so that focus and key presses work.
    void showForm(frmCreate& form) {
        form.showModeless();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static bool shown(QWidget* form, QWidget* w) { return w->isVisibleTo(form); }
    static void screenshot(QWidget& form, const char* name) {
        QDir().mkpath(VELLUMO_SCREENSHOTS);
        form.grab().save(QString(VELLUMO_SCREENSHOTS) + "/" + name);
    }
};

TEST_F(CreateFormTest, CreateLayoutLoadsFirstSubjectFromSettings) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(0);

    EXPECT_EQ(form.caption(), "Create Web Directory Structure");
    EXPECT_EQ(form.cmdGo->text(), "&Create");
    EXPECT_NEAR(form.heightTwips(), 5075, platform::ui::kTwipsPerPixel);
    EXPECT_FALSE(shown(&form, form.FrScope));
    EXPECT_FALSE(shown(&form, form.FrFiles));
    EXPECT_FALSE(shown(&form, form.FrDetails));
    EXPECT_FALSE(shown(&form, form.chkMenu));
    EXPECT_TRUE(shown(&form, form.FrRange));
    EXPECT_TRUE(shown(&form, form.FrFtp));
    EXPECT_TRUE(shown(&form, form.cbDir));
    EXPECT_TRUE(form.chkSecure->isEnabled());
    EXPECT_EQ(form.cmdView->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(platform::ui::topTwips(form.cmdGo), platform::ui::topTwips(form.cmdExit));

    ASSERT_EQ(form.cbDir->listCount(), 2);  // the empty course0 is skipped
    EXPECT_EQ(form.cbDir->list(0), "MATH");
    EXPECT_EQ(form.cbDir->list(1), "ART");
    EXPECT_EQ(form.cbarch->text(), "fall_term");
    EXPECT_EQ(form.txtCourse->text(), "MATH");
    EXPECT_EQ(form.txtMainDir->text(), "fall_term");
    EXPECT_EQ(form.txtTid->text(), "Central");
    EXPECT_EQ(form.txtFtp->text(), "ftp.school.example");
    EXPECT_EQ(form.txtUserid->text(), "teacher");
    EXPECT_EQ(form.txtPwd->text(), "s3cret");
    EXPECT_EQ(form.txtBurl->text(), "www.school.example");
    EXPECT_EQ(form.txtTitle->text(), "Fall Term Archive - MATH");
    EXPECT_EQ(form.txtHeading->text(), "Central - SCI");
    EXPECT_EQ(form.cbStartMonth->text(), "March");
    EXPECT_EQ(form.cbStartYear->text(), "2007");
    EXPECT_EQ(form.cbEndMonth->text(), "September");
    EXPECT_TRUE(form.chkSecure->isChecked());
    EXPECT_EQ(form.lblCF->text(), "Off");
    EXPECT_EQ(moduleState().programFolder, test::kProgramFolder);
    EXPECT_TRUE(dialogs->boxes().empty());
    screenshot(form, "frmCreate_create.png");
}

TEST_F(CreateFormTest, GenerateLayout) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(2);

    EXPECT_EQ(form.caption(), "Generate HTML Reference Links Page");
    EXPECT_EQ(form.cmdGo->text(), "&Generate");
    for (QWidget* hidden : std::initializer_list<QWidget*>{form.FrFtp, form.FrRange, form.FrDetails, form.txtTid,
                                                           form.Label2, form.txtDept, form.txtInstr})
        EXPECT_FALSE(shown(&form, hidden)) << hidden->objectName().toStdString();
    for (QWidget* visible : std::initializer_list<QWidget*>{form.FrScope, form.FrFiles, form.chkMenu, form.cbDir})
        EXPECT_TRUE(shown(&form, visible)) << visible->objectName().toStdString();
    EXPECT_TRUE(form.chkArch->isChecked());
    EXPECT_FALSE(form.chkMenu->isChecked());
    EXPECT_FALSE(form.chkSecure->isEnabled());
    EXPECT_EQ(form.cmdView->focusPolicy(), Qt::StrongFocus);
    // Preview, Generate and Exit in one row below the "&Blank UnChecked Files" box.
    using platform::ui::leftTwips;
    using platform::ui::topTwips;
    EXPECT_EQ(topTwips(form.cmdView), topTwips(form.cmdExit));
    EXPECT_EQ(topTwips(form.cmdGo), topTwips(form.cmdExit));
    EXPECT_LT(leftTwips(form.cmdView), leftTwips(form.cmdGo));
    EXPECT_LT(leftTwips(form.cmdGo), leftTwips(form.cmdExit));
    EXPECT_GT(topTwips(form.cmdExit), topTwips(form.chkMenu));
    EXPECT_NEAR(form.heightTwips(), topTwips(form.cmdExit) + 420 + 500, platform::ui::kTwipsPerPixel);
    EXPECT_EQ(form.cbDir->text(), "MATH");
    EXPECT_EQ(form.txtMainDir->text(), "fall_term");
    screenshot(form, "frmCreate_generate.png");
}

TEST_F(CreateFormTest, NoSettingsFileLeavesEverythingEmpty) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(0);
    EXPECT_EQ(form.cbDir->listCount(), 0);
    EXPECT_EQ(form.cbarch->listCount(), 0);
    EXPECT_EQ(form.cbStartMonth->text(), "September");
    EXPECT_EQ(form.cbStartYear->listCount(), 100);
    EXPECT_EQ(form.cbStartYear->text(), std::to_string(QDate::currentDate().year()));
    EXPECT_EQ(form.txtTitle->text(), "Title");
    EXPECT_EQ(form.txtHeading->text(), " - ");
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(CreateFormTest, GetIndexIsExactAndMinusOneForEmptyText) {
    frmCreate& form = openForm(0);
    EXPECT_EQ(form.getIndex(*form.cbStartMonth, "September"), 0);
    EXPECT_EQ(form.getIndex(*form.cbStartMonth, "august"), -1);
    EXPECT_EQ(form.getIndex(*form.cbStartMonth, ""), -1);
}

TEST_F(CreateFormTest, FieldChecksAndTheirMessages) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(0);
    struct Case {
        QLineEdit* field;
        std::string text;
        bool passes;
        std::string prompt;
        std::string title;
    };
    const std::string course = "Course Name contains invalid characters.\r\nPlease substitute \"_\" for spaces.";
    const std::string archive = "Archive Name contains invalid characters.\r\nPlease substitute \"_\" for spaces.";
    const Case cases[] = {
        {form.txtTid, "St. Mary's \\ #1?", true, "", ""},
        {form.txtTid, std::string(65, 'a'), false, kBadData, "Input Text Validation"},
        {form.txtBurl, "www.school.example\\x", false, kBadData, "Input Text Validation"},
        {form.txtUserid, "who?", false, kBadData, "Input Text Validation"},
        {form.txtPwd, "pa ss@word", true, "", ""},
        {form.txtTitle, "Grade 9 & more", true, "", ""},
        {form.txtTitle, "Grade #9", false, kBadData, "Input Text Validation"},
        {form.txtCourse, "MATH10", true, "", ""},
        {form.txtCourse, "my class", false, course, "Validation"},
        {form.txtMainDir, "fall term", false, archive, "Validation"},
        {form.txtInstr, "", true, "", ""},
    };
    for (const Case& c : cases) {
        dialogs->clear();
        c.field->setText(QString::fromStdString(c.text));
        EXPECT_EQ(form.field_Validate(c.field), c.passes) << c.text;
        if (c.passes) {
            EXPECT_TRUE(dialogs->boxes().empty()) << c.text;
            continue;
        }
        ASSERT_EQ(dialogs->boxes().size(), 1u) << c.text;
        EXPECT_EQ(dialogs->last().prompt, c.prompt);
        EXPECT_EQ(dialogs->last().title, c.title);
        EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    }
    // School data sets the validation flag on a failure, also for a text that is too long.
    form.txtDept->setText(QString(65, 'x'));
    form.field_Validate(form.txtDept);
    EXPECT_TRUE(moduleState().validationError);

    // The FTP site loses its scheme and every "..", also when the check then fails.
    form.txtFtp->setText("FtP://host..example...org/web");
    EXPECT_TRUE(form.field_Validate(form.txtFtp));
    EXPECT_EQ(form.txtFtp->text(), "hostexample.org/web");
    form.txtFtp->setText("ftp:/host|x");
    EXPECT_FALSE(form.field_Validate(form.txtFtp));
    EXPECT_EQ(form.txtFtp->text(), "ftp:/host|x");
}

TEST_F(CreateFormTest, SubjectAndArchiveChecksNormaliseAndListNewNames) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(0);

    form.cbDir->setText("my class");
    EXPECT_TRUE(form.cbDir_Validate());
    EXPECT_EQ(form.cbDir->text(), "MY_CLASS");
    EXPECT_EQ(form.txtCourse->text(), "MY_CLASS");
    EXPECT_EQ(form.getIndex(*form.cbDir, "MY_CLASS"), 0);

    form.cbarch->setText("Fall Term");
    EXPECT_TRUE(form.cbarch_Validate());
    EXPECT_EQ(form.cbarch->text(), "fall_term");
    EXPECT_EQ(form.txtMainDir->text(), "fall_term");

    form.cbDir->setText(QString(70, 'A').toStdString());
    form.cbDir_Validate();
    EXPECT_EQ(form.cbDir->text().size(), 64u);

    dialogs->clear();
    form.cbDir->setText("A#B");
    EXPECT_FALSE(form.cbDir_Validate());
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, kBadData);
    EXPECT_EQ(dialogs->last().title, "Input Text Validation");
    EXPECT_GE(form.getIndex(*form.cbDir, "A#B"), 0);  // listed all the same in create mode

    // A name of dots alone passes the character check (the run refuses it).
    form.cbarch->setText("..");
    EXPECT_TRUE(form.cbarch_Validate());
}

TEST_F(CreateFormTest, GenerateModeSubjectWithoutEntryFallsBackToFirst) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(2);
    form.cbDir->setText("PHYSICS");
    form.cbDir_Validate();
    EXPECT_EQ(form.cbDir->text(), "MATH");
    EXPECT_EQ(form.getIndex(*form.cbDir, "PHYSICS"), -1);
}

TEST_F(CreateFormTest, EnterWalksTheCreateFields) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(0);
    showForm(form);
    const std::vector<QWidget*> walk = {form.txtTid,     form.txtDept,     form.cbDir,      form.cbarch,
                                        form.txtInstr,   form.cbStartMonth, form.cbStartYear, form.cbEndMonth,
                                        form.cbEndYear,  form.txtFtp,      form.txtUserid,  form.txtPwd,
                                        form.txtBurl,    form.cmdGo};
    walk.front()->setFocus();
    for (std::size_t i = 0; i + 1 < walk.size(); ++i) {
        ASSERT_EQ(QApplication::focusWidget() == walk[i] || walk[i]->isAncestorOf(QApplication::focusWidget()), true)
            << "at " << walk[i]->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), form.cmdGo);
    EXPECT_TRUE(dialogs->boxes().empty());

    // A bad character: the message once, the focus stays.
    form.txtTid->setFocus();
    form.txtTid->setText("a|b\"");
    QTest::keyClick(form.txtTid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtTid);
    EXPECT_EQ(dialogs->boxes().size(), 1u);
    // Clicking Exit with the bad text keeps the form and the focus.
    QTest::mouseClick(form.cmdExit, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.txtTid);
    EXPECT_TRUE(Forms::isLoaded<frmCreate>());
    form.txtTid->setText("Central");

    // Custom folders disable the date lists: Instructor leads to Ftpsite.
    form.showCustomFolders(true);
    form.txtInstr->setFocus();
    QTest::keyClick(form.txtInstr, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtFtp);
    form.hide();
}

TEST_F(CreateFormTest, EnterInGenerateModeLeadsToTheScopeBoxes) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(2);
    showForm(form);
    form.cbarch->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.chkMainM);
    QTest::keyClick(form.chkMainM, Qt::Key_Return);
    QTest::keyClick(form.chkArchM, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.chkArch);
    QTest::keyClick(form.chkArch, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.chkArch);
    EXPECT_TRUE(form.chkArch->isChecked());
    form.hide();
}

TEST_F(CreateFormTest, SecureBoxShowsTheLock) {
    frmCreate& form = openForm(0);
    form.chkSecure->setChecked(true);
    EXPECT_TRUE(form.imglock->isVisibleTo(&form));
    form.chkSecure->setChecked(false);
    EXPECT_FALSE(form.imglock->isVisibleTo(&form));
}

TEST_F(CreateFormTest, PickersRecordTheChosenFileAndAskBeforeDroppingIt) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(2);
    std::optional<QString> answer = QString("C:\\Program Files\\Vellumo\\patterns\\dots.gif");
    QString seenFolder, seenTitle, seenName;
    platform::ui::FileOpenDialog::setScript([&](const platform::ui::FileOpenDialog& d) {
        seenFolder = d.initDir;
        seenTitle = d.dialogTitle;
        seenName = d.fileName;
        return answer;
    });

    form.IMgB2_Click();
    EXPECT_EQ(form.lblPattern->text(), *answer);
    EXPECT_EQ(seenFolder, "C:\\Program Files\\Vellumo\\patterns");
    EXPECT_EQ(seenTitle, "Get Desktop Pattern");

    answer.reset();
    dialogs->answer(platform::vbNo);
    form.IMgB2_Click();
    EXPECT_EQ(seenName, "C:\\Program Files\\Vellumo\\patterns\\dots.gif");  // offered again
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Do you want to unselect the current file selected?");
    EXPECT_EQ(dialogs->last().title, "Cancel Selected");
    EXPECT_EQ(form.lblPattern->text(), "C:\\Program Files\\Vellumo\\patterns\\dots.gif");
    dialogs->answer(platform::vbYes);
    form.IMgB2_Click();
    EXPECT_TRUE(form.lblPattern->text().isEmpty());

    // Cancelling a picker with nothing chosen asks nothing.
    dialogs->clear();
    form.IMgB1_Click();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(seenTitle, "Get Desktop Skin");
    answer = QString("C:\\Program Files\\Vellumo\\skins\\blue.css");
    form.IMgB1_Click();
    EXPECT_EQ(form.lblSkin->text(), *answer);
    form.IMgB1_Click();
    EXPECT_TRUE(seenName.isEmpty());  // the skin dialog opens with an empty name

    struct Picker {
        void (frmCreate::*click)();
        QLabel* label;
        const char* folder;
        const char* title;
    };
    const Picker others[] = {{&frmCreate::Image2_Click, form.lblTitleImg, "titles", "Get TitleBar Image"},
                             {&frmCreate::ImgB3_Click, form.lblIcon, "logos", "Get Archive Logo"},
                             {&frmCreate::ImgB4_Click, form.lblMenuChr, "mchars", "Get Menu Character"}};
    answer = QString("C:\\pic.gif");
    for (const Picker& p : others) {
        (form.*p.click)();
        EXPECT_EQ(p.label->text(), "C:\\pic.gif");
        EXPECT_EQ(seenFolder, QString("C:\\Program Files\\Vellumo\\") + p.folder);
        EXPECT_EQ(seenTitle, p.title);
    }
    for (QToolButton* b : {form.IMgB1, form.IMgB2, form.ImgB3, form.ImgB4, form.Image2})
        EXPECT_EQ(b->toolTip(), "Browse...");
}

TEST_F(CreateFormTest, CustomFoldersDialogStoresNamesAndSwitchesTheDateLists) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(0);
    frmBuckets& buckets = Forms::get<frmBuckets>();
    EXPECT_EQ(buckets.caption(), "Custom Folders - Categories");
    EXPECT_FALSE(buckets.chkBuckets->isChecked());

    // A bad name stops OK with its message and stores nothing; blanks become "_".
    buckets.txtFld[0]->setText("Notes");
    buckets.txtFld[2]->setText("lab work");
    buckets.txtFld[3]->setText("a*b");
    buckets.chkBuckets->setChecked(true);
    buckets.cmdOK_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt,
              "Folder Name contains illegal characters or has a length greater than 64 chars.\r\n"
              "Please use a underscore instead of a space.");
    EXPECT_EQ(dialogs->last().title, "Name Validation Error");
    EXPECT_EQ(ReadSetting("MATH", "b0"), "");
    EXPECT_FALSE(moduleState().runPending);

    dialogs->clear();
    EXPECT_TRUE(buckets.txtFld_Validate(2));
    EXPECT_EQ(buckets.txtFld[2]->text(), "lab_work");
    EXPECT_FALSE(buckets.txtFld_Validate(3));
    EXPECT_EQ(dialogs->last().prompt, kBadData);
    buckets.txtFld[3]->clear();
    buckets.cmdOK_Click();

    EXPECT_FALSE(Forms::isLoaded<frmBuckets>());
    EXPECT_EQ(ReadSetting("MATH", "b0"), "1");
    EXPECT_EQ(ReadSetting("MATH", "b0_1"), "Notes");
    EXPECT_EQ(ReadSetting("MATH", "b0_3"), "lab_work");
    EXPECT_TRUE(moduleState().useCustomFolders);
    EXPECT_TRUE(moduleState().runPending);
    EXPECT_EQ(form.lblCF->text(), "On");
    EXPECT_FALSE(form.cbStartMonth->isEnabled());
    EXPECT_FALSE(form.cbEndYear->isEnabled());

    // Opening again shows what was stored; OK with the switch off turns the date lists back on.
    frmBuckets& again = Forms::get<frmBuckets>();
    EXPECT_TRUE(again.chkBuckets->isChecked());
    EXPECT_EQ(again.txtFld[0]->text(), "Notes");
    again.chkBuckets->setChecked(false);
    again.cmdOK_Click();
    EXPECT_EQ(ReadSetting("MATH", "b0"), "0");
    EXPECT_EQ(form.lblCF->text(), "Off");
    EXPECT_TRUE(form.cbStartMonth->isEnabled());
    moduleState().runPending = false;
}

TEST_F(CreateFormTest, GenPageInPreviewWritesTheMirrorWithoutMarksLinks) {
    writeSettings();
    // A marks program is installed: the course menu could offer the marks rows.
    platform::WritePrivateProfileString("Reports", "student", "1", "Pinaroll.ini");
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(2);
    ModuleState& state = moduleState();
    state.previewMode = true;
    state.remoteRoot = "/VL";
    state.ftpSession.reset();

    form.chkMainM->setChecked(false);
    form.chkArchM->setChecked(true);
    form.chkArch->setChecked(true);
    form.chkMenu->setChecked(true);
    EXPECT_TRUE(form.GenPage("MATH", "fall_term", 1));

    const std::string program = state.programFolder;
    EXPECT_EQ(readHostFile(program + "index.htm"), std::string(kBlankPage) + "\r\n");
    const std::string courseMenu = readHostFile(program + "Course\\index.htm");
    EXPECT_NE(courseMenu.find("fall_term"), std::string::npos);
    EXPECT_EQ(courseMenu.find("Marks</a>"), std::string::npos);
    for (const char* name : {"update.htm", "update.xml", "update.xsl", "init.js", "index.htm", "index.xml", "index.xsl"})
        EXPECT_TRUE(platform::FileSystemObject::FileExists(program + "Course\\Archive\\" + name)) << name;
    EXPECT_NE(readHostFile(program + "Course\\Archive\\init.js").find("Update Page For MATH - fall_term"),
              std::string::npos);
    EXPECT_TRUE(dialogs->boxes().empty());

    // Without the archive level nothing is written for the archive, and the result is false.
    platform::FileSystemObject::DeleteFile(program + "Course\\Archive\\update.htm");
    form.chkArch->setChecked(false);
    EXPECT_FALSE(form.GenPage("MATH", "fall_term", 0));
    EXPECT_FALSE(platform::FileSystemObject::FileExists(program + "Course\\Archive\\update.htm"));
}

TEST_F(CreateFormTest, UploadMainFilesInPreviewMirrorsTheSkinWithTheRightBlockLive) {
    writeSettings();
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmCreate& form = openForm(2);
    ModuleState& state = moduleState();
    state.previewMode = true;
    const std::string skin = state.programFolder + "my.css";
    ASSERT_TRUE(platform::FileSystemObject::WriteAllBytes(
        skin, "/*@A/ .a{} /@A_*/\r\n/*@M*/ .m{} /*@M_*/\r\n"));
    form.lblSkin->setText(QString::fromStdString(skin));
    form.lblMenuChr->setText(QString::fromStdString(state.programFolder + "menuchar_.gif"));
    form.chkArch->setChecked(true);
    form.chkArchM->setChecked(true);
    form.chkMainM->setChecked(false);
    const auto before = platform::FileSystemObject::FileNames(state.programFolder);
    form.uploadMainFiles();

    EXPECT_EQ(readHostFile(state.programFolder + "Course\\Archive\\archive.css"),
              "/*@A*/ .a{} /*@A_*/\r\n/*@M/ .m{} /@M_*/\r\n\r\n");
    EXPECT_EQ(readHostFile(state.programFolder + "Course\\archive.css"),
              "/*@A/ .a{} /@A_*/\r\n/*@M*/ .m{} /*@M_*/\r\n\r\n");
    EXPECT_TRUE(platform::FileSystemObject::FileExists(state.programFolder + "Course\\menuchar.gif"));
    EXPECT_FALSE(platform::FileSystemObject::FileExists(state.programFolder + "Course\\Archive\\menuchar.gif"));
    EXPECT_FALSE(platform::FileSystemObject::FileExists(state.programFolder + "archive.css"));
    EXPECT_EQ(platform::FileSystemObject::FileNames(state.programFolder), before);  // temporary copies gone

    // A skin that has gone missing: one "Reading File" box per copy; the mirror keeps the
    // default look.
    platform::FileSystemObject::DeleteFile(state.programFolder + "Course\\archive.css");
    platform::FileSystemObject::DeleteFile(skin);
    form.uploadMainFiles();
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_EQ(dialogs->last().title, "Reading File");
    EXPECT_EQ(readHostFile(state.programFolder + "Course\\archive.css"),
              readHostFile(state.programFolder + "archivem.css"));
}

TEST_F(CreateFormTest, FolderPickerRemembersTheChosenFolder) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    moduleState().currentSubject = "MATH";
    moduleState().programDrive = "C";
    platform::FileSystemObject::CreateFolder("C:\\Temp");
    WriteSetting("MATH", "lldir", "C:\\gone");
    frmDir& picker = Forms::get<frmDir>();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "The file: 'C:\\gone' doesn't exist on the local computer.");
    EXPECT_EQ(dialogs->last().title, "Bad File Name");
    EXPECT_EQ(picker.Dir1->path().toUpper(), "C:\\");

    picker.Dir1->setPath("C:\\Temp");
    picker.cmdOK_Click();
    EXPECT_EQ(ReadSetting("MATH", "lldir"), "C:\\Temp\\");
    Forms::unload<frmDir>();

    frmDir& again = Forms::get<frmDir>();
    EXPECT_EQ(again.Dir1->path(), "C:\\Temp");
    frmDir::newDirPath = "C:\\Temp\\";
    frmNewDir& newDir = Forms::get<frmNewDir>();
    newDir.txtDirName->setText("Week 1");
    newDir.cmdOK_Click();
    EXPECT_TRUE(platform::FileSystemObject::FolderExists("C:\\Temp\\Week 1"));
    EXPECT_EQ(again.Dir1->path(), "C:\\Temp\\Week 1");

    // No folder remembered and the process's own folder deleted meanwhile: the drive's root.
    Forms::unload<frmNewDir>();
    Forms::unload<frmDir>();
    WriteSetting("MATH", "lldir", "");
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path doomed = platform::hostPath("C:\\Temp\\doomed");
    std::filesystem::create_directories(doomed);
    std::filesystem::current_path(doomed);
    std::filesystem::remove(doomed);
    frmDir& orphan = Forms::get<frmDir>();
    std::filesystem::current_path(home);
    EXPECT_EQ(orphan.Dir1->path().toUpper(), "C:\\");
}

}  // namespace
}  // namespace archivectl
