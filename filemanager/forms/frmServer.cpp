/*
 * Fills the remote pane with the files of the current server folder, totals them, shows one in the
 * viewer and opens the local pane on top. RefreshList is the centre: it splits a local path,
 * checks that the session really stands in the expected server folder, fills the rows and calls
 * computeSize. The two panes steer each other through the shared ModuleState, where paneSwitched
 * asks the next activation to move the pane, and loginSkip and connectionLost tell the local pane
 * how a listing ended. A listing can unload the pane, so code that goes on afterwards holds a
 * QPointer and tests it first.
 */
#include "frmServer.h"
#include "PaneSession.h"
#include "RuntimeErrorBox.h"
#include "TransferNames.h"
#include "frmServerUp.h"
#include "frmView.h"

#include "ConnectionCheck.h"
#include "FileTypes.h"
#include "ModuleState.h"
#include "PaneFormat.h"
#include "ScreenPointer.h"
#include "StoredLogin.h"

#include "Forms.h"
#include "ListView.h"
#include "LocalFileHelpers.h"
#include "MessageBox.h"
#include "RuntimeError.h"
#include "ServerNames.h"
#include "Strings.h"
#include "Toolbar.h"
#include "FormTimer.h"
#include "Twips.h"
#include "cFTP.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace filemanager {

using platform::ui::Forms;

namespace {

// The list control's error for a row that is not there.
constexpr int kListIndexError = 35600;

// A form's place in twips, as Left and Top count it.
QPoint formPlaceTwips(const QWidget& form) {
    // Qt gives the position in pixels while moveTwips takes twips, so callers can add their
    // offsets only after this conversion.
    return {platform::ui::pixelsToTwips(form.x()), platform::ui::pixelsToTwips(form.y())};
}

}  // namespace

frmServer::frmServer() : TransferPane("frmServer", Side::Remote) {
    connect(mnuExplorer, &QAction::triggered, this, platform::ui::guard([this] { viewSelectedFile(); }));
}

void frmServer::formLoad() {
    ModuleState& state = moduleState();
    showSecureMark();
    setCaption(QString::fromStdString("Ftp Site:  " + state.siteText));
    ImgUpload->hide();
    const std::string paneFolder = SplitPanePath(state.paneFolder, false).folder;
    // When the split yields no folder, the raw paneFolder text is shown instead, so the label
    // still tells what was set.
    lblLocal->setText(QString::fromStdString(paneFolder.empty() ? state.paneFolder : paneFolder));
    if (state.paneFolder.empty()) disableCopyRenameView();
    OptAuto->setChecked(true);
    lblRemote->setText(QString::fromStdString(ServerLabelText(state.rdirText)));
}

void frmServer::activatePane() {
    ModuleState& state = moduleState();
    showSecureMark();
    if (!state.paneSwitched) return;
    // The flag is used up by the first activation after a switch, so later activations leave the
    // pane where the user has moved it.
    state.paneSwitched = false;
    if (!Forms::isLoaded<frmServerUp>()) return;
    const QPoint other = formPlaceTwips(Forms::get<frmServerUp>());
    // With the local pane at 1500, 900 twips this one goes to 1800, 1200.
    moveTwips(other.x() + 300, other.y() + 300);
}

