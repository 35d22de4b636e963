#pragma once
// The local folder picker: a drive list and a folder list that open at the folder last chosen
// for the current subject (its lldir in Vellumo.ini), with a button that makes a new folder.
#include "Form.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DriveList;
class FolderList;
}  // namespace platform::ui

namespace archivectl {

class frmDir : public platform::ui::Form {
    Q_OBJECT
public:
    frmDir();

    platform::ui::DriveList* Drive1;
    platform::ui::FolderList* Dir1;
    QPushButton* cmdNewDir;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* Image1;

    // The folder in which frmNewDir makes a new folder (ending in "\"), then the new folder.
    static std::string newDirPath;

    // True when path names an existing file or folder; otherwise the message "Bad File Name"
    // (unless path ends in "\") and false.
    bool forceMyDir(const std::string& path);
    void cmdNewDir_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openAt(const std::string& folder);
};

class frmNewDir : public platform::ui::Form {
    Q_OBJECT
public:
    frmNewDir();

    QLabel* lblPath;
    QLabel* Label1;
    QLineEdit* txtDirName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    bool txtDirName_Validate();
    void cmdOK_Click();

protected:
    void formLoad() override;
};

}  // namespace archivectl
