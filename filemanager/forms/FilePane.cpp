/*
 * Builds the window shared by the remote and local panes and turns clicks, Alt keys and list
 * events into the actions that each pane implements. Toolbar clicks and Alt keys end in the same
 * functions, and rows and buttons are counted from 1 throughout. Batch runs lock the buttons, move
 * a marker by timer and swap row icons, and the helpers at the end undo this. Two button
 * properties double as state: the caption of button 4 decides what checkAll does, and the enabled
 * state of button 6 tells applyListingButtons whether copy and rename may come on.
 */
#include "FilePane.h"
#include "RuntimeErrorBox.h"
#include "PanePictures.h"

#include "FileTypes.h"
#include "ModuleState.h"

#include "LockLabel.h"

#include "FormTimer.h"
#include "Forms.h"
#include "ImageList.h"
#include "ListView.h"
#include "Toolbar.h"
#include "Twips.h"
#include "cFTP.h"
#include "frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

namespace filemanager {

using platform::ui::placeTwips;

const char* const FilePane::kIdleStatus =
    "                              *** CHECK FILES FOR COPY AND DELETE OPERATIONS ***";
const char* const FilePane::kArchiveWait = "PLEASE WAIT FOR ARCHIVE UPDATE...";

namespace {

// Colours as the form designer writes them (&H00BBGGRR&).
constexpr unsigned kLightGrey = 0xE0E0E0;
constexpr unsigned kGrey = 0xC0C0C0;
constexpr unsigned kLightYellow = 0xC0FFFF;  // red-green-blue FFFFC0
constexpr unsigned kLightGreen = 0xC0FFC0;
constexpr unsigned kBlue = 0xFF0000;  // red-green-blue 0000FF

QFont boldLabelFont() {
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* control = new QLabel(text, parent);
    control->setObjectName(name);
    if (bold) control->setFont(boldLabelFont());
    return control;
}

struct ButtonText {
    const char* caption;
    const char* key;
    const char* toolTip;
};

// The row order is the button index: row 0 becomes button 1 (kCopy) and row 6 button 7 (kAbout).
// Reordering rows here or in kLocalButtons without changing the Button enum would make a caption
// run another action. Clicks are dispatched by index, so the empty keys do no harm.
const ButtonText kRemoteButtons[] = {
    {"Copy &Down", "", "Copy Down (Alt + D)"},      {"&Rename", "", "Rename File (Alt + R)"},
    {"De&lete", "", "Delete (Alt + L)"},            {"Check &All", "", "Check All (Alt + A)"},
    {"E&xit", "", "Exit (Alt + X)"},                {"  &View Local  ", "", "View Local Files (Alt + V)"},
    {"A&bout", "", "About (Alt + B)"},
};
const ButtonText kLocalButtons[] = {
    {"Copy &Up", "copyup", "Copy Up (Alt + U)"},      {"&Rename", "rename", "Rename File (Alt +R)"},
    {"&Delete", "delete", "Delete (Alt + D)"},        {"Check &All", "check", "Check All (Alt + A)"},
    {"E&xit", "cancel", "Exit (Alt + X)"},            {"   &View Srvr  ", "view", "View Server Files (Alt + V)"},
    {"A&bout", "about", "About (Alt + B)"},
};

}  // namespace

FilePane::FilePane(const QString& name, Side side) : Form(name), side_(side) {
    setCaption(side == Side::Remote ? "Remote Drive" : "Local Drive");
    setClientSizeTwips(8415, 5220);
    buildControls();
    buildToolbar();
    // Runs after both build steps because it reaches only the children that exist now; a widget
    // added later needs its own filter for the Alt keys to work while it has the focus. The list's
    // viewport already has this filter, and installing it again does not make it run twice.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    installEventFilter(this);
}

void FilePane::buildControls() {
    const bool remote = side_ == Side::Remote;
    Label3 = label(this, "Label3", "LOCAL:", true);
    platform::ui::setForeColor(Label3, kBlue);
    remote ? placeTwips(Label3, 345, 30, 720, 240) : placeTwips(Label3, 60, 30, 990, 240);
    lblLocal = label(this, "lblLocal", "Local:", false);
    platform::ui::setBackColor(lblLocal, kLightGrey);
    placeTwips(lblLocal, 1125, 0, remote ? 7155 : 7160, 270);
    Label4 = label(this, "Label4", "SERVER:", true);
    platform::ui::setForeColor(Label4, kBlue);
    placeTwips(Label4, remote ? 225 : 210, 315, 840, 240);
    lblRemote = label(this, "lblRemote", "Server:", false);
    platform::ui::setBackColor(lblRemote, kGrey);
    placeTwips(lblRemote, 1125, 315, remote ? 7155 : 7160, 270);

    Frame1 = new QGroupBox("Transfer Mode", this);
    Frame1->setObjectName("Frame1");
    remote ? placeTwips(Frame1, 6390, -15, 1290, 615) : placeTwips(Frame1, 6225, 0, 1290, 615);
    // Frame1 as the common parent makes the three options exclude each other, so
    // selectRunTransferType can test them one by one. None is checked here.
    auto option = [this](const char* name, const char* caption, const char* tip, int left) {
        auto* button = new QRadioButton(caption, Frame1);
        button->setObjectName(name);
        button->setToolTip(tip);
        // Small enough for the designed 345-twip option to show its letter.
        QFont font = button->font();
        font.setPixelSize(10);
        button->setFont(font);
        button->setStyleSheet("QRadioButton { spacing: 1px; } QRadioButton::indicator { width: 9px; height: 9px; }");
        placeTwips(button, left, 180, 345, 360);
        return button;
    };
    OptAuto = option("OptAuto", "U", "Auto", 75);
    OptBinary = option("OptBinary", "B", "Binary", remote ? 450 : 457);
    OptAscii = option("OptAscii", "A", "Ascii", 840);

    ImageList1 = new platform::ui::ImageList("ImageList1", QSize(16, 16), this);
    const QStringList keys = fileTypeKeys(!remote);
    // Images are numbered from 1 while keys start at 0, so keys[0] gets picture 1. Rows refer to
    // these images by number, so the order of the keys matters.
    for (int i = 0; i < keys.size(); ++i) ImageList1->add(fileTypePicture(i + 1, keys[i]), keys[i]);
    ImageList2 = new platform::ui::ImageList("ImageList2", QSize(16, 16), this);
    for (int i = 1; i <= 7; ++i) ImageList2->add(toolbarPicture(i));

    lvServer = new platform::ui::ListView("lvServer", this);
    remote ? placeTwips(lvServer, 105, 600, 8175, 3405) : placeTwips(lvServer, 120, 600, 8175, 3405);
    lvServer->setCheckboxes(true);
    lvServer->setSmallIcons(ImageList1);
    // Several rows can be selected at once, which itemCheck uses to tick a whole group with one
    // click.
    lvServer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvServer->addColumn("Filename", 2880);
    lvServer->addColumn("Size (bytes)", 1440, Qt::AlignRight);
    lvServer->addColumn("Date Modified", 2100);
    lvServer->addColumn("Type", 1024);
    lvServer->onItemCheck([this](int index) { itemCheck(index); });
    lvServer->onColumnClick([this](int column) { columnClick(column); });
    lvServer->onItemClick([this](int) {
        // The clicked index is ignored in favour of the selection; 0 means that no row is
        // selected, and the name and index kept from an earlier click then stay. The index stored
        // in the module state counts from 1.
        const int selected = lvServer->selectedIndex();
        if (selected == 0) return;
        moduleState().selectedName = lvServer->text(selected).toStdString();
        moduleState().selectedIndex = selected;
    });
    connect(lvServer, &QTreeWidget::itemDoubleClicked, this, platform::ui::guard([this] { popupMenu(); }));
    // Mouse events of a scrolling view arrive at its viewport, so the right-click test in
    // eventFilter would not see them on lvServer itself.
    lvServer->viewport()->installEventFilter(this);

    lblvsize = label(this, "lblvsize", "", true);
    platform::ui::setBackColor(lblvsize, kGrey);
    lblvsize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remote ? placeTwips(lblvsize, 105, 4020, 2675, 270) : placeTwips(lblvsize, 127, 4020, 2618, 270);
    Label2 = label(this, "Label2", "SERVER:", true);
    platform::ui::setForeColor(Label2, kBlue);
    placeTwips(Label2, 150, 4065, 855, 195);
    Image1 = controlcommon::lockLabel(this, "Image1", panelockPicture(), 960, 4040);
    Label1 = label(this, "Label1", "selected files:", true);
    platform::ui::setBackColor(Label1, kLightGrey);
    placeTwips(Label1, remote ? 2805 : 2772, 4020, 1605, 270);
    lblcnt = label(this, "lblcnt", "", true);
    platform::ui::setBackColor(lblcnt, kLightYellow);
    placeTwips(lblcnt, remote ? 4445 : 4412, 4020, 1485, 270);
    lblsize = label(this, "lblsize", "10 meg", true);
    platform::ui::setBackColor(lblsize, kLightGreen);
    placeTwips(lblsize, remote ? 5955 : 5925, 4020, 2325, 270);
    lbout = label(this, "lbout", kIdleStatus, false);
    remote ? placeTwips(lbout, 105, 4305, 8175, 285) : placeTwips(lbout, 120, 4305, 8130, 285);
    ImgUpload = new QLabel(this);
    ImgUpload->setObjectName("ImgUpload");
    placeTwips(ImgUpload, remote ? 3405 : 5670, 4155, 480, 480);
    ImgUpload->hide();

    Timer1 = new platform::ui::FormTimer("Timer1", this);
    Timer1->setInterval(100);
    Timer1->setEnabled(false);
    Timer1->onTimer([this] { markerTick(); });

    mnuEdit = new QMenu("Edit Menu", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuExplorer = mnuEdit->addAction("View in Internet Explorer Browser");
    mnuExplorer->setObjectName("mnuExplorer");
}

void FilePane::buildToolbar() {
    Toolbar1 = new platform::ui::Toolbar("Toolbar1", this);
    Toolbar1->setImageList(ImageList2);
    placeTwips(Toolbar1, 0, 4590, 8500, 600);
    // Both tables must have seven rows, since the loop below reads that many without checking.
    const ButtonText* texts = side_ == Side::Remote ? kRemoteButtons : kLocalButtons;
    for (int i = 0; i < 7; ++i) {
        Toolbar1->addButton(texts[i].caption, texts[i].key, texts[i].toolTip, i + 1);
        // The window's own key handler runs the Alt keys (some work while their button is off).
        Toolbar1->button(i + 1)->setShortcut(QKeySequence());
    }
    Toolbar1->onButtonClick([this](int index, const QString&) { buttonClick(index); });
}

void FilePane::buttonClick(int index) {
    switch (index) {
    case kCopy: copyFiles(); break;
    case kRename: renamefile(); break;
    case kDelete: deleteChecked(); break;
    case kCheckAll: checkAll(); break;
    case kExit: exitPane(); break;
    case kView: viewOther(); break;
    case kAbout: aboutBox(); break;
    default: break;
    }
}

// Accepts Alt alone: Ctrl+Alt+D is left to others, while a keypad key with Alt counts. D means
// copy in the remote pane but delete in the local one, where copy is U and the remote delete is L.
// Copy, rename and view need their button enabled; exit, delete, check all and about run
// regardless, so their functions must cope with being called while the button is off.
bool FilePane::altKey(int key, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    const bool remote = side_ == Side::Remote;
    if (key == (remote ? Qt::Key_D : Qt::Key_U) && buttonEnabled(kCopy)) {
        copyFiles();
    } else if (key == Qt::Key_X) {
        exitPane();
    } else if (key == Qt::Key_R && buttonEnabled(kRename)) {
        renamefile();
    } else if (key == (remote ? Qt::Key_L : Qt::Key_D)) {
        deleteChecked();
    } else if (key == Qt::Key_A) {
        checkAll();
    } else if (key == Qt::Key_V && buttonEnabled(kView)) {
        viewOther();
    } else if (key == Qt::Key_B) {
        aboutBox();
    } else {
        return false;
    }
    return true;
}

bool FilePane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the key here. Passed on, it could travel up to a parent that has
        // this same filter and start the action again.
        if (altKey(key->key(), key->modifiers())) return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lvServer->viewport()) {
        // The release is not swallowed, so the list still handles the click after the menu is
        // requested.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) popupMenu();
    }
    return Form::eventFilter(watched, event);
}

