// Rename in the three file views. The remote pane renames on the website first and offers
// the local copy the new name; the local pane and the local file browser rename on the PC
// first and offer the website's copy the new name. No rename ever replaces another file, and
// after every rename on the website the archive index page is rebuilt.
#include "ArchiveIndexRefresh.h"
#include "ConnectionCheck.h"
#include "FileTypes.h"
#include "ModuleState.h"
#include "PaneSession.h"
#include "PathProcedures.h"
#include "UploadOneFile.h"
#include "frmDir.h"
#include "frmServer.h"
#include "frmServerUp.h"

#include "FileList.h"
#include "FileSystemObject.h"
#include "ListView.h"
#include "MessageBox.h"
#include "Screen.h"
#include "Strings.h"
#include "cFTP.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace filemanager {

namespace {

using platform::FileSystemObject;

// The characters a new name may hold (tested lower-cased).
constexpr const char* kWideNameSet = "abcdefghijklmnopqrstuvwxyz0123456789_-~ .@'&!`$^()=+;,[]";
constexpr const char* kLocalPaneNameSet = "abcdefghijklmnopqrstuvwxyz0123456789_-~ .@'";

void pointer(bool busy) { platform::ui::setMousePointer(busy ? platform::ui::vbHourglass : platform::ui::vbDefault); }

// The path anchored to the start folder; passes of the "//" replacement as the caller needs.
std::string anchored(const std::string& path, int passes) {
    const std::string& start = moduleState().startFolder;
    if (path.compare(0, start.size(), start) == 0) return path;
    std::string result = start + "/" + path;
    for (int i = 0; i < passes; ++i) result = platform::replaceAll(result, "//", "/");
    return result;
}

void anchorRemotePaths() {
    ModuleState& state = moduleState();
    state.rdirText = anchored(state.rdirText, 2);
    state.remoteRoot = anchored(state.remoteRoot, 2);
}

// The new name from the input box; "" when the teacher cancelled or cleared it.
std::string askNewName(const std::string& oldName, const char* title) {
    return platform::InputBox("'" + oldName + "'\r\nNew Filename:", title, oldName);
}

// False after the message for a name with characters outside the set, too long, or made of
// dots only (which names the folder itself or its parent).
bool nameAccepted(const std::string& name, const char* allowed) {
    const bool onlyDots = name.find_first_not_of('.') == std::string::npos;
    if (!onlyDots && ValidPlainName(name, allowed)) return true;
    pointer(false);
    platform::MsgBox("Bad Data.\r\nPlease check your data for valid characters.", platform::vbCritical,
                     "Input Text Validation");
    return false;
}

// False after the message when the filter does not admit the new name's extension.
bool extensionAccepted(const std::string& name, const std::string& title) {
    if (ExtInFilter(FileExt(name))) return true;
    pointer(false);
    platform::MsgBox("File extension change is denied.\r\n" + AllowedExtensionsText(), platform::vbCritical, title);
    return false;
}

void refuseExisting(const std::string& name, const std::string& where) {
    pointer(false);
    platform::MsgBox("File: " + name + " already exists" + where + ".\r\nPlease enter a unique name.",
                     platform::vbCritical, "Same Name");
}

// A file of that name is (or may be) in the session's current folder.
bool websiteHas(const std::string& name) { return PaneSession().GetFTPFileSize(name) != -1; }

bool sameIgnoringCase(const std::string& a, const std::string& b) { return platform::equalsNoCase(a, b); }

// The pane's archive index rebuild, the pane locked and its status line red and bold meanwhile.
void rebuildIndex(TransferPane& pane) {
    // The rebuild lets the message loop run; the pane may go meanwhile.
    const QPointer<TransferPane> alive(&pane);
    pointer(true);
    pane.showIndexRebuild(true);
    UpdateArchiveIndex();
    if (alive) pane.showIndexRebuild(false);
    pointer(false);
}

}  // namespace

// --- the remote pane: website first ------------------------------------------------------

