#pragma once
// The remote pane: the files of the control's remote folder, to copy down to the local
// folder, delete on the server, view in the browser, or compare with the local pane.
#include "TransferPane.h"

namespace filemanager {

class frmServer : public TransferPane {
    Q_OBJECT
public:
    frmServer();

    // Lists the remote folder for the local path (a folder with its backslash, or a folder
    // and a file name, whose row is then selected). False when the folder was not listed;
    // the pane has then unloaded itself.
    bool RefreshList(const std::string& path) override;
    // Count and size of the checked rows; the size of the whole folder into both panes'
    // server box. Returns the checked total in bytes.
    double computeSize() override;
    void buttonClick(int index) override;

    // Downloads every checked file into localFolder.
    void copyDown();
    // Deletes every checked file on the server, then refreshes the archive index page.
    void deleteChecked() override;
    void exitPane() override;
    // Opens the local pane on localFolder on top of this pane.
    void viewLocal();
    // Downloads the selected file into a temporary file and shows it in the viewer.
    void viewSelectedFile();
    // Each activation: the secure mark, and the place beside the local pane after a switch.
    void activatePane() override;
    // Renames the selected file on the website, then offers the local copy the same name.
    bool renamefile() override;

protected:
    void formLoad() override;
    bool queryUnload(UnloadMode mode) override;
    void copyFiles() override { copyDown(); }
    void viewOther() override { viewLocal(); }

private:
    void retryIndexUpload();
};

}  // namespace filemanager