bool frmServer::RefreshList(const std::string& path) {
    ModuleState& state = moduleState();
    QPointer<frmServer> self(this);
    bool result = false;
    try {
        const PanePath split = SplitPanePath(path, false);
        localFolder = split.folder;
        lblRemote->setText(QString::fromStdString(ServerLabelText(state.rdirText)));

        // An empty current directory counts as a lost session. CheckConnection gets one chance to
        // restore it; if the directory is still empty, loginSkip makes the local pane's
        // RefreshList unload that pane as well.
        if (PaneSession().GetFTPDirectory().empty()) {
            CheckConnection();
            if (!self) return false;
            if (PaneSession().GetFTPDirectory().empty()) {
                state.loginSkip = true;
                unload();
                return false;
            }
        }
        const std::string folder = RemoteListingFolder(state.remoteBase, state.rdirText, state.startFolder);
        PaneSession().SetFTPDirectory(folder);
        // The session is asked where it stands after the change, and the answer must equal
        // remoteDir exactly. Otherwise the stored login is dropped and the pane closes. loginSkip
        // is set to false here, so the local pane stays open.
        if (PaneSession().GetFTPDirectory() != state.remoteDir) {
            showHourglass(false);
            state.ftpPassword.clear();
            state.ftpUser.clear();
            bool quiet = true;
            ResetLogin(quiet);
            state.loggedIn = false;
            state.loginSkip = false;
            platform::MsgBox("Your login data has been reset.", platform::vbCritical, "Bad Directory Info");
            if (self) unload();
            return false;
        }

        PaneSession().GetDirectoryListing("*");
        const std::shared_ptr<ftpclient::cDirList> listing = PaneSession().Directory();
        // A null listing counts as an empty one, so the rows are cleared and the totals become
        // zero.
        std::int32_t count = listing ? listing->Count() : 0;
        lvServer->clearItems();
        // A server that answers the listing with a message line has no files to show.
        if (count > 0 && listing->Item(1)->Filename.find(':') != std::string::npos) count = 0;
        // Rows count from 1, so 0 is free to mean that no row carries the name from the path.
        int match = 0;
        for (std::int32_t i = 1; i <= count; ++i) {
            const ftpclient::cDirList::Entry entry = listing->Item(i);
            // An upload's waiting bytes are the system's own, not a document.
            if (!entry || entry->Directory || platform::isTransferTemporaryName(entry->Filename)) continue;
            const std::string ext = FileExt(entry->Filename);
            if (!ExtInFilter(ext)) continue;
            const int row = lvServer->addItem(QString::fromStdString(entry->Filename), FileIconIndex(ext));
            // computeSize reads this text back as a number, so the size has to stay in column 1 in
            // a form that SizeFromText can read.
            lvServer->setSubItem(row, 1, QString::fromStdString(padSize(FormatFileSize(entry->FileSize))));
            lvServer->setSubItem(row, 2, QString::fromStdString(FormatPaneDate(entry->LastWriteTime)));
            lvServer->setSubItem(row, 3, QString::fromStdString(ext));
            if (entry->Filename == split.name) match = row;
        }
        applyListingButtons();
        result = true;
        computeSize();
        // A path that ends in its folder has no name and leaves the selection alone. With a name,
        // its row is selected: a match in row 3 selects row 3, and no match selects row 1.
        if (!split.name.empty() && lvServer->itemCount() > 0) {
            clearSelection();
            const int row = match ? match : 1;
            selectRow(row);
            scrollToRow(row);
        }
    } catch (const platform::RuntimeError& error) {
        // result turns true once the rows are in place, so a missing row met later, while
        // totalling or selecting, still reports a listed folder. The same error before that point
        // returns false. Neither case closes the pane.
        if (error.number() == kListIndexError) return result;
        platform::MsgBox("Closing window, connection was lost.", platform::vbInformation, "Info");
        // viewServer in the local pane reads this mark and then does not show the remote pane.
        state.connectionLost = true;
        if (self) unload();
    } catch (const std::exception&) {
        platform::MsgBox("Closing window, connection was lost.", platform::vbInformation, "Info");
        state.connectionLost = true;
        if (self) unload();
    }
    return result;
}

double frmServer::computeSize() {
    double checkedTotal = 0;
    try {
        int checkedCount = 0;
        double total = 0;
        for (int i = 1; i <= lvServer->itemCount(); ++i) {
            // The sizes come from the displayed text, so the totals are only as exact as that
            // text. Rows of 1000, 2000 and 3000 with the second one checked give a total of 6000
            // and a checked total of 2000.
            const double size = SizeFromText(lvServer->subItem(i, 1).toStdString());
            total += size;
            if (!lvServer->checked(i)) continue;
            ++checkedCount;
            checkedTotal += size;
        }
        lblcnt->setText(QString::number(checkedCount) + " files");
        lblsize->setText(QString::fromStdString(MegText(checkedTotal)));
        const QString serverSize = QString::fromStdString(MegText(total));
        lblvsize->setText(serverSize);
        // The local pane adds this label to its own checked files when it tests the upload
        // capacity, so it must be written before that pane's computeSize runs.
        if (Forms::isLoaded<frmServerUp>()) Forms::get<frmServerUp>().lblvsize->setText(serverSize);
    } catch (const std::exception&) {
    }
    return checkedTotal;
}

void frmServer::buttonClick(int index) {
    FilePane::buttonClick(index);
    // Alt+X runs the same Exit without this mark, so the local pane below closes as well.
    if (index == kExit) moduleState().remoteClosedByUser = true;
}

void frmServer::exitPane() {
    ModuleState& state = moduleState();
    // A busy run keeps the pane busy while it unloads.
    if (Timer1->enabled()) state.paneBusy = true;
    unloadStoppingRun();
    // queryUnload turns down an unload from code only while cancelFlag is false, so the flag is
    // raised after the unload request and not before it.
    state.cancelFlag = true;
}

void frmServer::viewLocal() {
    ModuleState& state = moduleState();
    // Set before the local pane is shown, because its first activation reads the mark to place
    // itself beside this pane.
    state.paneSwitched = true;
    QPointer<frmServerUp> local(&Forms::get<frmServerUp>());
    local->disableCopyRenameView();
    // The local pane selects the row with this name. With nothing selected here the earlier value
    // stays.
    if (const int selected = lvServer->selectedIndex()) state.switchSelection = lvServer->text(selected).toStdString();
    // The star makes the local pane list the whole folder instead of one file. That call also
    // refreshes this pane through its own RefreshList.
    local->RefreshList(localFolder + "*");
    if (local && Forms::isLoaded<frmServerUp>()) local->showModal();
}

