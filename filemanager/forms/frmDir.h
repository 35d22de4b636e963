#pragma once
// The local file browser "Choose a File or Directory": a drive list, a folder list and the
// files of the current folder newest first, with the date and size of the clicked file.
// OK leaves the chosen path in lblFile (the window's result); Exit and the close box leave
// it empty. Every folder change records the folder as the subject's lldir in Vellumo.ini.
#include "Form.h"

#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QListWidget;
class QPushButton;

namespace platform::ui {
class DriveList;
class FileList;
class FolderList;
}  // namespace platform::ui

namespace filemanager {

class frmDir : public platform::ui::Form {
    Q_OBJECT
public:
    frmDir();

    QLabel* lblFile;
    platform::ui::FolderList* Dir1;
    platform::ui::DriveList* Drive1;
    QListWidget* List2;
    platform::ui::FileList* File1;
    QListWidget* List1;
    QComboBox* cbExt;
    QLabel* lbldetail;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* lblDate;
    QLabel* lblSize;
    QLabel* imglock;
    QLabel* imgView;
    QLabel* imgDel;
    QLabel* imgRen;
    QLabel* imgUp;
    QLabel* imgcorner;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QMenu* mnuEdit;
    QAction* mnuExplorer;
    QAction* mnunote;
    QAction* mnuwpad;
    QAction* mnuWord;

    // The current folder with its trailing backslash.
    std::string folderText() const;
    // Sets the folder list (a folder-change runs, lldir included).
    void setFolder(const std::string& folder);
    void loadFileList();
    void applyFilter();
    void List2_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The enabled state of the lists, the pictures and the buttons, all at once.
    void EnableControls(bool enabled);

    // The left-trimmed name of the selected List2 entry; "" when none.
    std::string selectedEntry() const;
    // Uploads the selected file into the control's remote folder after the capacity check.
    void imgUp_Click();
    // Deletes the selected file, then offers to delete the website's copy.
    void imgDel_Click();
    // Renames the selected file after reconnecting when the session was lost.
    void imgRen_Click();
    // Opens the open-with menu at the pointer.
    void imgView_Click();
    // Renames the selected file on the PC, then offers the website's copy the same name.
    bool renamefile();
    // The selection of cbExt cleared and List2 focused.
    void activateBrowser();
    // Shows the selected file (or the folder) in the file viewer.
    void viewSelectedFile();

protected:
    void formLoad() override;
    bool queryUnload(UnloadMode mode) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Dir1_Change();
    void Drive1_Change();
    void fallbackToProgramDrive();
};

// The label lblDate while the archive index is rebuilt: red "UPDATING ARCHIVE...", then
// its kept text in black again.
void showArchiveUpdate(frmDir& browser, bool updating);

// The size text of the detail row: "999 Bytes", "1 KB", "1,000 KB", "1 MB".
std::string LocalSizeText(double size);

}  // namespace filemanager