void FilePane::checkAll() {
    // The caption is the only record of which way the button goes next. It is read before it is
    // changed: "Check &All" lacks "UnCheck", so the rows get ticked and the caption flips for the
    // next click.
    const bool check = !Toolbar1->caption(kCheckAll).contains("UnCheck");
    for (int i = 1; i <= lvServer->itemCount(); ++i) lvServer->setChecked(i, check);
    if (check)
        setButtonText(kCheckAll, "UnCheck &All", "UnCheck &All (Alt + A)");
    else
        setButtonText(kCheckAll, "Check &All", "Check &All (Alt + A)");
    computeSize();
}

// A tick on a selected row is copied to the whole selection: with rows 2, 3 and 5 selected,
// ticking row 3 ticks all three. A row outside the selection changes alone. The totals are
// recomputed either way.
void FilePane::itemCheck(int index) {
    QTreeWidgetItem* clicked = lvServer->topLevelItem(index - 1);
    if (clicked && clicked->isSelected()) {
        const bool state = lvServer->checked(index);
        for (int i = 1; i <= lvServer->itemCount(); ++i)
            if (lvServer->topLevelItem(i - 1)->isSelected()) lvServer->setChecked(i, state);
    }
    computeSize();
}

// Columns arrive counted from 1 and the sort key counts from 0. The order flips on every click,
// whichever column it hits: from order 0, a click on column 1 sorts by key 0 in order 1, and a
// following click on column 3 sorts by key 2 in order 0.
void FilePane::columnClick(int column) {
    lvServer->setSortKey(column - 1);
    lvServer->setSorted(true);
    lvServer->setSortOrder(lvServer->sortOrder() == 0 ? 1 : 0);
}