bool frmServer::renamefile() {
    ModuleState& state = moduleState();
    QPointer<frmServer> self(this);
    bool result = false;
    state.updateArchive = 1;
    state.rdirText = anchored(state.rdirText, 1);
    if (state.ftpSession) state.ftpSession->SetFTPDirectory(state.rdirText);
    const int row = lvServer->selectedIndex();
    if (row == 0) {
        platform::MsgBox("Cannot rename file.\r\nNo File was selected.", platform::vbCritical, "Error in File Rename");
        return false;
    }
    state.selectedName = lvServer->text(row).toStdString();
    state.selectedIndex = row;
    const std::string oldName = state.selectedName;
    const std::string newName = askNewName(oldName, "Rename File");
    if (newName.empty() || !nameAccepted(newName, kWideNameSet)) return false;
    auto listAgain = [&] {
        if (!self || !RefreshList(state.paneFolder) || !self) return;
        clearSelection();
        selectRow(state.selectedIndex);
    };
    try {
        if (!extensionAccepted(newName, "")) {
            listAgain();
            return false;
        }
        if (PaneSession().GetFTPDirectory().empty()) {
            pointer(true);
            CheckConnection();
        }
        pointer(true);
        GotoArchiveDir();
        anchorRemotePaths();
        if (!sameIgnoringCase(newName, oldName) && websiteHas(newName)) {
            refuseExisting(newName, " on the website");
            return false;
        }
        if (!PaneSession().RenameFTPFile(oldName, newName)) {
            pointer(false);
            platform::MsgBox("Error in renaming file.\r\nPlease try again with a different name.",
                             platform::vbCritical);
            listAgain();
            return false;
        }
        const std::string ext = FileExt(newName);
        lvServer->setSubItem(row, 3, QString::fromStdString(ext));
        lvServer->setSmallIcon(row, FileIconIndex(ext));
        rebuildIndex(*this);
        if (!self) return true;
        result = true;
        lvServer->setText(row, QString::fromStdString(newName));

        const std::string localCopy = lblLocal->text().toStdString() + oldName;
        const bool hasCopy = FileSystemObject::FileExists(localCopy);
        if (hasCopy && !FileSystemObject::IsReadOnly(localCopy) && !sameIgnoringCase(newName, oldName)) {
            const std::string question = "The file on the website has been renamed successfully.\r\n"
                                         "Do you want to also rename this file\r\non your local computer system?";
            if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion, "Rename Local File") ==
                platform::vbYes) {
                pointer(true);
                const bool renamed = FileSystemObject::RenameFile(localFolder + oldName, localFolder + newName);
                pointer(false);
                if (renamed)
                    platform::MsgBox("File: " + oldName + " has been renamed\r\non the local computer.",
                                     platform::vbInformation, "Rename on Local");
                else
                    platform::MsgBox("File: " + oldName + " has been renamed on the website only.\r\n" +
                                         "The local file could not take the name " + newName + ".",
                                     platform::vbExclamation, "Rename on Local");
            }
            return result;
        }
        pointer(false);
        platform::MsgBox("File: " + oldName + " has been renamed\r\non the website.", platform::vbInformation,
                         "Rename on Website");
    } catch (const std::exception&) {
        pointer(false);
        platform::MsgBox("Could not rename the file.\r\nPlease try again later with a different name.",
                         platform::vbCritical);
        result = false;
        if (self) RefreshList(state.paneFolder);
    }
    return result;
}

// --- the local views: PC first -----------------------------------------------------------

namespace {

// What differs between the local pane and the local file browser.
struct LocalRenameView {
    const char* allowed;
    std::string extensionTitle;
    std::string errorTitle;
    std::function<void()> afterExtensionRefusal;
    std::function<void(const std::string& newName)> showRenamed;
    std::function<void()> enterArchiveFolder;  // after a lost session too
    std::string noWebsiteCopy;
    std::string noWebsiteCopyTitle;
    std::string offer;
    std::string renamedOnWebsite;
    std::string renamedOnWebsiteTitle;
    std::function<void(bool updating)> showIndexRebuild;
};

// The local rename and the website's; result true once the PC's file has its new name.
bool renameLocalFirst(const std::string& folder, const std::string& oldName, const LocalRenameView& view) {
    if (FileSystemObject::IsReadOnly(folder + oldName)) {
        pointer(false);
        platform::MsgBox("File is marked as Read Only\r\nCancelling operation.", platform::vbCritical,
                         "Rename Aborted");
        return false;
    }
    const std::string newName = askNewName(oldName, "Rename a file");
    if (newName.empty() || !nameAccepted(newName, view.allowed)) return false;
    bool result = false;
    try {
        if (!extensionAccepted(newName, view.extensionTitle)) {
            if (view.afterExtensionRefusal) view.afterExtensionRefusal();
            return false;
        }
        if (platform::lowerCase(newName) == platform::lowerCase(oldName)) {
            pointer(false);
            platform::MsgBox("Please enter a unique name.", platform::vbCritical, "Same Name");
            return false;
        }
        if (FileSystemObject::FileExists(folder + newName)) {
            refuseExisting(newName, " on your local computer");
            return false;
        }
        if (!FileSystemObject::RenameFile(folder + oldName, folder + newName)) {
            pointer(false);
            platform::MsgBox("Unable to change the name of this file.", platform::vbCritical, view.errorTitle);
            return false;
        }
        result = true;
        view.showRenamed(newName);

        pointer(true);
        view.enterArchiveFolder();
        if (PaneSession().GetFTPFileSize(oldName) <= 0) {
            pointer(false);
            platform::MsgBox(view.noWebsiteCopy, platform::vbInformation, view.noWebsiteCopyTitle);
            return result;
        }
        pointer(false);
        const std::string question = "The selected file on your local hard drive was renamed successfully.\r\n" + view.offer;
        if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion, "Rename File on Website") !=
            platform::vbYes)
            return result;
        pointer(true);
        GotoArchiveDir();
        const bool refused = websiteHas(newName);
        if (refused || !PaneSession().RenameFTPFile(oldName, newName)) {
            pointer(false);
            platform::MsgBox("File: " + oldName + " has been renamed on your local computer only.\r\n" +
                                 (refused ? "The website already holds a file named " + newName + "."
                                          : "The website's copy could not be renamed."),
                             platform::vbExclamation, "Rename File on Website");
            return result;
        }
        view.showIndexRebuild(true);
        UpdateArchiveIndex();
        view.showIndexRebuild(false);
        pointer(false);
        platform::MsgBox(view.renamedOnWebsite, platform::vbInformation, view.renamedOnWebsiteTitle);
    } catch (const std::exception&) {
        pointer(false);
        platform::MsgBox("Unable to change the name of this file.", platform::vbCritical, view.errorTitle);
    }
    return result;
}

}  // namespace

