#pragma once
// The maintenance wizard: copies a site, subject, archive or category down to the PC, moves
// it down, deletes it on the server, or copies a local folder up into the site tree. OK
// walks the wizard's pages (level, stored subject or new site, server subject and archive,
// folder list) and runs the operation on the folder list's ticked items. While loaded it is
// the progress display that the remote-tree procedures and the secure transfers write.
#include "Form.h"
#include "RemoteTree.h"
#include "SettingsStore.h"

#include "FtpLibraryContext.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class FormTimer;
class ImageList;
class ListView;
class ProgressBar;
}  // namespace platform::ui

namespace archivectl {

class FieldValidation;

// The wizard's own module state; it outlives the form (progressCount, progressMode and
// sessionResetDone keep their values from one opening to the next).
struct WizardState {
    std::int16_t wizardStage = 0;  // 0 level, 1 folder list, 2 server subjects, 3 server archives,
                                   // 4 new site's FTP details, 5 stored subjects
    bool busyFlag = false;         // a run over a secure session; Cancel then only clears it
    bool runFinished = false;      // the run worked on items; the list refresh shows "&Exit"
    bool slideShowFlag = false;    // the folder just copied up is a slide show
    bool sessionResetDone = false;
    std::int32_t progressCount = 0;
    std::int32_t progressMode = 0;  // 1: the timer advances the bar
};
WizardState& wizardState();

// The date key of a month folder name: "200609" for "September_2006", the year alone for
// another word, "" without a separator.
std::string keyForm(const std::string& name);

// The closing text of a run that did not do everything it was asked: what stopped it and what
// it passed over.
std::string RunProblemReport(const RemoteTreeRun& run);

// The slide-show address of a folder copied up as a subject, and its mail link.
std::string SlideShowAddress(const std::string& siteAddress, const std::string& localFolder);
std::string SlideShowMailLink(const std::string& address, const std::string& localFolder);

// Allowed characters of the new site's FTP details.
inline constexpr const char* kWizardPasswordCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_-~@/:() *&.!`#$%^()+=;',<>?|[]{}";
inline constexpr const char* kWizardUrlCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_-~/:() .@`!#$%^&()';,[]{}+=|*?<>";
inline constexpr const char* kWizardUserIdCharacters =
    "abcdefghijklmnopqrstuvwxyz0123456789_-~:() .@`!#$%^&()';,[]{}|+=*<>?";

class frmFunctions : public platform::ui::Form, public ftpclient::WizardProgress, public RemoteTreeProgress {
    Q_OBJECT
public:
    frmFunctions();
    ~frmFunctions() override;

    QGroupBox* FrSelect;
    QRadioButton* op1;  // site
    QRadioButton* op2;  // subject
    QRadioButton* op3;  // archive
    QRadioButton* op4;  // category
    QGroupBox* FrFTPInfo;
    QLineEdit* txtURL;
    QLineEdit* txtUserid;
    QLineEdit* txtPswd;
    QCheckBox* chkSecure;  // the new site is reached over secure FTP
    QListWidget* lsDir;
    QLabel* lblDir;
    platform::ui::ListView* lv1;
    platform::ui::ImageList* ImageList1;
    QLabel* Label1;
    QLabel* lblODir;
    QPushButton* cmdBrowse;
    QLabel* lblServer;
    QLabel* lblFile;
    platform::ui::ProgressBar* pb1;
    QLabel* imglock;
    QLabel* lblSize;
    platform::ui::FormTimer* Timer1;
    QLabel* lblWarn;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Hands the slide-show mail link to the mail program; tests replace it.
    std::function<void(const std::string& mailLink)> openMailLink;

    // Lays the wizard out for page step (0 to 5).
    void showStep(std::int16_t step);
    // Lists the server folders of a level into lv1: 1 site, 2 subjects, 3 archives, 4 categories.
    void loadLV(std::int16_t level);

    // The event handlers, callable by tests as the teacher's actions.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBrowse_Click();
    void lsDir_DblClick();
    void lv1_Click();
    void lv1_ColumnClick();
    void Timer1_Timer();
    bool txtURL_Validate();
    bool txtUserid_Validate();
    bool txtPswd_Validate();

    // WizardProgress: the secure transfers' status.
    bool isVisible() const override;
    std::string caption() const override;
    void stopBusyTimer() override;
    void setBarRange(int minimum, int maximum) override;
    void setBarValue(int value) override;
    void setSizeCaption(const std::string& text) override;

    // RemoteTreeProgress: the remote-tree procedures' display.
    void startBusyDisplay() override;
    void endBusyDisplay() override;
    void countItem() override;
    void setStatusLine(const std::string& text) override;
    void disableRunButtons() override;
    void showBarFull() override;

protected:
    void formLoad() override;
    bool queryUnload(UnloadMode mode) override;
    bool formUnload() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    std::string levelName() const;
    std::string levelCode() const;
    std::int16_t listNumber() const;
    std::string operationName() const;
    void setVisibleControls(std::initializer_list<QWidget*> shown, std::initializer_list<QWidget*> hidden);
    void listServerFolders(const std::string& folder, std::int16_t stage);
    void placeWarning();
    // No longer the display of the secure transfers and the remote-tree procedures.
    void forgetDisplay();

    // cmdOK_Click's parts; each returns false when the click ends.
    bool entryChecks();
    bool navigate();
    void showStoredSubjects();
    void runOperation();
    void runItems(const std::string& listedFolder, const std::string& level);
    bool copyDownItem(const std::string& itemPath, const std::string& itemText, const std::string& localPath,
                      const std::string& level);
    bool deleteItem(const std::string& listedFolder, const std::string& itemPath, const std::string& itemText,
                    const std::string& level);
    void endOfRun();
    void copyUp(std::string listedFolder);
    void stageFixUp();
    void tail();
    bool reconnectAndEnter(const std::string& folder);
    bool siteGoneFromServer();
    void eraseOffer();
    void closeNow();
    void slideShowOffer();
    void setRunButtons(bool enabled);
    void pointersDefault();
    void pointersBusy();
    bool validateField(QLineEdit* field, const char* allowed);

    FieldValidation* validation_;
    bool runContinues_ = false;  // the run reached its end; the tail follows
    int clickDepth_ = 0;         // cmdOK_Click is running (it yields to the message loop)
    bool closeAfterRun_ = false; // Cancel or the close box was pressed meanwhile

    CreateFormFields siteFields_;  // the stored subject's settings that LoadCourseSettings fills
};

}  // namespace archivectl