void FilePane::popupMenu() { mnuEdit->popup(QCursor::pos()); }

void FilePane::markerTick() {
    int left = platform::ui::leftTwips(ImgUpload) + kMarkerStep;
    // The end position itself is still shown: 6900 moves to 7000, and only the next step, 7100,
    // wraps to 6000. One round therefore has eleven positions.
    if (left > kMarkerEnd) left = kMarkerStart;
    platform::ui::setLeftTwips(ImgUpload, left);
}

void FilePane::aboutBox() {
    platform::ui::Forms::get<ftpclient::frmAbout>().showModal();
    // Unloading after the modal box closes means the next call starts with a newly built form.
    platform::ui::Forms::unload<ftpclient::frmAbout>();
}

void FilePane::setButtonText(int index, const QString& caption, const QString& toolTip) {
    Toolbar1->button(index)->setText(caption);
    Toolbar1->button(index)->setToolTip(toolTip);
}

bool FilePane::buttonEnabled(int index) const { return Toolbar1->buttonEnabled(index); }
void FilePane::setButtonEnabled(int index, bool enabled) { Toolbar1->setButtonEnabled(index, enabled); }

void FilePane::showSecureMark() {
    const ModuleState& state = moduleState();
    // Without a session the mark keeps whatever state it had.
    if (state.ftpSession) Image1->setVisible(state.ftpSession->secure());
}