bool frmServerUp::renamefile() {
    ModuleState& state = moduleState();
    QPointer<frmServerUp> self(this);
    const int row = lvServer->selectedIndex();
    if (row == 0) {
        platform::MsgBox("Cannot rename file.\r\nNo File was selected.", platform::vbCritical,
                         "Error in Local File Rename");
        return false;
    }
    state.selectedName = lvServer->text(row).toStdString();
    state.selectedIndex = row;
    const std::string oldName = state.selectedName;
    LocalRenameView view;
    view.allowed = kLocalPaneNameSet;
    view.afterExtensionRefusal = [&] {
        if (!self || !RefreshList(state.paneFolder) || !self) return;
        clearSelection();
        selectRow(state.selectedIndex);
    };
    view.showRenamed = [&](const std::string& newName) {
        const std::string ext = FileExt(newName);
        lvServer->setText(row, QString::fromStdString(newName));
        lvServer->setSubItem(row, 3, QString::fromStdString(ext));
        lvServer->setSmallIcon(row, FileIconIndex(ext));
    };
    view.enterArchiveFolder = [] {
        if (PaneSession().GetFTPDirectory().empty()) CheckConnection();
        GotoArchiveDir();
        anchorRemotePaths();
    };
    view.noWebsiteCopy = "File: " + oldName + "\r\nhas been successfully renamed.";
    view.noWebsiteCopyTitle = "Rename file";
    view.offer = "Do you want to rename this file on the website?";
    view.renamedOnWebsite = "File: " + oldName + "\r\nhas been successfully renamed on the website.";
    view.renamedOnWebsiteTitle = "Rename on website";
    view.showIndexRebuild = [&](bool updating) {
        if (self) showIndexRebuild(updating);
    };
    return renameLocalFirst(localFolder, oldName, view);
}

bool frmDir::renamefile() {
    ModuleState& state = moduleState();
    state.updateArchive = 1;
    state.selectedName = selectedEntry();
    state.selectedIndex = List2->currentRow();
    const std::string oldName = state.selectedName;
    if (oldName.empty()) return false;
    LocalRenameView view;
    view.allowed = kWideNameSet;
    view.extensionTitle = "Rename";
    view.errorTitle = "Rename";
    view.showRenamed = [this](const std::string& newName) {
        File1->refresh();
        loadFileList();
        // The file keeps its line under its new name, wherever the new name sorts it.
        const QList<QListWidgetItem*> found = List2->findItems(" " + QString::fromStdString(newName), Qt::MatchExactly);
        if (!found.isEmpty()) List2->setCurrentItem(found.front());
    };
    view.enterArchiveFolder = [] {
        if (PaneSession().GetFTPDirectory().empty()) {
            CheckConnection();
            GotoArchiveDir();
        }
        GotoArchiveDir();
    };
    view.noWebsiteCopy = "Filename on local computer\r\nhas been renamed.";
    view.noWebsiteCopyTitle = "Rename File";
    view.offer = "Do you want to rename this file on the website as well?";
    view.renamedOnWebsite = "Filename on webserver\r\nhas been renamed.";
    view.renamedOnWebsiteTitle = "Rename File";
    view.showIndexRebuild = [this](bool updating) {
        if (updating) {
            EnableControls(false);
            showArchiveUpdate(*this, true);
            return;
        }
        EnableControls(true);
        showArchiveUpdate(*this, false);
        lblDate->setText(QString::fromStdString(folderText()));
        cmdCancel->setText("&Exit");
    };
    return renameLocalFirst(folderText(), oldName, view);
}

}  // namespace filemanager
