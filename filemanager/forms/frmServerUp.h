#pragma once
// The local pane: the files of one local folder, to copy up into the control's remote
// folder, delete on the PC, or compare with the remote pane.
#include "TransferPane.h"

namespace filemanager {

class frmServerUp : public TransferPane {
    Q_OBJECT
public:
    // The background of lblsize, red-green-blue: normal, and over the upload capacity.
    static constexpr unsigned kNormalSizeColour = 0xC0FFC0;
    static constexpr unsigned kOverCapacityColour = 0xFF0000;

    frmServerUp();

    // The open-with entries after the browser entry of mnuEdit.
    QAction* mnunote;
    QAction* mnuwpad;
    QAction* mnuWord;

    // Lists the folder (a folder with its backslash, "*" or "*.*" after it) or the one named
    // file; then the remote pane lists its folder too. False after an error (shown).
    bool RefreshList(const std::string& path) override;
    // Count and size of the checked rows, and the capacity colour of lblsize.
    double computeSize() override;
    // The capacity colour lblsize shows.
    unsigned sizeColour() const { return sizeColour_; }

    // Uploads every checked file into the control's remote folder.
    void copyUp();
    // Deletes every checked file from the local folder.
    void deleteChecked() override;
    void exitPane() override;
    // Opens the remote pane on top of this pane.
    void viewServer();
    // Each activation: the secure mark, the place beside the remote pane after a switch, and
    // the folder label without its wildcard.
    void activatePane() override;
    // Renames the selected file on the PC, then offers the website's copy the same name.
    bool renamefile() override;

protected:
    void formLoad() override;
    bool queryUnload(UnloadMode mode) override;
    void copyFiles() override { copyUp(); }
    void viewOther() override { viewServer(); }

private:
    void setSizeColour(unsigned rgb);
    static void uploadCancelledAfterAttempts(const std::string& name);

    unsigned sizeColour_ = kNormalSizeColour;
};

}  // namespace filemanager