void FilePane::closeSessionAfterTransfer() {
    // The zero delay puts the close on a later pass of the event loop, after the present handler
    // has returned. The lambda captures nothing and is tied to qApp, so it still runs when the
    // pane has been destroyed by then, and it looks at the session that is current at that time. A
    // secure session is left open.
    QTimer::singleShot(0, qApp, [] {
        const ModuleState& state = moduleState();
        if (state.ftpSession && !state.ftpSession->secure()) state.ftpSession->CloseConnection();
    });
}

void FilePane::lockButtonsForRun() {
    for (int i : {kCopy, kRename, kDelete, kCheckAll, kView, kAbout}) setButtonEnabled(i, false);
    // Exit is switched on explicitly because it is the one way left to stop the run, even if it
    // was off before.
    setButtonEnabled(kExit, true);
}

void FilePane::enableAllButtons() {
    for (int i = kCopy; i <= kAbout; ++i) setButtonEnabled(i, true);
}

void FilePane::startMarker() {
    Timer1->setEnabled(true);
    platform::ui::setLeftTwips(ImgUpload, kMarkerStart);
    ImgUpload->show();
}

void FilePane::stopMarker() {
    Timer1->setEnabled(false);
    ImgUpload->hide();
}

// A disabled view button is the sign of a batch run, since lockButtonsForRun turns it off. A
// listing refreshed during a run therefore brings back delete and check all for its rows, but not
// copy and rename. An empty list turns off all four; exit, view and about are not touched.
void FilePane::applyListingButtons() {
    if (lvServer->itemCount() == 0) {
        for (int i : {kCopy, kRename, kDelete, kCheckAll}) setButtonEnabled(i, false);
        return;
    }
    setButtonEnabled(kDelete, true);
    setButtonEnabled(kCheckAll, true);
    if (buttonEnabled(kView)) {
        setButtonEnabled(kCopy, true);
        setButtonEnabled(kRename, true);
    }
}

