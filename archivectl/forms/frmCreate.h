#pragma once
// The site creation form: the modal dialog in which the teacher prepares a Create run
// (createMode 0) or a Generate run (createMode 2) of the archive control. The runs and the
// other forms of the library read and write its controls directly, so every control is a
// public member under its design name.
#include "Form.h"
#include "PageGenerator.h"
#include "SettingsStore.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform::ui {
class FileOpenDialog;
}

namespace archivectl {

class FieldValidation;
class ListCombo;

// Allowed characters of the form's fields.
inline constexpr const char* kSubjectCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~!'&`@$^&()+=[];,.";
inline constexpr const char* kArchiveCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~'!&`@$^&()+=[];,.";
inline constexpr const char* kFreeTextCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_- '~&#!.@()/:$%^*=+[]{}|,;?`\\";
inline constexpr const char* kFtpSiteCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~/ .:~`!@#$%^&()+=[]{};',";
inline constexpr const char* kUserIdCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~/: @.`^!#$%&()=+';,[]{}";
inline constexpr const char* kPasswordCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~@./ `!@#$%^&()+=[]{}:;',";
inline constexpr const char* kWebAddressCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~@/:. `!#$%^&*()=+[]{};',";
inline constexpr const char* kTitleCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-~@/:() *&.!";

// The texts of the field checks' messages.
inline constexpr const char* kBadDataMessage = "Bad Data.\r\nPlease check your data for valid characters.";
inline constexpr const char* kBadDataTitle = "Input Text Validation";

class frmCreate : public platform::ui::Form {
    Q_OBJECT
public:
    frmCreate();
    ~frmCreate() override;

    // Frame "Data".
    QGroupBox* FrData;
    QLabel* Label2;  // "School:"
    QLineEdit* txtTid;
    QLabel* Label5;  // "Dept:"
    QLineEdit* txtDept;
    QLabel* lblSubject;
    ListCombo* cbDir;
    QLineEdit* txtCourse;  // under cbDir: the subject text of the run
    QLabel* lblArchive;
    ListCombo* cbarch;
    QLineEdit* txtMainDir;  // under cbarch: the archive text of the run
    QLabel* Label7;  // "Instructor:"
    QLineEdit* txtInstr;

    // Frame "Date Range".
    QGroupBox* FrRange;
    ListCombo* cbStartMonth;
    ListCombo* cbStartYear;
    QLabel* lblTo;
    ListCombo* cbEndMonth;
    ListCombo* cbEndYear;
    QPushButton* cmdCustom;
    QLabel* lblCF;  // "Off" / "On"

    // Frame "Scope - Files".
    QGroupBox* FrScope;
    QCheckBox* chkMainM;
    QCheckBox* chkArchM;
    QCheckBox* chkArch;

    // Frame "Ftp Site".
    QGroupBox* FrFtp;
    QLineEdit* txtFtp;
    QLineEdit* txtUserid;
    QLineEdit* txtPwd;
    QLineEdit* txtBurl;

    QCheckBox* chkSecure;
    QLabel* imglock;

    // Frame "Page Details", never shown.
    QGroupBox* FrDetails;
    QLineEdit* txtInstructor;
    QLineEdit* txtHeading;
    QLabel* lblTitle;
    QLineEdit* txtTitle;

    QCheckBox* chkMenu;  // "&Blank UnChecked Files"

    // Frame "Files": the five pickers, each a button and the label holding the chosen path.
    QGroupBox* FrFiles;
    QToolButton* IMgB1;  // skin
    QLabel* lblSkin;
    QToolButton* IMgB2;  // pattern
    QLabel* lblPattern;
    QToolButton* ImgB3;  // logo
    QLabel* lblIcon;
    QToolButton* ImgB4;  // menu character
    QLabel* lblMenuChr;
    QToolButton* Image2;  // title image
    QLabel* lblTitleImg;
    platform::ui::FileOpenDialog* cd1;  // the skin picker's dialog
    platform::ui::FileOpenDialog* imageDialog;  // the four picture pickers' dialog

    QPushButton* cmdView;  // "&Preview"
    QPushButton* cmdGo;    // "&Create" / "&Generate"
    QPushButton* cmdExit;  // "&Exit"
    QLabel* Image1;
    QFrame* FrMsg;  // "Busy...", shown by the runs
    QLabel* lblMsg;

    // Arranges the form for mode 0 (create) or 2 (generate); generate mode fills the lists.
    bool showStep(std::int16_t mode);
    // Refills cbarch from the subject named by cbDir and selects its first archive.
    bool loadArch();
    // 0-based position of the first entry equal to text (case-sensitive); -1 when none is,
    // also for an empty text.
    std::int16_t getIndex(const ListControl& list, const std::string& text) const;
    // Writes the pages of one subject and archive into the mirror and, unless previewing,
    // onto the server. True once the archive level was reached.
    bool GenPage(const std::string& subject, const std::string& archive, int blankUnchecked);
    // Puts the chosen skin and pictures on every ticked level, and into the mirror.
    void uploadMainFiles();
    // Writes and uploads the update page, its variants and the init script.
    void uploadLinkFiles();
    // The remote folder can be entered (the current folder is kept).
    bool DirectoryExists(const std::string& folder);
    // The client's current listing holds a folder.
    bool subDirExists();

    // The form's fields as the settings store and the page generator carry them, and back.
    CreateFormFields createFields() const;
    void applyCreateFields(const CreateFormFields& fields);
    PageGeneratorFields pageFields() const;
    // The settings store's procedures over this form's controls.
    bool loadCourseSettings(const std::string& section);
    std::int16_t loadCourseDirs(const std::string& subject, const std::string& archive);
    bool saveBuckets(const std::string& subject, const std::string& archive, const BucketsFormFields& buckets);
    // lblCF "On" with the date lists disabled, or "Off" with them enabled.
    void showCustomFolders(bool on);

    // The event handlers, callable by the runs and by tests as the user's actions.
    void cbDir_Click();
    void cbarch_Click();
    bool cbDir_Validate();    // subject check; false keeps the focus
    bool cbarch_Validate();   // archive check
    bool dateList_Validate(ListCombo* list);
    // Leave check of a text field; false keeps the focus. txtCourse and txtMainDir use the
    // check after leaving.
    bool field_Validate(QLineEdit* field);
    void chkSecure_Click();
    void cmdCustom_Click();
    void cmdGo_Click();
    void cmdExit_Click();
    void Image2_Click();  // title image
    void IMgB1_Click();   // skin
    void IMgB2_Click();   // pattern
    void ImgB3_Click();   // logo
    void ImgB4_Click();   // menu character
    // Enter pressed in one of the fields of the Enter-key walk.
    void enterPressed(QWidget* field);

protected:
    void formLoad() override;
    bool formUnload() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void fillSubjectList();
    void fillDateLists();
    void loadStoredFields();
    void fillPageTitles();
    bool subjectOrArchiveCheck(ListCombo* list, bool subject);
    bool courseTextCheck(QLineEdit* field);
    void pickPicture(QLabel* label, const char* folder, const char* title);
    std::string prepareStyleSheet(const std::string& source, const std::string& mode, std::string& work);
    void focusIfUsable(QWidget* target);

    FieldValidation* validation_;
};

}  // namespace archivectl
