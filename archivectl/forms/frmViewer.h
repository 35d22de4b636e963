#pragma once
// The viewer: in update mode the teacher picks a subject and an archive and sees the
// archive's published update page, in the embedded browser or in the browser program when
// the pop-up box is ticked; in preview mode four buttons open the local mirror's pages in
// the browser program. The caller sets the mode in the module state, hides the controls
// the mode does not use and shows the viewer modally.
#include "Form.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class BrowserWidget;
}

namespace archivectl {

class frmViewer : public platform::ui::Form {
    Q_OBJECT
public:
    frmViewer();

    platform::ui::BrowserWidget* wb1;
    QPushButton* cmdMainM;
    QPushButton* cmdArchM;
    QPushButton* cmdArch;
    QPushButton* cmdUpdate;
    QPushButton* cmdExit;
    QComboBox* cbSubject;
    QComboBox* cbArchive;
    QCheckBox* chkpopup;
    QLabel* imglock;
    QLabel* Image1;
    QLabel* lblCourse;
    QLabel* lblArch;
    QLabel* lblHelp;

    // The handlers of the teacher's actions; setting a list's selection from code runs
    // them too (selectSubject, selectArchive).
    void cbSubject_Click();
    void cbArchive_Click();
    void chkpopup_Click();
    void cmdMainM_Click();
    void cmdArchM_Click();
    void cmdArch_Click();
    void cmdUpdate_Click();
    void cmdExit_Click();
    void wb1_NavigateComplete2(const QString& address);

    void selectSubject(int index);
    void selectArchive(int index);

    // Viewer state: the web address of each listed subject by its list position, the
    // list filling in progress, and a page requested that is refreshed once it has loaded.
    std::vector<std::string> subjectUrls;
    bool viewerLoading = false;
    bool refreshPending = false;

    // The addresses the viewer builds (the web address is used as stored).
    static std::string updatePageAddress(const std::string& webAddress, const std::string& subject,
                                         const std::string& archive);
    static std::string updateXmlAddress(const std::string& webAddress, const std::string& subject,
                                        const std::string& archive);
    // The browser program the viewer starts: the browser program of the program folder
    // ("vbrowser"), else browserPath of the module state.
    static std::string browserProgram();
    // Starts the browser program maximised on address (program and address apart); false
    // when it could not be started.
    static bool startBrowser(const std::string& address);

protected:
    void formLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    void showArchivePage();
    void popupFallback();
    void openLocalPage(const std::string& relativePath);
    std::string selectedSubjectUrl() const;
    bool lockShown(const std::string& subject);
};

}  // namespace archivectl
