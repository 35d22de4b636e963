#pragma once
// The design both file panes share: the folder labels, the transfer-mode options, the
// file list with check boxes, the totals, the status line, the progress marker, the
// seven-button toolbar with its Alt keys and the popup menu. The remote pane (frmServer)
// and the local pane (frmServerUp) add their own listing and batch operations.
#include "Form.h"

#include <QString>

#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;

namespace platform::ui {
class FormTimer;
class ImageList;
class ListView;
class Toolbar;
}  // namespace platform::ui

namespace filemanager {

class FilePane : public platform::ui::Form {
    Q_OBJECT
public:
    enum class Side { Remote, Local };
    // Toolbar buttons by index.
    enum Button : int { kCopy = 1, kRename = 2, kDelete = 3, kCheckAll = 4, kExit = 5, kView = 6, kAbout = 7 };
    // Images of ImageList1 that mark rows during a batch run.
    static constexpr int kInTransferImage = 21;
    static constexpr int kReceivedImage = 25;
    static constexpr int kSentImage = 23;
    // The progress marker's travel, in twips.
    static constexpr int kMarkerStart = 6000;
    static constexpr int kMarkerEnd = 7000;
    static constexpr int kMarkerStep = 100;

    static const char* const kIdleStatus;
    static const char* const kArchiveWait;

    FilePane(const QString& name, Side side);

    QLabel* Label3;
    QLabel* lblLocal;
    QLabel* Label4;
    QLabel* lblRemote;
    QGroupBox* Frame1;
    QRadioButton* OptAuto;
    QRadioButton* OptBinary;
    QRadioButton* OptAscii;
    platform::ui::ListView* lvServer;
    QLabel* lblvsize;
    QLabel* Label2;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* lblcnt;
    QLabel* lblsize;
    QLabel* lbout;
    QLabel* ImgUpload;
    platform::ui::Toolbar* Toolbar1;
    platform::ui::FormTimer* Timer1;
    platform::ui::ImageList* ImageList1;
    platform::ui::ImageList* ImageList2;
    QMenu* mnuEdit;
    QAction* mnuExplorer;

    // The folder part of the path last given to RefreshList, with its backslash.
    std::string localFolder;

    virtual bool RefreshList(const std::string& path) = 0;
    virtual double computeSize() = 0;
    // Toolbar button 1 to 7, as a click on it does.
    virtual void buttonClick(int index);

    // Checks every row, or unchecks every row when button 4 offers "UnCheck".
    void checkAll();
    // The window's Alt keys; true when the key started an action.
    bool altKey(int key, Qt::KeyboardModifiers modifiers);
    // One tick of Timer1: the marker moves 100 twips right, back to 6000 past 7000.
    void markerTick();
    void aboutBox();

    // The button's caption and tool tip as the toolbar shows them.
    void setButtonText(int index, const QString& caption, const QString& toolTip);
    bool buttonEnabled(int index) const;
    void setButtonEnabled(int index, bool enabled);
    // Shows the secure-session mark when the session is a secure one.
    void showSecureMark();

protected:
    // The pane's own actions behind the buttons.
    virtual void copyFiles() = 0;
    virtual bool renamefile() = 0;
    virtual void deleteChecked() = 0;
    virtual void exitPane() = 0;
    virtual void viewOther() = 0;

    // Exit during a batch run: the plain session is closed as soon as the transfer in
    // progress has seen the cancel flag and returned, so that it stops on its own block
    // boundary instead of finding its connection gone underneath it.
    static void closeSessionAfterTransfer();

    // Batch runs: only Exit usable, the marker running.
    void lockButtonsForRun();
    void enableAllButtons();
    void startMarker();
    void stopMarker();
    // Buttons after a listing: 3 and 4 with rows, 1 and 2 as well while 6 is enabled.
    void applyListingButtons();
    // The transfer type chosen for a run: binary or ASCII for the whole run; false when the
    // run selects it per file (Auto).
    bool selectRunTransferType();
    // Every row's type icon again and button 4 back to "Check &All".
    void restoreTypeIcons();
    // Scrolls the list so that the row is in view.
    void scrollToRow(int index);
    // Selects the row alone.
    void selectRow(int index);
    void clearSelection();
    // The status line in red bold while the archive index is rebuilt, and back.
    void showArchiveWait(bool waiting);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Side side_;

private:
    void buildControls();
    void buildToolbar();
    void itemCheck(int index);
    void columnClick(int column);
    void popupMenu();

    QString keptStatus_;
};

}  // namespace filemanager