// False also covers a missing session, in which case no type has been set. A caller that gets
// false must not assume that the session is ready for per-file selection.
bool FilePane::selectRunTransferType() {
    ModuleState& state = moduleState();
    if (!state.ftpSession) return false;
    if (OptBinary->isChecked()) {
        state.ftpSession->SetTransferBinary();
        return true;
    }
    if (OptAscii->isChecked()) {
        state.ftpSession->SetTransferASCII();
        return true;
    }
    return false;
}

// Works out each icon again from the file name's extension, so no copy of the icons has to be kept
// while a run marks its rows. The caption reset also makes the next checkAll tick the rows rather
// than clear them.
void FilePane::restoreTypeIcons() {
    for (int i = 1; i <= lvServer->itemCount(); ++i)
        lvServer->setSmallIcon(i, FileIconIndex(FileExt(lvServer->text(i).toStdString())));
    Toolbar1->button(kCheckAll)->setText("Check &All");
}

void FilePane::scrollToRow(int index) {
    // An index outside the list gives a null item and the call does nothing.
    if (QTreeWidgetItem* item = lvServer->topLevelItem(index - 1)) lvServer->scrollToItem(item);
}

void FilePane::selectRow(int index) { lvServer->setSelectedIndex(index); }

void FilePane::clearSelection() { lvServer->clearSelection(); }

// Calls come in pairs, true and then false. A second true would save the waiting text as the
// status to restore, and a false without an earlier true would leave the line empty.
void FilePane::showArchiveWait(bool waiting) {
    QFont font = lbout->font();
    if (waiting) {
        keptStatus_ = lbout->text();
        lbout->setText(kArchiveWait);
        // Blue-green-red order, so 0x0000FF is red here.
        platform::ui::setForeColor(lbout, 0x0000FF);
        font.setBold(true);
        lbout->setFont(font);
        // Painted at once, because work that follows without returning to the event loop would
        // otherwise keep the message from showing.
        lbout->repaint();
        return;
    }
    lbout->setText(keptStatus_);
    platform::ui::setForeColor(lbout, 0x000000);
    font.setBold(false);
    lbout->setFont(font);
}

}  // namespace filemanager
