// The delete picture imgDel of the local file browser: the selected file goes from the PC,
// and the website's copy of the same name goes too when the teacher says so.
#include "ArchiveIndexRefresh.h"
#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "PathProcedures.h"
#include "frmDir.h"

#include "FileList.h"
#include "FileSystemObject.h"
#include "MessageBox.h"
#include "Screen.h"
#include "cFTP.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace filemanager {

namespace {

using platform::FileSystemObject;

void busyPointers(frmDir& browser, bool busy) {
    platform::ui::setMousePointer(busy ? platform::ui::vbHourglass : platform::ui::vbDefault);
    if (busy)
        browser.setCursor(Qt::WaitCursor);
    else
        browser.unsetCursor();
}

// A read-only file is not removed, as the system's own deletion refuses it.
bool deleteLocalFile(const std::string& path) {
    if (FileSystemObject::IsReadOnly(path)) return false;
    FileSystemObject::DeleteFile(path);
    return !FileSystemObject::FileExists(path);
}

// Lists the folder again and selects the entry that took the deleted one's place.
void relist(frmDir& browser, int index) {
    browser.File1->refresh();
    browser.loadFileList();
    if (index >= 0 && browser.List2->count() > index) browser.List2->setCurrentRow(index);
}

// Deletes the website's copy when there is one and the teacher wants it gone.
void offerWebsiteDelete(frmDir& browser, const std::string& name) {
    ModuleState& state = moduleState();
    busyPointers(browser, true);
    bool entered = false;
    if (!state.ftpSession || state.ftpSession->GetFTPDirectory().empty()) {
        CheckConnection();
        entered = GotoArchiveDir();
        state.rdirText = state.remoteDir;
    } else {
        entered = GotoArchiveDir();
    }
    if (!entered) {
        busyPointers(browser, false);
        platform::MsgBox("Bad Directory parameter for webserver.", platform::vbCritical, "Parameter Error");
        return;
    }
    if (state.ftpSession->GetFTPFileSize(name) <= 0) return;
    busyPointers(browser, false);
    const std::string question = "File: " + name + "\r\nwas successfully deleted from your local computer.\r\n" +
                                 "Do you want to delete this file from the website as well?";
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion, "Delete File from WebServer") !=
        platform::vbYes)
        return;
    busyPointers(browser, true);
    if (!state.ftpSession->DeleteFTPFile(name)) {
        busyPointers(browser, false);
        platform::MsgBox("File: " + name + "\r\ncould not be deleted from the website.", platform::vbCritical,
                         "Delete File from Website");
        return;
    }
    // The archive index page must not list the file any more.
    browser.EnableControls(false);
    showArchiveUpdate(browser, true);
    UpdateArchiveIndex();
    showArchiveUpdate(browser, false);
    browser.cmdCancel->setText("&Exit");
    busyPointers(browser, false);
    platform::MsgBox("File: " + name + "\r\nwas successfully deleted from the website.", platform::vbInformation,
                     "Delete File from Website");
}

}  // namespace

void frmDir::imgDel_Click() {
    const std::string name = selectedEntry();
    if (name.empty()) {
        platform::MsgBox("Cannot delete file.\r\nNo File was selected.", platform::vbCritical,
                         "Error in Local File Deletion");
        return;
    }
    const std::string path = folderText() + name;
    try {
        const std::string question =
            "Are you sure you want to delete file,\r\n\"" + path + "\"\r\nfrom your computer?";
        if (FileSystemObject::FileExists(path) &&
            platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion, "Delete File") == platform::vbYes) {
            EnableControls(false);
            if (!deleteLocalFile(path)) {
                busyPointers(*this, false);
                platform::MsgBox("File: " + name + "\r\ncould not be deleted from your local computer.",
                                 platform::vbCritical, "Delete File");
            } else {
                relist(*this, List2->currentRow());
                offerWebsiteDelete(*this, name);
            }
        }
    } catch (const std::exception&) {
        // A failure on the way ends the delete with the window usable again.
    }
    busyPointers(*this, false);
    EnableControls(true);
}

}  // namespace filemanager
