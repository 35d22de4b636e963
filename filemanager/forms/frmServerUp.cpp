/*
 * Lists a local folder or one named file and compares the checked files with the upload capacity.
 * After filling its own rows, RefreshList has the remote pane list its folder, because that pane's
 * computeSize writes the server folder's size into lblvsize, which computeSize here adds to the
 * checked total. The result is kept as a colour that the upload later tests. viewServer shows the
 * remote pane modally and then reads the flags in ModuleState to decide whether this pane stays
 * open.
 */
#include "frmServerUp.h"
#include "frmServer.h"

#include "FileTypes.h"
#include "LocalFolderListing.h"
#include "ModuleState.h"
#include "OpenWithMenu.h"
#include "PaneFormat.h"
#include "ScreenPointer.h"

#include "FormTimer.h"
#include "Forms.h"
#include "ListView.h"
#include "MessageBox.h"
#include "RuntimeError.h"
#include "Toolbar.h"
#include "Twips.h"
#include "cFTP.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

namespace filemanager {

using platform::ui::Forms;

namespace {

// RefreshList reports this error number as missing access to the data, and other errors as an
// invalid path.
constexpr int kSubscriptError = 9;

// A red-green-blue colour as the form designer writes it (&H00BBGGRR&).
unsigned designColour(unsigned rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

bool endsWith(const QString& text, const char* end) { return text.endsWith(QLatin1String(end)); }

}  // namespace

frmServerUp::frmServerUp() : TransferPane("frmServerUp", Side::Local) {
    mnunote = mnuEdit->addAction("Edit in Notepad");
    mnuwpad = mnuEdit->addAction("Edit in Wordpad");
    mnuWord = mnuEdit->addAction("Edit in Word");
    mnunote->setObjectName("mnunote");
    mnuwpad->setObjectName("mnuwpad");
    mnuWord->setObjectName("mnuWord");
    // The lambda reads the folder label and the selection whenever it is called, so it gives the
    // file selected at that moment. Without a selection the name is empty.
    ConnectOpenWithMenu(*mnuEdit, [this] {
        const int selected = lvServer->selectedIndex();
        return OpenWithFile{lblLocal->text().toStdString(),
                            selected ? lvServer->text(selected).toStdString() : std::string()};
    });
}

void frmServerUp::formLoad() {
    showSecureMark();
    ComputeProgramLocations();
    ImgUpload->hide();
    setSizeColour(kNormalSizeColour);
    lblRemote->setText(QString::fromStdString(ServerLabelText(moduleState().rdirText)));
    OptAuto->setChecked(true);
}

void frmServerUp::activatePane() {
    ModuleState& state = moduleState();
    showSecureMark();
    if (state.paneSwitched) {
        // Used up here, so only the first activation after a switch moves the pane.
        state.paneSwitched = false;
        const frmServer& remote = Forms::get<frmServer>();
        moveTwips(platform::ui::pixelsToTwips(remote.x()) + 300, platform::ui::pixelsToTwips(remote.y()) + 300);
    }
    QString folder = lblLocal->text();
    // The longer ending is tested first: "C:\Data\*.*" loses three characters and "C:\Data\*"
    // loses one. In the other order the first would be left as "C:\Data\*.".
    if (endsWith(folder, "*.*")) folder.chop(3);
    if (endsWith(folder, "*")) folder.chop(1);
    lblLocal->setText(folder);
}

void frmServerUp::setSizeColour(unsigned rgb) {
    // Kept as red-green-blue because copyUp compares it with kOverCapacityColour. Only the label
    // gets the swapped form, where 0xFF0000 becomes 0x0000FF.
    sizeColour_ = rgb;
    platform::ui::setBackColor(lblsize, designColour(rgb));
}

bool frmServerUp::RefreshList(const std::string& path) {
    ModuleState& state = moduleState();
    QPointer<frmServerUp> self(this);
    bool result = false;
    try {
        const PanePath split = SplitPanePath(path, true);
        localFolder = split.folder;
        lblLocal->setText(QString::fromStdString(state.paneFolder));
        lblRemote->setText(QString::fromStdString(ServerLabelText(state.rdirText)));
        lvServer->clearItems();
        int selectRowIndex = 1;
        // A real file name lists just that file, already checked and with its plain byte count. An
        // empty name or a wildcard lists the whole folder.
        if (split.name != "*.*" && split.name != "*" && !split.name.empty()) {
            const LocalFileEntry file = LocalFile(localFolder + split.name);
            const std::string ext = FileExt(file.name);
            if (ExtInFilter(ext)) {
                const int row = lvServer->addItem(QString::fromStdString(file.name), FileIconIndex(ext));
                lvServer->setSubItem(row, 1, QString::number(static_cast<qlonglong>(file.size)));
                lvServer->setSubItem(row, 2, QString::fromStdString(DefaultDateText(file.modified)));
                lvServer->setSubItem(row, 3, QString::fromStdString(ext));
                lvServer->setChecked(row, true);
            }
        } else {
            // The caption of the button holds the state: while it offers to uncheck, everything
            // counts as checked, so rows of a fresh listing start checked too.
            const bool checkNew = Toolbar1->caption(kCheckAll).contains("UnCheck");
            for (const LocalFileEntry& file : ListLocalFiles(localFolder)) {
                const std::string ext = FileExt(file.name);
                if (!ExtInFilter(ext)) continue;
                const int row = lvServer->addItem(QString::fromStdString(file.name), FileIconIndex(ext));
                lvServer->setSubItem(row, 1, QString::fromStdString(padSize(FormatFileSize(file.size))));
                lvServer->setSubItem(row, 2, QString::fromStdString(FormatPaneDate(file.modified)));
                lvServer->setSubItem(row, 3, QString::fromStdString(ext));
                if (checkNew) lvServer->setChecked(row, true);
                // The name selected in the remote pane is looked up here; without a match, row 1
                // stays the choice.
                if (file.name == state.switchSelection) selectRowIndex = row;
            }
        }
        if (lvServer->itemCount() == 0) {
            for (int i : {kCopy, kRename, kDelete, kCheckAll}) setButtonEnabled(i, false);
        } else if (buttonEnabled(kView)) {
            for (int i : {kCopy, kRename, kDelete, kCheckAll}) setButtonEnabled(i, true);
        } else {
            // While View is off, Copy and Rename are left as they are, so a refresh does not undo
            // disableCopyRenameView. Only Delete and Check All come back for a list that has rows.
            setButtonEnabled(kDelete, true);
            setButtonEnabled(kCheckAll, true);
        }
        // The local rows are complete, so the early returns below report success even when the
        // remote listing ends in closing this pane.
        result = true;
        if (!state.switchSelection.empty() && lvServer->itemCount() > 0) {
            clearSelection();
            selectRow(selectRowIndex);
            scrollToRow(selectRowIndex);
        }
        // The remote pane's totals give this pane the size of the server folder.
        Forms::get<frmServer>().RefreshList(state.paneFolder);
        // Listing the remote folder can close this pane, so no member may be touched before this
        // test.
        if (!self) return result;
        // The remote pane found no usable connection and has unloaded itself; this pane follows
        // it.
        if (state.loginSkip) {
            unload();
            return result;
        }
        // Must come after the remote listing, which has just renewed the server size this total is
        // compared with.
        computeSize();
        // Replaces the paneFolder text shown during the listing with the path actually listed. A
        // wildcard in it is removed at the next activation.
        lblLocal->setText(QString::fromStdString(localFolder + split.name));
    } catch (const std::exception& error) {
        showHourglass(false);
        if (!self) return false;
        const auto* runtime = dynamic_cast<const platform::RuntimeError*>(&error);
        if (runtime && runtime->number() == kSubscriptError) {
            for (int i : {kCopy, kRename, kDelete, kCheckAll}) setButtonEnabled(i, false);
            platform::MsgBox("Sorry!  You do not have access to the data.", platform::vbCritical, kProgramTitle);
        } else {
            const std::string drive = state.programDrive.empty() ? fileManagerContext().programDrive() : state.programDrive;
            platform::MsgBox("Invalid filename or directory.\r\nUse format '" + drive + ":\\' for drive and directory.",
                             platform::vbCritical, kProgramTitle);
        }
        if (self) computeSize();
        return false;
    }
    return result;
}

double frmServerUp::computeSize() {
    double checkedTotal = 0;
    try {
        int checkedCount = 0;
        for (int i = 1; i <= lvServer->itemCount(); ++i) {
            if (!lvServer->checked(i)) continue;
            ++checkedCount;
            checkedTotal += SizeFromText(lvServer->subItem(i, 1).toStdString());
        }
        lblcnt->setText(QString::number(checkedCount) + " files");
        lblsize->setText(QString::fromStdString(MegText(checkedTotal)));
        // Both figures are read back from the labels, so the comparison uses megabytes as shown.
        // With 18 on the server, 3 checked and a capacity of 20, the sum of 21 turns the label to
        // the over-capacity colour; a sum of exactly 20 does not.
        const double server = MegValue(lblvsize->text().toStdString());
        const double checked = MegValue(lblsize->text().toStdString());
        setSizeColour(server + checked > moduleState().uploadCapacityMB ? kOverCapacityColour : kNormalSizeColour);
    } catch (const std::exception&) {
    }
    return checkedTotal;
}

void frmServerUp::viewServer() {
    ModuleState& state = moduleState();
    QPointer<frmServerUp> self(this);
    try {
        state.paneSwitched = true;
        QPointer<frmServer> remote(&Forms::get<frmServer>());
        remote->disableCopyRenameView();
        // Without a selected row the remote pane is shown with the list it already has.
        if (const int selected = lvServer->selectedIndex())
            remote->RefreshList(localFolder + lvServer->text(selected).toStdString());
        if (!state.connectionLost && remote && Forms::isLoaded<frmServer>()) remote->showModal();
        // Cleared after use, so a connection lost on this visit does not keep the remote pane from
        // being shown on the next one.
        state.connectionLost = false;
        if (!self) return;
        // Reached once the remote pane has closed. If the user closed that pane itself, this one
        // stays and the mark is used up; otherwise this pane unloads as well.
        if (!state.remoteClosedByUser)
            unload();
        else
            state.remoteClosedByUser = false;
    } catch (const std::exception&) {
    }
}

void frmServerUp::exitPane() {
    unloadStoppingRun();
}

bool frmServerUp::queryUnload(UnloadMode mode) {
    ModuleState& state = moduleState();
    ImgUpload->hide();
    Timer1->setEnabled(false);
    // An unload from code during a run is turned down once: the list is refreshed and paneBusy is
    // cleared, so the next request passes. A raised cancelFlag lets it pass at once.
    if (mode == UnloadMode::FromCode && state.paneBusy && !state.cancelFlag) {
        state.paneBusy = false;
        RefreshList(localFolder);
        return false;
    }
    return true;
}

}  // namespace filemanager