void frmServer::viewSelectedFile() {
    ModuleState& state = moduleState();
    QPointer<frmServer> self(this);
    const int selected = lvServer->selectedIndex();
    const std::string name = selected ? lvServer->text(selected).toStdString() : std::string();
    // The extension of the server's name becomes part of a local path below, so the name is
    // checked before that path is built.
    if (!name.empty() && !platform::localNameAllowed(name)) {
        platform::MsgBox("File '" + platform::printableName(name) +
                             "' cannot be viewed, because its name cannot be used for a file on the local PC.",
                         platform::vbExclamation, kProgramTitle);
        return;
    }
    const std::size_t dot = name.rfind('.');
    // The extension keeps its dot: "page.old.htm" gives ".htm", and a name without a dot gives an
    // empty text.
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::string drive = state.programDrive.empty() ? fileManagerContext().programDrive() : state.programDrive;
    const std::string tempFile = drive + ":\\" + ftpclient::TempFileName() + extension;
    const std::string remoteFolder = platform::replaceAll(lblRemote->text().toStdString(), "//", "/");
    // At most five attempts are made. The session is tested again each time because
    // CheckConnection may leave none, and without a selected name the loop does not run.
    for (int attempt = 0; attempt < 5 && state.ftpSession && !name.empty(); ++attempt) {
        // Whatever an earlier attempt left in the temporary file is removed before the next one
        // writes to it.
        ftpclient::DeleteLocalFile(tempFile);
        if (state.ftpSession->FTPDownloadFile(tempFile, name)) break;
        if (state.ftpSession->GetFTPDirectory().empty()) {
            CheckConnection();
            // The download uses a bare file name, so a renewed session must be put back into the
            // same folder first.
            if (state.ftpSession) state.ftpSession->SetFTPDirectory(remoteFolder);
        }
    }
    if (!self) return;
    state.viewFile = tempFile;
    frmView& viewer = Forms::get<frmView>();
    const QPoint place = formPlaceTwips(*this);
    viewer.moveTwips(place.x() - 320, place.y() + 320);
    viewer.setWidthTwips(widthTwips());
    viewer.setHeightTwips(heightTwips());
    viewer.showModal();
    // showModal returns when the viewer is closed, and only then can the file it shows be removed.
    ftpclient::DeleteLocalFile(tempFile);
}

void frmServer::retryIndexUpload() {
    ModuleState& state = moduleState();
    if (!state.ftpSession || state.ftpSession->secure() || !state.indexUploadFailed) return;
    // Cleared before the attempt, so a failure is reported once and not tried again at the next
    // unload.
    state.indexUploadFailed = false;
    if (state.ftpSession->GetFTPDirectory().empty()) CheckConnection();
    if (!state.ftpSession) return;
    const std::string folder = collapseSlashes(collapseSlashes("/" + state.rdirText));
    state.ftpSession->SetFTPDirectory(folder);
    // The index files go one level above the remote folder: an rdirText of "/a/b" becomes "//a/b",
    // then "/a/b", and the upload runs in "/a".
    state.ftpSession->SetFTPDirectory("..");
    bool uploaded = true;
    for (const char* file : {"index.htm", "index.xml", "index.xsl"}) {
        const std::string local = state.programFolder + "Course\\Archive\\" + file;
        // A failed file does not stop the others; one failure is enough for the message.
        if (!state.ftpSession->FTPUploadFile(local, std::string(file))) uploaded = false;
    }
    if (!uploaded)
        platform::MsgBox("Sorry, you'll have to refresh the archive manually.", platform::vbExclamation,
                         "Refresh Failed.");
}

bool frmServer::queryUnload(UnloadMode mode) {
    ModuleState& state = moduleState();
    ImgUpload->hide();
    // Stopping the timer is also the stop signal for a delete run, which tests it before each
    // attempt.
    Timer1->setEnabled(false);
    try {
        // An error in this upload must not keep the pane from closing, so it is swallowed.
        retryIndexUpload();
    } catch (const std::exception&) {
    }
    // Closing by the window menu counts like the Exit button, so the local pane below stays open.
    if (mode == UnloadMode::FromControlMenu) state.remoteClosedByUser = true;
    // An unload from code during a run is turned down and refreshes the list instead. paneBusy is
    // cleared on the way, so the next request goes through.
    if (mode == UnloadMode::FromCode && state.paneBusy && !state.paneLoading && !state.cancelFlag) {
        state.paneBusy = false;
        RefreshList(state.paneFolder);
        return false;
    }
    state.paneLoading = false;
    return true;
}

}  // namespace filemanager
