#include "frmDir.h"
#include "RuntimeErrorBox.h"

#include "LocalFolderListing.h"
#include "ModuleState.h"
#include "ConnectionCheck.h"
#include "PathProcedures.h"
#include "frmView.h"
#include "OpenWithMenu.h"
#include "SettingsReaders.h"

#include "TrailingBackslash.h"

#include "DriveList.h"
#include "FileList.h"
#include "FolderList.h"
#include "MessageBox.h"
#include "Screen.h"
#include "Forms.h"
#include "Strings.h"
#include "Twips.h"
#include "cFTP.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <ctime>

namespace filemanager {

namespace {

using platform::ui::placeTwips;

constexpr int kMinWidth = 7155;
constexpr int kMinHeight = 4065;
const char* const kExtensions[] = {"*.pdf", "*.doc", "*.htm", "*.jpg", "*.gif", "*.ppt", "*.txt", "*.xls",
                                   "*.png", "*.cdr", "*.xml", "*.wav", "*.avi", "*.mid", "*.*"};

using controlcommon::withTrailingBackslash;

std::string text(const QString& value) { return value.toStdString(); }

std::string formatTime(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[64];
    return std::strftime(buffer, sizeof buffer, format, &local) ? buffer : "";
}

QLabel* picture(QWidget* parent, const char* name, const char* glyph, const char* tip, int left) {
    auto* label = new QLabel(QString::fromUtf8(glyph), parent);
    label->setObjectName(name);
    label->setToolTip(tip);
    label->setAlignment(Qt::AlignCenter);
    placeTwips(label, left, 3000, 300, 300);
    return label;
}

// An entry of List1, which sorts its entries without regard to case (the same text in
// another case follows in code order, so the order is always the same).
class NoCaseItem : public QListWidgetItem {
public:
    explicit NoCaseItem(const QString& text) : QListWidgetItem(text) {}
    bool operator<(const QListWidgetItem& other) const override {
        const int noCase = platform::compareNoCase(text().toStdString(), other.text().toStdString());
        return noCase != 0 ? noCase < 0 : text() < other.text();
    }
};

std::string programDriveRoot() {
    const std::string& drive = moduleState().programDrive;
    return (drive.empty() ? std::string("C") : drive) + ":\\";
}

}  // namespace

std::string LocalSizeText(double size) {
    auto grouped = [](double value) { return platform::formatGrouped(std::llround(value)); };
    if (size > 999999) return grouped(size / 1000000) + " MB";
    if (size > 999) return grouped(size / 1000) + " KB";
    return grouped(size) + " Bytes";
}

frmDir::frmDir() : Form("frmDir") {
    setCaption("Choose a File or Directory");
    setClientSizeTwips(7035, 3660);
    lblFile = new QLabel(this);
    lblFile->setObjectName("lblFile");
    lblFile->setAutoFillBackground(true);
    lblFile->setStyleSheet("background-color: grey; color: white;");
    placeTwips(lblFile, 120, 60, 6585, 285);
    Dir1 = new platform::ui::FolderList("Dir1", this);
    Dir1->setToolTip("Double-Click to select folder");
    placeTwips(Dir1, 120, 420, 3315, 1800);
    Drive1 = new platform::ui::DriveList("Drive1", this);
    placeTwips(Drive1, 120, 2280, 3315, 315);
    List2 = new QListWidget(this);
    List2->setObjectName("List2");
    List2->setFont(QFont("Tahoma", 8));
    placeTwips(List2, 3535, 420, 3217, 1800);
    File1 = new platform::ui::FileList("File1", this);
    File1->setToolTip("Double-Click to select file");
    File1->hide();
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setSortingEnabled(true);
    List1->hide();
    cbExt = new QComboBox(this);
    cbExt->setObjectName("cbExt");
    cbExt->setEditable(true);
    cbExt->setToolTip("Extension Type");
    for (const char* extension : kExtensions) cbExt->addItem(extension);
    placeTwips(cbExt, 3545, 2280, 3207, 315);
    lbldetail = new QLabel(this);
    lbldetail->setObjectName("lbldetail");
    lbldetail->setAutoFillBackground(true);
    lbldetail->setStyleSheet("background-color: #d3d3d3;");
    placeTwips(lbldetail, 120, 3000, 4500, 360);
    Label1 = new QLabel("Date Last Modified:", this);
    Label2 = new QLabel("Size:", this);
    for (QLabel* caption : {Label1, Label2}) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    placeTwips(Label1, 240, 2760, 1800, 225);
    placeTwips(Label2, 2400, 2760, 900, 225);
    lblDate = new QLabel(this);
    lblDate->setObjectName("lblDate");
    placeTwips(lblDate, 240, 3040, 2100, 225);
    lblSize = new QLabel(this);
    lblSize->setObjectName("lblSize");
    placeTwips(lblSize, 2400, 3040, 1000, 225);
    imglock = new QLabel(QString::fromUtf8("\U0001F512"), this);
    imglock->setObjectName("imglock");
    imglock->hide();
    imgView = picture(this, "imgView", "\u25B6", "Open selected file", 3480);
    imgDel = picture(this, "imgDel", "\u2716", "Delete selected file", 3780);
    imgRen = picture(this, "imgRen", "\u270E", "Rename selected file", 4080);
    imgUp = picture(this, "imgUp", "\u2191", "Upload selected file", 4380);
    imgcorner = new QLabel(this);
    imgcorner->setObjectName("imgcorner");
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("&Exit", this);
    cmdCancel->setObjectName("cmdCancel");
    placeTwips(cmdOK, 4785, 3060, 1000, 375);
    placeTwips(cmdCancel, 5835, 3060, 1000, 375);
    setCancelButton(cmdCancel);
    mnuEdit = new QMenu("EditMenu", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuExplorer = mnuEdit->addAction("View in Internet Explorer Browser");
    mnunote = mnuEdit->addAction("Edit in Notepad");
    mnuwpad = mnuEdit->addAction("Edit in Wordpad");
    mnuWord = mnuEdit->addAction("Edit in Word");
    mnuExplorer->setObjectName("mnuExplorer");
    mnunote->setObjectName("mnunote");
    mnuwpad->setObjectName("mnuwpad");
    mnuWord->setObjectName("mnuWord");
    ConnectOpenWithMenu(*mnuEdit, [this] {
        QListWidgetItem* item = List2->currentItem();
        return OpenWithFile{lblFile->text().toStdString(), item ? item->text().toStdString() : std::string()};
    });
    for (QLabel* image : {imgView, imgDel, imgRen, imgUp}) image->installEventFilter(this);
    cbExt->installEventFilter(this);

    Dir1->onChange([this] { Dir1_Change(); });
    Drive1->onChange([this] { Drive1_Change(); });
    connect(cbExt, QOverload<int>::of(&QComboBox::activated), this, platform::ui::guard([this](int) { applyFilter(); }));
    connect(cbExt->lineEdit(), &QLineEdit::returnPressed, this, platform::ui::guard([this] {
        try {
            applyFilter();
        } catch (const std::exception&) {
            // A pattern that cannot be applied gives way to every file.
            cbExt->setEditText("*.*");
            File1->setPattern("*.*");
        }
    }));
    connect(List2, &QListWidget::currentRowChanged, this, platform::ui::guard([this](int) { List2_Click(); }));
    connect(List2, &QListWidget::itemDoubleClicked, this, platform::ui::guard([this] { cmdOK_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::ui::guard([this] { cmdCancel_Click(); }));
    // Creation: the filter shows every file.
    cbExt->setEditText("*.*");
}

std::string frmDir::folderText() const { return withTrailingBackslash(text(File1->path())); }

void frmDir::setFolder(const std::string& folder) { Dir1->setPath(QString::fromStdString(folder)); }

void frmDir::formLoad() {
    ModuleState& state = moduleState();
    try {
        if (state.ftpSession) imglock->setVisible(state.ftpSession->secure());
        cbExt->setEditText("*.*");
        ComputeProgramLocations();
        state.cancelFlag = false;
        if (!state.lastLocalDir.empty()) {
            if (state.lastLocalDir.size() < 3) state.lastLocalDir = programDriveRoot();
            const std::size_t slash = state.lastLocalDir.rfind('\\');
            const std::string start =
                slash == std::string::npos ? state.lastLocalDir : state.lastLocalDir.substr(0, slash + 1);
            Drive1->setDrive(QString::fromStdString(state.lastLocalDir));
            Dir1->setPath(QString::fromStdString(start));
            File1->setPath(QString::fromStdString(start));
        }
        lblFile->setText(QString::fromStdString(folderText()));
        if (cbExt->currentText() == "*.*" && List2->count() == 0) loadFileList();
    } catch (const std::exception&) {
        fallbackToProgramDrive();
    }
}

void frmDir::fallbackToProgramDrive() {
    const std::string root = programDriveRoot();
    try {
        Drive1->setDrive(QString::fromStdString(root.substr(0, 2)));
        Dir1->setPath(QString::fromStdString(root));
        File1->setPath(QString::fromStdString(root));
    } catch (const std::exception&) {
    }
    lblFile->setText(QString::fromStdString(folderText()));
}

void frmDir::loadFileList() {
    List1->clear();
    List2->clear();
    const std::string folder = folderText();
    for (int i = 0; i < File1->listCount(); ++i) {
        const std::string name = text(File1->list(i));
        try {
            const LocalFileEntry file = LocalFile(folder + name);
            List1->addItem(new NoCaseItem(QString::fromStdString(formatTime(file.modified, "%Y-%m-%d") + " " + name)));
        } catch (const std::exception&) {
            // Gone since the folder was read, or a name that does not map back to the
            // file (a "\" in it): the rest is listed.
        }
    }
    List1->sortItems(Qt::AscendingOrder);
    // Newest day first; within a day the names descend.
    QSignalBlocker quiet(List2);
    for (int i = List1->count() - 1; i >= 0; --i) List2->addItem(List1->item(i)->text().mid(10));
}

void frmDir::applyFilter() {
    File1->setPattern(cbExt->currentText());
    loadFileList();
}

void frmDir::Dir1_Change() {
    ModuleState& state = moduleState();
    File1->setPattern(cbExt->currentText());
    File1->setPath(Dir1->path());
    lblFile->setText(QString::fromStdString(withTrailingBackslash(text(Dir1->path()))));
    state.selectedFileSize = 0;
    WriteIniValue(state.currentSubject, "lldir", text(Dir1->path()));
    loadFileList();
    lblDate->clear();
    lblSize->clear();
}

void frmDir::Drive1_Change() {
    lblFile->setText(QString::fromStdString(withTrailingBackslash(text(Dir1->path()))));
    const QString kept = Dir1->path();
    try {
        Dir1->setPath(Drive1->drive());
    } catch (const std::exception&) {
        // A drive that cannot be read: stay where the lists were.
        try {
            Drive1->blockSignals(true);
            Drive1->setDrive(kept);
            Drive1->blockSignals(false);
        } catch (const std::exception&) {
            Drive1->blockSignals(false);
        }
    }
}

void frmDir::List2_Click() {
    QListWidgetItem* item = List2->currentItem();
    const std::string entry = item ? platform::trim(text(item->text())) : "";
    if (entry.empty()) return;
    lblFile->setText(QString::fromStdString(folderText()));
    try {
        const LocalFileEntry file = LocalFile(folderText() + entry);
        lblDate->setText(QString::fromStdString(formatTime(file.modified, "%Y-%b-%d %I:%M:%S %p")));
        moduleState().selectedFileSize = file.size;
        lblSize->setText(QString::fromStdString(LocalSizeText(file.size)));
    } catch (const std::exception&) {
        // The file went away since the listing.
        lblDate->clear();
        lblSize->clear();
    }
}

void frmDir::cmdOK_Click() {
    QListWidgetItem* item = List2->currentItem();
    const std::string entry = item ? platform::trim(text(item->text())) : "";
    const std::string chosen = folderText() + entry;
    lblFile->setText(QString::fromStdString(chosen));
    moduleState().lastLocalDir = chosen;
    hide();
}

void frmDir::cmdCancel_Click() {
    ModuleState& state = moduleState();
    if (state.paneBusy) {
        state.paneBusy = false;
        state.cancelFlag = true;
        if (state.ftpSession && !state.ftpSession->secure()) state.ftpSession->CloseConnection();
        platform::ui::setMousePointer(platform::ui::vbDefault);
        unsetCursor();
        platform::MsgBox("File Upload was cancelled by the user.", platform::vbExclamation, "Cancel File Upload");
    }
    lblFile->clear();
    hide();
}

void frmDir::EnableControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{Dir1, List2, File1, cbExt, Drive1, imgDel, imgRen,
                                                             imgView, imgUp, cmdCancel, cmdOK})
        control->setEnabled(enabled);
}

bool frmDir::queryUnload(UnloadMode mode) {
    if (mode == UnloadMode::FromControlMenu) {
        lblFile->clear();
        moduleState().loginWasReset = true;
    }
    return true;
}

bool frmDir::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        auto* image = qobject_cast<QLabel*>(watched);
        if (image && !image->isEnabled()) return true;
        if (watched == imgView) {
            if (button == Qt::LeftButton || button == Qt::RightButton) platform::ui::guarded([this] { imgView_Click(); });
            return true;
        }
        if (button == Qt::LeftButton) {
            if (watched == imgRen) {
                platform::ui::guarded([this] { imgRen_Click(); });
                return true;
            }
            if (watched == imgDel) {
                platform::ui::guarded([this] { imgDel_Click(); });
                return true;
            }
            if (watched == imgUp) {
                platform::ui::guarded([this] { imgUp_Click(); });
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

std::string frmDir::selectedEntry() const {
    QListWidgetItem* item = List2->currentItem();
    return item ? platform::trimLeft(text(item->text())) : std::string();
}

void frmDir::imgRen_Click() {
    if (selectedEntry().empty()) {
        platform::MsgBox("Cannot rename file.\r\nNo File was selected.", platform::vbCritical,
                         "Error in Local File Rename");
        return;
    }
    ModuleState& state = moduleState();
    if (!state.ftpSession || state.ftpSession->GetFTPDirectory().empty()) {
        CheckConnection();
        GotoArchiveDir();
    }
    renamefile();
}

void frmDir::imgView_Click() { mnuEdit->popup(QCursor::pos()); }

bool frmDir::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) platform::ui::guarded([this] { activateBrowser(); });
    return Form::event(event);
}

void frmDir::activateBrowser() {
    if (QLineEdit* edit = cbExt->lineEdit()) edit->setSelection(0, 0);
    if (List2->isEnabled()) {
        List2->setFocus();
        List2->update();
    }
}

void frmDir::mouseDoubleClickEvent(QMouseEvent* event) {
    platform::ui::guarded([this] { viewSelectedFile(); });
    Form::mouseDoubleClickEvent(event);
}

void frmDir::viewSelectedFile() {
    ModuleState& state = moduleState();
    state.viewFile = folderText() + selectedEntry();
    frmView& viewer = platform::ui::Forms::get<frmView>();
    viewer.moveTwips(platform::ui::pixelsToTwips(x()) - 320, platform::ui::pixelsToTwips(y()) + 320);
    viewer.setWidthTwips(widthTwips());
    viewer.setHeightTwips(heightTwips());
    viewer.showModal();
}

void frmDir::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    int height = heightTwips();
    int width = widthTwips();
    if (height < kMinHeight) {
        setHeightTwips(kMinHeight);
        return;
    }
    if (width < kMinWidth) {
        setWidthTwips(kMinWidth);
        return;
    }
    platform::ui::placeTwips(imgcorner, width - 320, height - 560, 240, 240);
    const int buttonTop = height - platform::ui::heightTwips(cmdOK) - 500;
    platform::ui::placeTwips(cmdCancel, width - 1250, buttonTop, platform::ui::widthTwips(cmdCancel), platform::ui::heightTwips(cmdCancel));
    platform::ui::placeTwips(cmdOK, width - 1250 - platform::ui::widthTwips(cmdOK) - 50, buttonTop, platform::ui::widthTwips(cmdOK), platform::ui::heightTwips(cmdOK));
    const int dirWidth = width / 2 - 200;
    const int k = static_cast<int>(std::lround(height - platform::ui::heightTwips(Drive1) - 900.0));
    platform::ui::placeTwips(Dir1, platform::ui::leftTwips(Dir1), platform::ui::topTwips(Dir1), dirWidth, k - 860);
    const int listWidth = width / 2 - 300;
    platform::ui::placeTwips(List2, platform::ui::leftTwips(Dir1) + dirWidth + 100, platform::ui::topTwips(List2), listWidth, k - 860);
    platform::ui::placeTwips(cbExt, platform::ui::leftTwips(Dir1) + dirWidth + 110, k - 200, listWidth - 10, platform::ui::heightTwips(cbExt));
    platform::ui::placeTwips(Drive1, platform::ui::leftTwips(Drive1), k - 200, dirWidth, platform::ui::heightTwips(Drive1));
    platform::ui::placeTwips(lblFile, platform::ui::leftTwips(lblFile), platform::ui::topTwips(lblFile), width - 450, platform::ui::heightTwips(lblFile));
    lblFile->setText(QString::fromStdString(folderText()));
    const int detailTop = buttonTop + 100;
    platform::ui::placeTwips(lbldetail, platform::ui::leftTwips(lbldetail), detailTop, platform::ui::widthTwips(lbldetail), platform::ui::heightTwips(lbldetail));
    platform::ui::placeTwips(imglock, platform::ui::leftTwips(lbldetail), detailTop - platform::ui::heightTwips(imglock) - 10, 240, 240);
    imglock->setVisible(moduleState().ftpSession && moduleState().ftpSession->secure());
    platform::ui::placeTwips(Label1, platform::ui::leftTwips(Label1), detailTop - platform::ui::heightTwips(Label1) - 10, platform::ui::widthTwips(Label1), platform::ui::heightTwips(Label1));
    platform::ui::placeTwips(Label2, platform::ui::leftTwips(Label2), platform::ui::topTwips(Label1), platform::ui::widthTwips(Label2), platform::ui::heightTwips(Label2));
    platform::ui::placeTwips(lblDate, platform::ui::leftTwips(lblDate), detailTop + 40, platform::ui::widthTwips(lblDate), platform::ui::heightTwips(lblDate));
    platform::ui::placeTwips(lblSize, platform::ui::leftTwips(lblSize), detailTop + 40, platform::ui::widthTwips(lblSize), platform::ui::heightTwips(lblSize));
    for (QLabel* image : {imgView, imgDel, imgRen, imgUp})
        platform::ui::placeTwips(image, platform::ui::leftTwips(image), detailTop, platform::ui::widthTwips(image), platform::ui::heightTwips(image));
}

}  // namespace filemanager

namespace filemanager {

void showArchiveUpdate(frmDir& browser, bool updating) {
    QLabel* label = browser.lblDate;
    if (updating) {
        label->setProperty("keptCaption", label->text());
        platform::ui::setForeColor(label, 0x0000FF);
        label->setText("UPDATING ARCHIVE...");
        label->repaint();
        return;
    }
    platform::ui::setForeColor(label, 0x000000);
    label->setText(label->property("keptCaption").toString());
}

}  // namespace filemanager
