/*
 * Runs a wizard that copies, moves, deletes or uploads one level of a remote site over FTP.
 * cmdOK_Click drives it by wizardState().wizardStage: navigate settles the connection, subject and
 * archive, loadLV and showStep present the server folders, and the next OK goes to runOperation,
 * which handles the ticked items or uploads the local folder. The session, the choices and the
 * cancel flag live in moduleState(), and the outcome of a run in remoteTreeRun(). Messages are
 * pumped during a run, so clicks can arrive in the middle of it; clickDepth_ and closeAfterRun_
 * hold back the closing of the form until the running click has returned.
 */
#include "frmFunctions.h"
#include "RuntimeErrorBox.h"

#include "FieldValidation.h"
#include "Pictures.h"
#include "frmCreate.h"
#include "frmDir.h"
#include "frmMsg.h"
#include "frmRem.h"

#include "ArchivePages.h"
#include "ListHelpers.h"
#include "ModuleState.h"
#include "RemoteTreeSupport.h"
#include "SettingsStore.h"
#include "SiteTree.h"

#include "LockLabel.h"

#include "Environment.h"
#include "FileSystemObject.h"
#include "FolderList.h"
#include "FormTimer.h"
#include "Forms.h"
#include "ImageList.h"
#include "ListView.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "ProgressBar.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "Strings.h"
#include "Twips.h"
#include "cDirItem.h"
#include "cDirList.h"
#include "cFTP.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>
#include <array>

namespace archivectl {

namespace {

using platform::ui::placeTwips;
namespace tw = platform::ui;

const char* const kWarning =
    "FTP connections may drop with excessive continuous use over time.  Please allow serveral minutes to allow "
    "for automatic reconnection.  It depends on the quality of your FTP connection and the current traffic.  In "
    "some cases, it may take 4 minutes or more to reconnect.";
// Ends in encoded line breaks because SlideShowMailLink appends the address directly, which puts
// it on a line of its own in the mail.
const char* const kMailBody =
    "mailto:?body=%0D%0AHi There.%0D%0AClick on the link below to see a slide show.%0D%0A%0D%0A";

constexpr int kStepOneHeight = 4290;
constexpr int kListWidth = 10125;
constexpr int kBarWidth = 8100;

// Designed places of the rows below the folder list (the Delete layout moves them up).
constexpr int kFileTop = 3330;
// Directly under the file line: 3330 plus that label's height of 255.
constexpr int kBarTop = 3585;

std::string text(const QLabel* label) { return label->text().toStdString(); }
std::string text(const QLineEdit* field) { return field->text().toStdString(); }
void setText(QLabel* label, const std::string& value) { label->setText(QString::fromStdString(value)); }

// "C:\Pics\May" gives "May", a path without a backslash comes back whole, and one that ends in a
// backslash gives "".
std::string afterLastBackslash(const std::string& path) {
    const auto p = path.rfind('\\');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Joins a folder and a name with one separator.
std::string joinPath(const std::string& folder, const std::string& name, char separator) {
    // "C:\" and "May" give "C:\May", not a doubled separator.
    if (!folder.empty() && folder.back() == separator) return folder + name;
    return folder + separator + name;
}

// The folder above a remote path; "" when the path has no "/" to cut at.
std::string parentFolder(const std::string& path) {
    const auto p = path.rfind('/');
    if (p == std::string::npos) return "";
    // A cut at position 0 keeps the slash: "/VL" has the parent "/", whereas an empty string would
    // tell the caller that there is no parent.
    return p == 0 ? "/" : path.substr(0, p);
}

// Hands out a shared copy, so the session stays alive while a caller works with it even if
// moduleState() drops its own pointer. A missing session raises error 91, which spares the callers
// a null check.
std::shared_ptr<ftpclient::cFTP> session() {
    std::shared_ptr<ftpclient::cFTP> ftp = moduleState().ftpSession;
    if (!ftp) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return ftp;
}

QPixmap folderPicture(QColor colour) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 6, 2);
    return picture;
}

// The wizard that is loaded; an old one being destroyed leaves a newer one in place.
frmFunctions* loadedWizard = nullptr;

// Lets the connection status dialog open the shared session.
void showConnectionDialog() { platform::ui::Forms::get<frmMsg>().showModal(); }

}  // namespace

// A function-local static, made at the first call and shared by successive wizards. Its values
// outlive a form, which is why formUnload puts the stage back to 0.
WizardState& wizardState() {
    static WizardState state;
    return state;
}

// Builds a sort key that orders month folders by date as plain text: "May_2004" splits at the
// underscore, May has index 4, and the result is "2004" + "0" + "5" = "200405". October has index
// 9 and gets no leading zero. A space separates only when there is no underscore. A name with
// neither gives "", and an unknown month gives just the part after the separator.
std::string keyForm(const std::string& name) {
    auto p = name.find('_');
    if (p == std::string::npos) p = name.find(' ');
    if (p == std::string::npos) return "";
    const std::string year = name.substr(p + 1);
    const std::string month = platform::lowerCase(name.substr(0, p));
    const auto& months = englishMonthNames();
    for (std::size_t i = 0; i < months.size(); ++i)
        if (platform::lowerCase(months[i]) == month) return year + (i < 9 ? "0" : "") + std::to_string(i + 1);
    return year;
}

std::string RunProblemReport(const RemoteTreeRun& run) {
    std::string text = "Not everything was done.";
    if (run.connectionLost) text += "\r\nThe connection to the server was lost; the run stopped there.";
    if (!run.passedOver.empty()) {
        text += "\r\n" + std::to_string(run.passedOver.size()) +
                " file(s) or folder(s) were passed over and left where they were:";
        // Keeps the message box to a readable height: with 12 names passed over, the text gives
        // the count 12, then ten names and "...".
        constexpr std::size_t kNamesShown = 10;
        for (std::size_t i = 0; i < run.passedOver.size() && i < kNamesShown; ++i) text += "\r\n" + run.passedOver[i];
        if (run.passedOver.size() > kNamesShown) text += "\r\n...";
    }
    return text;
}

std::string SlideShowAddress(const std::string& siteAddress, const std::string& localFolder) {
    const std::string shown = platform::replaceAll(afterLastBackslash(localFolder), "_", " ");
    // copyUp names the remote folder by the same replacement of spaces, so the address matches the
    // folder that was uploaded: "My Trip" becomes "My_Trip".
    const std::string folder = platform::replaceAll(shown, " ", "_");
    std::string address = siteAddress + "/VL";
    if (platform::lowerCase(siteAddress.substr(0, 7)) != "http://") address = "http://" + address;
    address += "/" + folder + "/default.htm";
    // The first six characters, "http:/", are cut off and put back, so that doubled slashes can be
    // reduced in the rest without harming the scheme: "/host//VL/My_Trip/default.htm" becomes
    // "/host/VL/My_Trip/default.htm". The min keeps substr from throwing on a shorter string.
    return "http:/" + platform::replaceAll(address.substr(std::min<std::size_t>(6, address.size())), "//", "/");
}

std::string SlideShowMailLink(const std::string& address, const std::string& localFolder) {
    return kMailBody + address + "&subject=" + platform::replaceAll(afterLastBackslash(localFolder), "_", " ");
}

frmFunctions::frmFunctions() : Form("frmFunctions") {
    setCaption("Functions");
    buildControls();
    connectHandlers();
    op2->setChecked(true);  // Form_Initialize
    openMailLink = [](const std::string& link) { QDesktopServices::openUrl(QUrl(QString::fromStdString(link))); };
    loadedWizard = this;
    // The hook looks up loadedWizard when it is called and does not capture this form, so after
    // forgetDisplay it yields null and not a pointer to a form that is gone.
    archiveLibraryContext().wizardProgressHook = []() -> ftpclient::WizardProgress* { return loadedWizard; };
    setRemoteTreeProgress(this);
}

frmFunctions::~frmFunctions() {
    forgetDisplay();
}

// Called from both formUnload and the destructor, so it must be harmless the second time. Each
// pointer is cleared only if it still refers to this form; a newer wizard that registered
// meanwhile keeps its display.
void frmFunctions::forgetDisplay() {
    if (remoteTreeProgress() == this) setRemoteTreeProgress(nullptr);
    if (loadedWizard == this) loadedWizard = nullptr;
}

void frmFunctions::buildControls() {
    // kListWidth is the width of the whole window, so the frame is taken off to get the client
    // width.
    setClientSizeTwips(kListWidth - kFrameWidthTwips, 3055);
    setCancelButton(nullptr);

    lblWarn = new QLabel(QString::fromLatin1(kWarning), this);
    lblWarn->setObjectName("lblWarn");
    lblWarn->setWordWrap(true);
    QFont small = lblWarn->font();
    // pointSizeF is -1 for a font sized in pixels, and the floor of 6 covers that case as well as
    // very small fonts.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
    lblWarn->setFont(small);
    placeTwips(lblWarn, 120, 60, 8100, 540);
    lblServer = new QLabel(this);
    lblServer->setObjectName("lblServer");
    placeTwips(lblServer, 120, 600, 8100, 255);

    FrSelect = new QGroupBox("Selection", this);
    FrSelect->setObjectName("FrSelect");
    placeTwips(FrSelect, 120, 900, 3600, 1560);
    // Pointers to the members let one loop create all four buttons. The order must match the
    // captions here and the numbers in listNumber, which loadLV takes as its level.
    std::array<QRadioButton**, 4> options{&op1, &op2, &op3, &op4};
    const char* captions[] = {"&Site", "Su&bject", "&Archive", "&Category"};
    for (int i = 0; i < 4; ++i) {
        *options[i] = new QRadioButton(captions[i], FrSelect);
        (*options[i])->setObjectName(QString("op%1").arg(i + 1));
        placeTwips(*options[i], 240, 300 + 300 * i, 3000, 255);
    }

    FrFTPInfo = new QGroupBox("WEBSITE FTP Info", this);
    FrFTPInfo->setObjectName("FrFTPInfo");
    placeTwips(FrFTPInfo, 120, 900, 5400, 1560);
    const char* labels[] = {"FTP URL:", "User ID:", "Password:"};
    std::array<QLineEdit**, 3> fields{&txtURL, &txtUserid, &txtPswd};
    const char* names[] = {"txtURL", "txtUserid", "txtPswd"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], FrFTPInfo);
        placeTwips(label, 120, 330 + 390 * i, 1100, 255);
        *fields[i] = new QLineEdit(FrFTPInfo);
        (*fields[i])->setObjectName(names[i]);
        placeTwips(*fields[i], 1260, 300 + 390 * i, 3960, 315);
    }
    txtPswd->setEchoMode(QLineEdit::Password);
    chkSecure = new QCheckBox("S&ecure FTP", FrFTPInfo);
    chkSecure->setObjectName("chkSecure");
    placeTwips(chkSecure, 1260, 1230, 3000, 255);

    lblDir = new QLabel("Subject:", this);
    lblDir->setObjectName("lblDir");
    placeTwips(lblDir, 120, 900, 4000, 255);
    lsDir = new QListWidget(this);
    lsDir->setObjectName("lsDir");
    placeTwips(lsDir, 120, 1155, 4000, 1800);

    ImageList1 = new platform::ui::ImageList("ImageList1", QSize(16, 16), this);
    ImageList1->add(folderPicture(QColor(240, 200, 80)));
    ImageList1->add(folderPicture(QColor(120, 160, 230)));
    lv1 = new platform::ui::ListView("lv1", this);
    lv1->addColumn("Course", 7700);
    // Zero width hides this column. At the category level loadLV fills it with the keys from
    // keyForm and sorts by it.
    lv1->addColumn("Date", 0);
    lv1->setSmallIcons(ImageList1);
    placeTwips(lv1, 120, 900, kBarWidth, 1800);

    Label1 = new QLabel("Output Directory:", this);
    Label1->setObjectName("Label1");
    placeTwips(Label1, 120, 2760, 3000, 255);
    lblODir = new QLabel(this);
    lblODir->setObjectName("lblODir");
    lblODir->setFrameShape(QFrame::Panel);
    lblODir->setFrameShadow(QFrame::Sunken);
    placeTwips(lblODir, 120, 3000, 6300, 285);
    cmdBrowse = new QPushButton("&Browse...", this);
    cmdBrowse->setObjectName("cmdBrowse");
    placeTwips(cmdBrowse, 6520, 2960, 1500, 375);

    lblFile = new QLabel(this);
    lblFile->setObjectName("lblFile");
    placeTwips(lblFile, 120, kFileTop, kBarWidth, 255);
    pb1 = new platform::ui::ProgressBar("pb1", this);
    placeTwips(pb1, 120, kBarTop, 6300, 240);
    // The lock sits 60 twips right of the bar: 120 + 6300 + 60 = 6480. loadLV and showStep work
    // out the same gap again when the bar changes.
    imglock = controlcommon::lockLabel(this, "imglock", lockPicture(), 6480, kBarTop);
    lblSize = new QLabel(this);
    lblSize->setObjectName("lblSize");
    placeTwips(lblSize, 6760, kBarTop, 1500, 240);

    Timer1 = new platform::ui::FormTimer("Timer1", this);
    // The timer has nothing to do until startBusyDisplay gives it an interval and enables it.
    Timer1->setInterval(0);

    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    placeTwips(cmdOK, 8400, 900, 1500, 375);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    placeTwips(cmdCancel, 8400, 1380, 1500, 375);
    setCancelButton(cmdCancel);

    validation_ = new FieldValidation(this);
    validation_->add(txtURL, [this] { return txtURL_Validate(); });
    validation_->add(txtUserid, [this] { return txtUserid_Validate(); });
    validation_->add(txtPswd, [this] { return txtPswd_Validate(); });
    txtPswd->installEventFilter(this);
}

void frmFunctions::connectHandlers() {
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] {
        // OK does nothing while a field has refused its content. Cancel has no such check, so the
        // user can leave with a bad entry in place.
        if (!validation_->refused()) cmdOK_Click();
    }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::ui::guard([this] { cmdCancel_Click(); }));
    connect(cmdBrowse, &QPushButton::clicked, this, platform::ui::guard([this] { cmdBrowse_Click(); }));
    connect(lsDir, &QListWidget::itemDoubleClicked, this, platform::ui::guard([this] { lsDir_DblClick(); }));
    lv1->onItemClick([this](int) { lv1_Click(); });
    lv1->onColumnClick([this](int) { lv1_ColumnClick(); });
    Timer1->onTimer([this] { Timer1_Timer(); });
}

// --- Load, unload, cancel -------------------------------------------------------------

void frmFunctions::formLoad() {
    // The session is made if needed and then closed, so that the wizard starts without a server
    // directory, which navigate reads as not connected. An error is shown but does not keep the
    // form from loading.
    try {
        showStep(0);
        moduleState().typedSite.clear();
        if (!moduleState().ftpSession) moduleState().ftpSession = std::make_shared<ftpclient::cFTP>();
        moduleState().ftpSession->CloseConnection();
    } catch (const platform::RuntimeError& e) {
        platform::MsgBox(e.description() + " " + std::to_string(e.number()));
    } catch (const std::exception& e) {
        platform::MsgBox(e.what());
    }
}

void frmFunctions::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // rfind with position 0 tests for a leading "Select", as in "Select Subject - Copy Down", the
    // caption that page 0 gets when the form first opens.
    if (caption().rfind("Select", 0) == 0) cmdOK->setFocus();
}

// Closing from the control menu counts as a cancel. If a click is still on the stack, the request
// is refused and noted in closeAfterRun_, because destroying the form would pull it from under the
// running code; the end of that click then closes it. Other modes pass even while a click runs.
bool frmFunctions::queryUnload(UnloadMode mode) {
    if (mode == UnloadMode::FromControlMenu) moduleState().cancelFlag = true;
    // A running click still uses the form: it goes once the run has stopped.
    if (mode == UnloadMode::FromControlMenu && clickDepth_ > 0) {
        closeAfterRun_ = true;
        return false;
    }
    return true;
}

bool frmFunctions::formUnload() {
    wizardState().wizardStage = 0;
    Timer1->setEnabled(false);
    // Detaches the form from the progress reports before the connection is closed, so that the
    // workers no longer find it as their display.
    forgetDisplay();
    moduleState().typedSite.clear();  // other callers connect to their subjects' sites
    try {
        const auto ftp = moduleState().ftpSession;
        // A directory that is not empty is the sign of a live connection. Errors from here on are
        // dropped, so they cannot stop the unload.
        if (ftp && !ftp->GetFTPDirectory().empty()) ftp->CloseConnection();
        platform::ui::Forms::unload<frmCreate>();
    } catch (const std::exception&) {
    }
    return true;
}

void frmFunctions::cmdCancel_Click() {
    // Set before anything else, because the running code tests this flag to find out that it
    // should stop.
    moduleState().cancelFlag = true;
    if (clickDepth_ > 0) {  // the run stops after the file in hand; the form goes after it
        closeAfterRun_ = true;
        return;
    }
    // If the flag is still set although no click is running, this press just clears it, and the
    // next one closes the form.
    if (wizardState().busyFlag) {
        wizardState().busyFlag = false;
        return;
    }
    closeNow();
}

// Called by Cancel when nothing is running and by the end of a click that was asked to close. The
// connection goes first, and an error on the way is dropped since the wizard is ending anyway.
void frmFunctions::closeNow() {
    try {
        if (moduleState().ftpSession) moduleState().ftpSession->CloseConnection();
        unload();
        platform::ui::Forms::unload<frmCreate>();
    } catch (const std::exception&) {
    }
}

void frmFunctions::cmdBrowse_Click() {
    lblFile->clear();
    // After a finished run the button reads "&Exit". A new folder means another run, and
    // cmdOK_Click decides by this caption whether to leave, so it must be set back.
    cmdOK->setText("&OK");
    platform::ui::Forms::get<frmDir>().showModal();
    // frmDir hides itself on OK, so its list still holds the path here; the unload has to come
    // after this read.
    lblODir->setText(platform::ui::Forms::get<frmDir>().Dir1->path());
    platform::ui::Forms::unload<frmDir>();
}

void frmFunctions::lsDir_DblClick() {
    // In the archive list and the stored subject list a double click counts as choosing the row
    // and pressing OK.
    if (wizardState().wizardStage == 3 || wizardState().wizardStage == 5) cmdOK_Click();
}

bool frmFunctions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPswd && event->type() == QEvent::FocusIn) txtPswd->selectAll();
    return Form::eventFilter(watched, event);
}

bool frmFunctions::validateField(QLineEdit* field, const char* allowed) {
    if (ValidName(text(field), allowed)) return true;
    platform::MsgBox(kBadDataMessage, platform::vbCritical, kBadDataTitle);
    field->setFocus();
    return false;
}

bool frmFunctions::txtURL_Validate() { return validateField(txtURL, kWizardUrlCharacters); }
bool frmFunctions::txtUserid_Validate() { return validateField(txtUserid, kWizardUserIdCharacters); }
bool frmFunctions::txtPswd_Validate() { return validateField(txtPswd, kWizardPasswordCharacters); }

// --- Layout of the steps ---------------------------------------------------------------

std::string frmFunctions::levelName() const {
    if (op1->isChecked()) return "Data";
    if (op2->isChecked()) return "Subject";
    if (op3->isChecked()) return "Archive";
    if (op4->isChecked()) return "Category";
    return "";
}

// The code that tells MoveOrDeleteRemote which level it works on. The whole site has none:
// copyDownItem and deleteItem take the empty string as their whole-site case.
std::string frmFunctions::levelCode() const {
    if (op2->isChecked()) return "C";
    if (op3->isChecked()) return "A";
    if (op4->isChecked()) return "M";
    return "";
}

// Serves as the level for loadLV. 0 means that no option is set, and callers then leave the list
// alone.
std::int16_t frmFunctions::listNumber() const {
    if (op1->isChecked()) return 1;
    if (op2->isChecked()) return 2;
    if (op3->isChecked()) return 3;
    if (op4->isChecked()) return 4;
    return 0;
}

std::string frmFunctions::operationName() const {
    switch (moduleState().maintOperation) {
        case 0: return moduleState().moveFlag ? "Move Down" : "Copy Down";
        case 1: return "Delete Dir";
        case 2: return "Copy Up";
        default: return "";
    }
}

// Hides first and shows second, so a widget named in both lists ends up visible.
void frmFunctions::setVisibleControls(std::initializer_list<QWidget*> shown, std::initializer_list<QWidget*> hidden) {
    for (QWidget* w : hidden) w->setVisible(false);
    for (QWidget* w : shown) w->setVisible(true);
}

void frmFunctions::placeWarning() { lblWarn->raise(); }

// Lays out one page of the wizard. The step is a page number and not the same thing as
// wizardStage: pages 2 and 3 set the stage through listServerFolders once the folder is entered,
// page 5 sets it directly, and pages 0, 1 and 4 leave it to the caller. Page 1 shows the server
// list that loadLV has filled, for all operations.
void frmFunctions::showStep(std::int16_t step) {
    tw::setTopTwips(lblDir, 900);
    tw::setWidthTwips(lsDir, 4000);
    tw::setTopTwips(lsDir, tw::topTwips(lblDir) + tw::heightTwips(lblDir));

    const std::string level = levelName();
    const std::string operation = operationName();
    const std::initializer_list<QWidget*> listRows = {lv1, lblODir, Label1, lblFile, pb1, cmdBrowse};
    switch (step) {
        case 0:
            setCaption(QString::fromStdString("Select " + level + " - " + operation));
            setVisibleControls({FrSelect}, {FrFTPInfo, lv1, lblODir, Label1, lblFile, pb1, cmdBrowse, lsDir, lblDir,
                                            imglock, lblSize});
            op2->setChecked(true);
            // Room for the option box and the window frame: 900 + 1560 + 1000 = 3460 twips.
            Form::setHeightTwips(tw::topTwips(FrSelect) + tw::heightTwips(FrSelect) + 1000);
            break;
        case 1: {
            setVisibleControls({lv1, lblODir, Label1, lblFile, pb1, lblSize}, {});
            const auto ftp = moduleState().ftpSession;
            // The live session knows whether it is secure; the stored setting stands in when there
            // is no session.
            imglock->setVisible(ftp ? ftp->secure() : moduleState().secureFtp);
            tw::setLeftTwips(imglock, tw::leftTwips(pb1) + tw::widthTwips(pb1) + 60);
            tw::setLeftTwips(lblSize, tw::leftTwips(imglock) + tw::widthTwips(imglock) + 40);
            setVisibleControls({cmdBrowse}, {FrSelect, FrFTPInfo, lsDir, lblDir});
            Form::setHeightTwips(kStepOneHeight);

            std::string title;
            switch (moduleState().maintOperation) {
                case 0:
                case 2:
                    title = moduleState().maintOperation == 2 ? "Copy Up:  "
                            : moduleState().moveFlag          ? "Move Down:  "
                                                              : "Copy Down:  ";
                    if (moduleState().maintOperation == 2) Label1->setText("Source Directory:");
                    // Downloads work on ticked rows. An upload takes the whole source directory,
                    // so its list gets no tick boxes.
                    lv1->setCheckboxes(moduleState().maintOperation == 0);
                    setVisibleControls({Label1, lblODir, cmdBrowse}, {});
                    // Puts the rows back at their designed places, since the delete layout below
                    // moves them up.
                    tw::setTopTwips(lblFile, kFileTop);
                    tw::setTopTwips(pb1, kBarTop);
                    tw::setTopTwips(imglock, kBarTop);
                    tw::setTopTwips(lblSize, kBarTop);
                    break;
                case 1: {
                    title = "Delete:  ";
                    lv1->setCheckboxes(true);
                    setVisibleControls({}, {Label1, lblODir, cmdBrowse});
                    // Without the directory row, the lines below the list move up to it: 900 +
                    // 1800 = 2700 for the list's bottom, 2800 for the file line and 2800 + 255 =
                    // 3055 for the bar. The bar's top is taken from the file line, so the order of
                    // these calls matters.
                    const int listBottom = tw::topTwips(lv1) + tw::heightTwips(lv1);
                    Form::setHeightTwips(listBottom + 1200);
                    tw::setTopTwips(lblFile, listBottom + 100);
                    tw::setTopTwips(pb1, tw::topTwips(lblFile) + tw::heightTwips(lblFile));
                    tw::setLeftTwips(imglock, tw::leftTwips(pb1) + tw::widthTwips(pb1) + 60);
                    tw::setTopTwips(imglock, tw::topTwips(lblFile) + tw::heightTwips(lblFile));
                    tw::setLeftTwips(lblSize, tw::leftTwips(imglock) + tw::widthTwips(imglock) + 40);
                    tw::setTopTwips(lblSize, tw::topTwips(imglock));
                    break;
                }
                default:
                    break;
            }
            lv1->headerItem()->setText(0, QString::fromStdString(level));

            std::string suffix;
            if (moduleState().maintOperation == 1) {
                if (op1->isChecked()) suffix = "Select Folder(s)";
                else if (op2->isChecked()) suffix = "Select Subject(s)";
                else if (op3->isChecked()) suffix = "Select Archive(s)";
                else if (op4->isChecked()) suffix = "Select Categories Archive";
            } else if (moduleState().maintOperation == 0 || moduleState().maintOperation == 2) {
                suffix = "Select Source Directory";
            }
            if (!suffix.empty()) {
                std::string folder;
                // The title shows the folder the session is in, so the caller must have entered it
                // first; loadLV does that before this page is shown.
                if (moduleState().ftpSession) folder = moduleState().ftpSession->GetFTPDirectory();
                title += folder + " - " + suffix;
            }
            setCaption(QString::fromStdString(title));
            break;
        }
        case 2:
            setCaption("Select Subject");
            setVisibleControls({}, listRows);
            setVisibleControls({lsDir, lblDir}, {FrFTPInfo, FrSelect, imglock, lblSize});
            lblDir->setText("Subject:");
            listServerFolders(moduleState().remoteRoot, 2);
            break;
        case 3:
            setCaption("Select Archive");
            setVisibleControls({}, listRows);
            setVisibleControls({lsDir, lblDir}, {FrFTPInfo, FrSelect, imglock, lblSize});
            lblDir->setText("Archive:");
            // Needs currentSubject, which navigate sets before it asks for this page.
            listServerFolders(RemoteFolder(SiteLevel::Subject, moduleState().currentSubject), 3);
            break;
        case 4:
            setCaption("Enter Website FTP Info");
            setVisibleControls({}, listRows);
            setVisibleControls({FrFTPInfo}, {FrSelect, lsDir, lblDir, imglock, lblSize});
            txtURL->setFocus();
            break;
        case 5:
            setCaption("Select Subject");
            setVisibleControls({}, listRows);
            setVisibleControls({lsDir, lblDir}, {FrFTPInfo, FrSelect, imglock, lblSize});
            lblDir->setText("Subject:");
            // showStoredSubjects has filled the list before it asks for this page, so row 0 is
            // "<New>".
            if (lsDir->count() > 0) lsDir->setCurrentRow(0);
            lsDir->setFocus();
            wizardState().wizardStage = 5;
            break;
        default:
            break;
    }
    placeWarning();
}

// Fills the plain list with the folders on the server. If the folder cannot be entered, it returns
// before the list or the stage is touched, so the next OK still acts on the stage that was in
// force. Files, empty entries and the folder "images" are left out.
void frmFunctions::listServerFolders(const std::string& folder, std::int16_t stage) {
    const std::shared_ptr<ftpclient::cFTP> ftp = session();
    if (!ftp->SetFTPDirectory(folder)) {
        platform::MsgBox("Remote Directory doesn't exist.", platform::vbCritical, "Select Subject");
        return;
    }
    ftp->GetDirectoryListing("*");
    lsDir->clear();
    if (auto list = ftp->Directory())
        for (const auto& entry : *list)
            if (entry && entry->Directory && entry->Filename != "images")
                lsDir->addItem(QString::fromStdString(entry->Filename));
    if (lsDir->count() > 0) lsDir->setCurrentRow(0);
    lsDir->setFocus();
    wizardState().wizardStage = stage;
}

// --- Server folder list ------------------------------------------------------------------

void frmFunctions::loadLV(std::int16_t level) {
    Form::setWidthTwips(kListWidth);
    tw::setWidthTwips(lblODir, kBarWidth);
    tw::setLeftTwips(cmdBrowse, tw::leftTwips(lblODir) + tw::widthTwips(lblODir) + 100);
    tw::setWidthTwips(pb1, kBarWidth);
    // The lock and the size text follow the widened bar: 120 + 8100 + 60 = 8280 for the lock.
    tw::setLeftTwips(imglock, tw::leftTwips(pb1) + tw::widthTwips(pb1) + 60);
    tw::setLeftTwips(lblSize, tw::leftTwips(imglock) + tw::widthTwips(imglock) + 40);

    // Any other level skips the server and gets just the widths above and the button caption
    // below.
    if (level >= 1 && level <= 4) {
        const ModuleState& state = moduleState();
        std::string folder;
        switch (level) {
            // The whole site is listed from the folder above it, so that "VL" itself appears as
            // the one row to tick. If the root has no parent, "/" is used.
            case 1: folder = parentFolder(state.remoteRoot); break;
            case 2: folder = state.remoteRoot; break;
            case 3: folder = RemoteFolder(SiteLevel::Subject, state.currentSubject); break;
            default: folder = RemoteFolder(SiteLevel::Archive, state.currentSubject, state.currentArchive); break;
        }
        const std::shared_ptr<ftpclient::cFTP> ftp = session();
        if (folder.empty()) folder = "/";
        ftp->SetFTPDirectory(folder);
        ftp->GetDirectoryListing("*");
        lv1->clearItems();
        if (auto list = ftp->Directory()) {
            for (const auto& entry : *list) {
                if (!entry || !entry->Directory) continue;
                // At level 1 the parent folder may hold unrelated folders, so "VL" alone is
                // accepted; the deeper levels take all folders except "images".
                const bool wanted = level == 1 ? entry->Filename == "VL" : entry->Filename != "images";
                if (!wanted) continue;
                const int index = lv1->addItem(QString::fromStdString(entry->Filename), 1);
                // The key goes into the hidden column, so the months sort by date and not by the
                // alphabet.
                if (level == 4) lv1->setSubItem(index, 1, QString::fromStdString(keyForm(entry->Filename)));
            }
        }
        if (level == 4) {
            lv1->setSortKey(1);
            lv1->setSorted(true);
            lv1->setSortOrder(0);
        }
        // Must run while runFinished is still set: slideShowOffer tests it, and the lines below
        // clear it.
        if (level == 2) slideShowOffer();
    }

    WizardState& wizard = wizardState();
    if (wizard.runFinished) {
        // Used up here, so "&Exit" appears for the list that follows a run, and a later reload
        // shows "&OK" again.
        wizard.runFinished = false;
        cmdOK->setText("&Exit");
    } else {
        cmdOK->setText("&OK");
    }
}

// Offers to announce an upload as a slide show. It applies just after an upload has finished
// without a cancel. Its answer stays in slideShowFlag, which copyUp reads after loadLV returns to
// decide whether to show frmRem.
void frmFunctions::slideShowOffer() {
    WizardState& wizard = wizardState();
    if (!wizard.runFinished || moduleState().maintOperation != 2 || moduleState().cancelFlag) return;
    wizard.slideShowFlag = false;
    if (platform::MsgBox("Is this a Slide Show?", platform::vbYesNo | platform::vbQuestion, "Email Someone Now?") !=
        platform::vbYes)
        return;
    wizard.slideShowFlag = true;

    // The address loaded with the stored subject is the default; one being edited on a loaded
    // frmCreate takes precedence.
    std::string siteAddress = siteFields_.txtBurl;
    if (platform::ui::Forms::isLoaded<frmCreate>())
        siteAddress = platform::ui::Forms::get<frmCreate>().txtBurl->text().toStdString();
    const std::string address = SlideShowAddress(siteAddress, text(lblODir));
    const std::string mailLink = SlideShowMailLink(address, text(lblODir));

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(address));

    const std::string message = "Your link to this slide show is:\r\n\r\n'" + address +
                                "'.\r\n\r\nYou can paste it into any mail client with the Ctrl+V key combination."
                                "\r\n\r\nDo you want to open your 'mailto:' client now?";
    // openMailLink may hold no function, and calling an empty std::function throws, so it is
    // tested after the user agrees.
    if (platform::MsgBox(message, platform::vbYesNo | platform::vbInformation, "Open Mail Client") == platform::vbYes &&
        openMailLink)
        openMailLink(mailLink);
}

void frmFunctions::lv1_Click() {
    // A click on a row begins a new choice, so the old "Done" goes and "&Exit" turns back into
    // "&OK"; otherwise the next press would leave the wizard.
    lblFile->clear();
    cmdOK->setText("&OK");
}

void frmFunctions::lv1_ColumnClick() {
    // Sorts by the hidden key column whichever header was clicked, and reverses the order with
    // each click.
    lv1->setSortKey(1);
    lv1->setSorted(true);
    lv1->setSortOrder(lv1->sortOrder() == 0 ? 1 : 0);
}

// --- Progress display --------------------------------------------------------------------

void frmFunctions::Timer1_Timer() {
    // One tick of the busy display. On a cancel it stops its own timer and gives the buttons back.
    // The bar moves in mode 1 alone, which marks work of unknown length.
    WizardState& wizard = wizardState();
    if (moduleState().cancelFlag) {
        lblFile->setText("Stopped.");
        Timer1->setEnabled(false);
        setRunButtons(true);
    }
    if (wizard.progressMode != 1) return;
    ++wizard.progressCount;
    pb1->setValue(std::clamp(wizard.progressCount, pb1->min(), pb1->max()));
    // The count starts over after a full bar: with a maximum of 10 the tenth tick shows 10, and
    // the next one shows 1.
    if (pb1->max() <= wizard.progressCount) wizard.progressCount = 0;
}

// The qualified name is needed: a plain isVisible() here would call this function again without
// end.
bool frmFunctions::isVisible() const { return QWidget::isVisible(); }
std::string frmFunctions::caption() const { return Form::caption().toStdString(); }
void frmFunctions::stopBusyTimer() { Timer1->setEnabled(false); }

void frmFunctions::setBarRange(int minimum, int maximum) {
    // An empty or reversed range is ignored and the bar keeps the one it has.
    if (maximum <= minimum) return;
    pb1->setRange(minimum, maximum);
}

// A value outside the range is drawn at the nearer end.
void frmFunctions::setBarValue(int value) { pb1->setValue(std::clamp(value, pb1->min(), pb1->max())); }
void frmFunctions::setSizeCaption(const std::string& text) { setText(lblSize, text); }

// Sets up a bar of ten steps that Timer1_Timer moves, for work whose length is not known.
// endBusyDisplay is its counterpart: it stops the timer and fills the bar.
void frmFunctions::startBusyDisplay() {
    WizardState& wizard = wizardState();
    pb1->setValue(pb1->min());
    lblFile->clear();
    wizard.progressMode = 1;
    pb1->setRange(0, 10);
    wizard.progressCount = 0;
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
}

void frmFunctions::endBusyDisplay() {
    Timer1->setEnabled(false);
    showBarFull();
}

// Moves the bar one step per item with the same wrap-around as the timer. Both use progressCount,
// so they share one position.
void frmFunctions::countItem() {
    WizardState& wizard = wizardState();
    ++wizard.progressCount;
    pb1->setValue(std::clamp(wizard.progressCount, pb1->min(), pb1->max()));
    if (wizard.progressCount >= pb1->max()) wizard.progressCount = 0;
}

void frmFunctions::setStatusLine(const std::string& text) {
    setText(lblFile, text);
    // repaint draws at once. A normal update would wait for the event loop, which cannot run while
    // a worker holds the thread.
    lblFile->repaint();
}

void frmFunctions::disableRunButtons() { setRunButtons(false); }
void frmFunctions::showBarFull() { pb1->setValue(pb1->max()); }

// Cancel is left out on purpose of these two: it has to stay available so that a run can be
// stopped.
void frmFunctions::setRunButtons(bool enabled) {
    cmdOK->setEnabled(enabled);
    cmdBrowse->setEnabled(enabled);
}

// Undoes pointersBusy, which sets both the application's pointer and this form's own cursor;
// leaving out either would keep a busy pointer showing somewhere.
void frmFunctions::pointersDefault() {
    unsetCursor();
    platform::ui::setMousePointer(platform::ui::vbDefault);
}

void frmFunctions::pointersBusy() {
    platform::ui::setMousePointer(platform::ui::vbHourglass);
    setCursor(Qt::WaitCursor);
}

// --- OK: step navigation and the run ---------------------------------------------------

void frmFunctions::cmdOK_Click() {
    // Counts the clicks on the stack, as a click can arrive while an earlier one pumps messages.
    // Cancel and the control menu read it to learn whether the form is in use.
    ++clickDepth_;
    // The destructor runs on each way out of the click, early returns and exceptions included. It
    // does nothing until the outermost click ends, then performs a close that was put off. The
    // request is cleared first, so the form is closed once.
    struct ClickEnd {
        frmFunctions* form;
        ~ClickEnd() {
            if (--form->clickDepth_ > 0 || !form->closeAfterRun_) return;
            form->closeAfterRun_ = false;
            form->closeNow();
        }
    } end{this};
    ModuleState& state = moduleState();
    WizardState& wizard = wizardState();
    // A cancel left over from an earlier run would otherwise stop this one at its first check.
    state.cancelFlag = false;
    wizard.busyFlag = false;
    // The caption carries the state: loadLV sets "&Exit" after a finished run, and a new choice of
    // row or folder takes it back.
    if (cmdOK->text() == "&Exit") {
        unload();
        platform::ui::Forms::unload<frmCreate>();
        return;
    }
    if (wizard.wizardStage == 1 && !entryChecks()) return;
    if (wizard.wizardStage == 1 && state.maintOperation != 1 && state.secureFtp) wizard.busyFlag = true;
    // False means that another page is now showing, or that there is nothing to go on with; this
    // click is then over.
    if (!navigate()) return;

    try {
        if (wizard.wizardStage == 0) {
            // The list comes first because showStep takes the folder in its title from the
            // session. The call to tail then moves the stage from 0 to 1, so the next OK starts
            // the run.
            if (const std::int16_t n = listNumber()) loadLV(n);
            showStep(1);
        } else if (wizard.wizardStage == 1) {
            runOperation();
            // Left false when a run was cancelled or could not start. The stage then stays as it
            // is, unless copyUp has already adjusted it.
            if (!runContinues_) return;
        }
        tail();
    } catch (const platform::RuntimeError& e) {
        // Error 35600 ends the click without a message; other errors are shown and the form stays
        // open.
        if (e.number() != 35600) platform::MsgBox(e.description(), platform::vbCritical);
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical);
    }
}

// Checks before a run, called by cmdOK_Click on page 1 and by navigate for a typed site. A local
// folder is required except for a delete, and an upload needs the user's consent or, for the whole
// site, the right folder name.
bool frmFunctions::entryChecks() {
    const ModuleState& state = moduleState();
    const std::string folder = text(lblODir);
    if (platform::trim(folder).empty() && state.maintOperation != 1) {
        const std::string label = text(Label1);
        // Takes the field's name from its label up to the colon, so "Output Directory:" gives
        // "Output Directory cannot be blank." and an upload speaks of the source.
        platform::MsgBox(label.substr(0, label.find(':')) + " cannot be blank.", platform::vbCritical, "Error");
        return false;
    }
    if (state.maintOperation != 2) return true;

    const std::string name = afterLastBackslash(folder);
    const std::string underscored = platform::replaceAll(name, " ", "_");
    auto ask = [](const std::string& title, const std::string& shown, const std::string& ending) {
        return platform::MsgBox("Are you sure you want to\r\nupload \"" + shown + "\"" + ending,
                                platform::vbYesNo | platform::vbQuestion, title) == platform::vbYes;
    };
    if (op1->isChecked()) {
        // Must match exactly, since the upload goes into a remote folder of the same name and
        // loadLV looks for "VL" in just this spelling.
        if (name == "VL") return true;
        platform::MsgBox("You cannot upload anything outside the scope\r\nof the Vellumo Application",
                         platform::vbCritical, "Path Error");
        return false;
    }
    if (op4->isChecked()) return ask("Upload Category", underscored, " as a Category?");
    if (op3->isChecked()) return ask("Upload Archive", name, " as an Archive?");
    if (op2->isChecked()) {
        // Refused because both folder lists leave out "images": such a subject could not be chosen
        // afterwards.
        if (platform::lowerCase(name) == "images") {
            platform::MsgBox("'" + name + "'is an illegal subject name.", platform::vbCritical, "Bad Subject");
            return false;
        }
        return ask("Upload Subject", name, " as a Subject?");
    }
    return true;
}

// Brings the wizard to the point where a list can be loaded (stage 0) or a run can start (stage
// 1), and returns true there. The blocks build on each other: a choice made in stage 5, 2 or 3
// sets the stage to 0 and falls through to the connection test, so their order matters. False
// means that the click ends here.
bool frmFunctions::navigate() {
    ModuleState& state = moduleState();
    WizardState& wizard = wizardState();
    const std::string chosen = lsDir->currentItem() ? lsDir->currentItem()->text().toStdString() : std::string();

    if (wizard.wizardStage == 5) {
        // Row 0 is "<New>", which leads to the page where a site is typed in.
        if (lsDir->currentRow() == 0) {
            wizard.wizardStage = 4;
            showStep(4);
            return false;
        }
        if (chosen.empty()) return false;  // nothing chosen: the page stays
        state.courseName = chosen;
        state.currentSubject = chosen;
        state.typedSite.clear();
        // Without the stored login ("Data missing") there is nothing to connect with.
        if (!LoadCourseSettings(chosen, siteFields_)) return false;
        showConnectionDialog();
        // The dialog is modal, so its result is known as soon as it returns.
        if (state.connectFailed) {
            unload();
            return false;
        }
        setText(lblServer, state.ftpHost);
        // A category lies inside an archive, so the archive must be chosen before the list can be
        // loaded; the other levels go straight on.
        if (op4->isChecked()) {
            wizard.wizardStage = 3;
            showStep(3);
            return false;
        }
        if (op1->isChecked() || op2->isChecked() || op3->isChecked()) wizard.wizardStage = 0;
    }
    // The test for an empty choice comes first, so that chosen[0] refers to a real character. An
    // entry that begins with "<" is not a server folder.
    if (wizard.wizardStage == 2 && !chosen.empty() && chosen[0] != '<') {
        state.courseName = chosen;
        state.currentSubject = chosen;
        if (op4->isChecked()) {
            wizard.wizardStage = 3;
            showStep(3);
            return false;
        }
        wizard.wizardStage = 0;
    }
    if (wizard.wizardStage == 3) {
        if (chosen.empty()) return false;  // an empty list: nothing to take
        state.archName = chosen;
        state.currentArchive = chosen;
        wizard.wizardStage = 0;
    }

    // The first pass closes the session, so that the test below finds no directory and offers the
    // stored subjects. When the user comes back from that list the stage is 0 again, and the flag
    // keeps the connection just made from being closed.
    if (wizard.wizardStage == 0 && !wizard.sessionResetDone) {
        wizard.sessionResetDone = true;
        session()->CloseConnection();
    }

    // An empty directory means not connected. Outside the typed-site page the user is sent to the
    // stored subjects. On that page all three fields must be filled; otherwise control passes to
    // the test further down, which shows the page again if no subject is set.
    if (session()->GetFTPDirectory().empty()) {
        if (wizard.wizardStage != 4) {
            showStoredSubjects();
            return false;
        }
        if (!txtURL->text().isEmpty() && !txtUserid->text().isEmpty() && !txtPswd->text().isEmpty()) {
            // A site of its own: exactly what was typed, nothing of a stored subject.
            state.typedSite = text(txtURL);
            state.ftpHost = state.typedSite;
            state.ftpUser = text(txtUserid);
            state.ftpPassword = text(txtPswd);
            state.secureFtp = chkSecure->isChecked();
            // The names of an earlier subject must go, or the typed site would be handled as if it
            // were that subject's.
            state.courseName.clear();
            state.currentSubject.clear();
            state.archName.clear();
            state.currentArchive.clear();
            showConnectionDialog();
            if (state.connectFailed) {
                unload();
                return false;
            }
            // The dialog can end without a reported failure and still leave no connection; the
            // page then stays for another try.
            if (session()->GetFTPDirectory().empty()) return false;
            setText(lblServer, state.ftpHost);
            if (op1->isChecked()) {
                setCaption("Select Files and Folders");
                session()->SetFTPDirectory("/");
                loadLV(1);
                showStep(1);
            } else if (op2->isChecked()) {
                session()->SetFTPDirectory(state.remoteRoot);
                setCaption("Select Subjects");
                loadLV(2);
                showStep(1);
            } else if (op3->isChecked()) {
                if (state.courseName.empty()) {
                    showStep(2);
                } else {
                    state.currentSubject = state.courseName;
                    session()->SetFTPDirectory(RemoteFolder(SiteLevel::Subject, state.currentSubject));
                    setCaption("Select Archives");
                    loadLV(3);
                    showStep(1);
                }
            } else if (op4->isChecked()) {
                if (state.courseName.empty()) showStep(2);
                else if (state.archName.empty()) showStep(3);
                else {
                    setCaption("Select Categories");
                    loadLV(4);
                    showStep(1);
                }
            } else {
                showStep(1);
            }
            // The list has just been shown and the user still has to tick something, so the run
            // waits for the next OK.
            return false;
        }
    }

    if (state.archName.empty() && state.courseName.empty()) {
        // A typed site has no subject or archive name, and its list was shown with the stage still
        // at 4. An OK with a live connection is therefore the one that starts the run.
        if (!txtUserid->text().isEmpty() && !session()->GetFTPDirectory().empty() && wizard.wizardStage == 4) {
            // The run follows on this click: it gets the same checks as one started on page 1.
            if (!entryChecks()) return false;
            wizard.wizardStage = 1;
            if (state.maintOperation != 1 && state.secureFtp) wizard.busyFlag = true;
        } else {
            showStep(4);
            return false;
        }
    }
    return true;
}

void frmFunctions::showStoredSubjects() {
    const std::string count = ReadSetting(kSettingsSection, "numClasses");
    const long limit = count.empty() ? 0 : static_cast<long>(platform::val(count));
    lsDir->clear();
    // Must be the first row, since navigate recognises it by its position.
    lsDir->addItem("<New>");
    long listed = 0;
    // Numbers may have gaps, so empty ones are passed over and the search ends once numClasses
    // subjects are found: with a count of 2 and entries 0 and 3, it stops at 3. The bound of 1000
    // ends it when fewer exist than the count says.
    for (int i = 0; i <= 1000; ++i) {
        const std::string subject = ReadSetting(kSettingsSection, "course" + std::to_string(i));
        if (subject.empty()) continue;
        lsDir->addItem(QString::fromStdString(subject));
        if (++listed >= limit) break;
    }
    showStep(5);
}

void frmFunctions::runOperation() {
    ModuleState& state = moduleState();
    // Stays false until a run has come to its regular end, so each early return below tells
    // cmdOK_Click not to go on.
    runContinues_ = false;
    const std::string level = levelCode();
    if (state.maintOperation != 1 && text(lblODir).empty()) {
        platform::MsgBox("Please select an output directory.", platform::vbCritical, "Vellumo");
        return;
    }
    switch (state.maintOperation) {
        case 0: setCaption(state.moveFlag ? "Moving Files..." : "Downloading Files..."); break;
        case 1: setCaption("Deleting Files..."); break;
        case 2:
            setCaption("Uploading Files...");
            Label1->setText("Source Directory:");
            break;
        default: break;
    }
    // Read before the work begins, because the steps of a run change the session's directory and
    // the item paths are built from this one.
    const std::string listed = session()->GetFTPDirectory();
    // Binary mode keeps the server from converting line ends, which would damage pictures and
    // other files that are not text.
    session()->SetTransferBinary();
    // Clears the problems of an earlier run, so that the report at the end covers this run alone.
    remoteTreeRun().reset();
    if (state.maintOperation == 2) {
        copyUp(listed);
        return;
    }
    runItems(listed, level);
}

void frmFunctions::runItems(const std::string& listedFolder, const std::string& level) {
    const ModuleState& state = moduleState();
    // The list may be emptied by an archive follow-up; the count is read anew each time.
    for (int i = 1; i <= lv1->itemCount(); ++i) {
        if (!lv1->checked(i)) continue;
        const std::string item = lv1->text(i).toStdString();
        // At the root the slash is already there: "/" and "VL" give "/VL", not "//VL".
        const std::string itemPath = listedFolder == "/" ? "/" + item : listedFolder + "/" + item;
        bool goOn;
        if (state.maintOperation == 1) {
            goOn = deleteItem(listedFolder, itemPath, item, level);
        } else {
            goOn = copyDownItem(itemPath, item, joinPath(text(lblODir), item, '\\'), level);
        }
        // A cancel leaves without the closing report, and runContinues_ stays false. A lost
        // connection just ends the loop, so that endOfRun still tells the user what was not done.
        if (!goOn) return;
        if (remoteTreeRun().connectionLost) break;  // the connection message has been shown
    }
    endOfRun();
    runContinues_ = true;
}

// Reconnects if the session has dropped, then enters the folder. False can mean no connection or
// no such folder, so callers that must tell these apart also look at connectionLost.
bool frmFunctions::reconnectAndEnter(const std::string& folder) {
    if (session()->GetFTPDirectory().empty() && !remotetree::reconnect()) return false;
    return session()->SetFTPDirectory(folder);
}

// VL is gone from the server: the session is connected, cannot enter remoteRoot and the
// folder above it lists no "VL". A lost connection or a refused folder says nothing of the
// kind.
bool frmFunctions::siteGoneFromServer() {
    const ModuleState& state = moduleState();
    if (remoteTreeRun().connectionLost || !state.typedSite.empty()) return false;
    if (session()->GetFTPDirectory().empty() && !remotetree::reconnect()) return false;
    if (session()->SetFTPDirectory(state.remoteRoot)) return false;
    const std::string above = parentFolder(state.remoteRoot);
    if (above.empty() || !session()->SetFTPDirectory(above)) return false;
    const auto entries = remotetree::listFolder(above);
    // A listing that failed is null and does not count as gone; an empty listing does, as it holds
    // no "VL".
    return entries && std::none_of(entries->begin(), entries->end(),
                                   [](const remotetree::RemoteEntry& entry) { return entry.name == "VL"; });
}

// Copies one ticked item to the PC and, for a move, then removes it from the server. The copy pass
// uses "fd", and the removal at the three named levels uses "fr". It returns false after a cancel
// and true otherwise, even if the connection was lost, so that runItems can go on to the report.
bool frmFunctions::copyDownItem(const std::string& itemPath, const std::string& itemText,
                                const std::string& localPath, const std::string& level) {
    ModuleState& state = moduleState();
    platform::ui::setMousePointer(platform::ui::vbHourglass);
    setRunButtons(false);
    MoveOrDeleteRemote(itemPath, localPath, "fd", level);
    platform::ui::setMousePointer(platform::ui::vbDefault);
    showBarFull();
    wizardState().runFinished = true;
    // Lets a waiting press of Cancel be handled now, so that the test on the next line sees it
    // before anything is removed.
    platform::doEvents();
    if (state.cancelFlag) return false;
    // A plain copy is complete here. After a lost connection the copy may be partial, so the
    // removal is not started.
    if (!state.moveFlag || remoteTreeRun().connectionLost) return true;
    // The follow-ups on the site's own entries need a stored subject, which a typed site does not
    // have.
    const bool storedSite = state.typedSite.empty();

    // The worker's delete pass after a move keeps every file that has no copy on the PC.
    auto removeCopied = [&](const std::string& removeLevel) {
        pointersBusy();
        MoveOrDeleteRemote(itemPath, localPath, "fr", removeLevel);
        pointersDefault();
    };
    if (level == "M") {
        if (reconnectAndEnter(itemPath)) removeCopied("M");
        // Done after the removal, so that the archive is rebuilt from the categories that are
        // left.
        if (storedSite && !remoteTreeRun().connectionLost)
            RebuildArchive(itemText, state.currentArchive, state.currentSubject);
    } else if (level == "A" || level == "C") {
        setRunButtons(false);
        if (reconnectAndEnter(itemPath)) {
            removeCopied(level);
        } else if (level == "A" && !remoteTreeRun().connectionLost) {
            // The archive can no longer be entered, so the session is moved to its subject; if
            // that is gone too, it goes one level up and the list is emptied. For
            // "/VL/Biology/May_2004" these are "/VL/Biology" and "/VL". runItems reads the item
            // count anew, so emptying the list ends its loop.
            const std::string parent = parentFolder(itemPath);
            if (!session()->SetFTPDirectory(parent)) {
                session()->SetFTPDirectory(parentFolder(parent));
                lv1->clearItems();
            }
        }
        platform::doEvents();
        if (state.cancelFlag) {
            pointersDefault();
            return false;
        }
        // The entry is taken out after the cancel test and with the connection intact, since it
        // should not go while the folder may still be there.
        if (storedSite && !remoteTreeRun().connectionLost) {
            if (level == "A") RemoveDirEntry(itemText, state.currentSubject);
            else RemoveCourseEntry(itemText);
        }
        showBarFull();
    } else {
        if (reconnectAndEnter(state.remoteRoot)) {
            pointersBusy();
            MoveOrDeleteRemote(itemPath, localPath, "fd", "");
        }
        pointersDefault();
        if (siteGoneFromServer()) eraseOffer();
    }
    return true;
}

bool frmFunctions::deleteItem(const std::string& listedFolder, const std::string& itemPath,
                              const std::string& itemText, const std::string& level) {
    ModuleState& state = moduleState();
    pointersBusy();
    pb1->setValue(pb1->min());
    pb1->setRange(0, 10);
    wizardState().progressCount = 0;
    setRunButtons(false);
    // Up to three passes, because one may leave something behind. The loop ends early once the
    // folder can no longer be entered, which shows that it is gone, and also on a cancel or a lost
    // connection.
    for (int pass = 0; pass < 3; ++pass) {
        setText(lblFile, itemPath);
        MoveOrDeleteRemote(itemPath, "", "fr", level);
        if (state.cancelFlag || remoteTreeRun().connectionLost) break;
        if (!session()->SetFTPDirectory(itemPath)) break;
    }
    platform::doEvents();
    pointersDefault();
    wizardState().runFinished = true;
    if (state.cancelFlag) return false;
    // Returns true so that runItems stops through its own test and the problem gets reported.
    if (remoteTreeRun().connectionLost) return true;

    if (level.empty()) {
        if (siteGoneFromServer()) eraseOffer();
    } else if (level == "C") {
        // A subject gets one more pass if its folder can still be entered. The directory is
        // compared with the path because a failed change would leave the session somewhere else.
        const std::string check = joinPath(listedFolder, itemText, '/');
        reconnectAndEnter(check);
        if (session()->GetFTPDirectory() == check) MoveOrDeleteRemote(itemPath, "", "fr", "C");
    }
    return true;
}

// Called when siteGoneFromServer has confirmed that the data is off the server. The settings file
// is deleted only after the user agrees, and a file that is already missing is passed over.
void frmFunctions::eraseOffer() {
    if (platform::MsgBox("Vellumo data is off your webserver.\r\nDo you want to erase your configuration file?",
                         platform::vbYesNo | platform::vbQuestion,
                         "Erase Vellumo Configuration Info") != platform::vbYes)
        return;
    std::string folder = moduleState().windowsFolder;
    if (folder.empty()) folder = platform::windowsFolder();
    // No separator is added here, so it has to be part of one of the two strings.
    const std::string file = folder + kSettingsFile;
    if (platform::FileSystemObject::FileExists(file)) platform::FileSystemObject::DeleteFile(file);
}

// Closes a download, move or delete run. loadLV goes first: it shows what is left on the server
// and turns the button into "&Exit". The status texts and buttons are then set before the message
// box, so they are right while it is open.
void frmFunctions::endOfRun() {
    ModuleState& state = moduleState();
    if (const std::int16_t n = listNumber()) loadLV(n);
    lblFile->setText("Done");
    lblSize->clear();
    setRunButtons(true);
    QApplication::beep();
    state.cancelFlag = false;
    wizardState().busyFlag = false;
    const char* title = state.moveFlag ? "Move Down Status" : state.maintOperation == 1 ? "Delete Status"
                                                                                      : "Copy Down Status";
    const RemoteTreeRun& run = remoteTreeRun();
    // The plain "Done." is kept for runs without a problem; otherwise the report lists what was
    // passed over.
    if (run.anyProblem())
        platform::MsgBox(RunProblemReport(run), platform::vbExclamation, title);
    else
        platform::MsgBox("Done.", platform::vbInformation, title);
}

// Uploads the local folder into the listed server folder. Unlike the other operations it reports
// its end itself, for the cancelled and the finished case, and does not use endOfRun.
void frmFunctions::copyUp(std::string listedFolder) {
    ModuleState& state = moduleState();
    WizardState& wizard = wizardState();
    setCaption("Uploading Files...");
    Label1->setText("Source Directory:");
    platform::ui::setMousePointer(platform::ui::vbHourglass);

    const std::string source = text(lblODir);
    // The folder goes up under its own name: "C:\Pics\My Trip" with "/VL" listed gives
    // "/VL/My_Trip". A source without a backslash is uploaded into the listed folder itself.
    if (source.find('\\') != std::string::npos) {
        std::string target = (listedFolder == "/" ? "/" : listedFolder + "/") +
                             platform::replaceAll(afterLastBackslash(source), " ", "_");
        session()->CreateFTPDirectory(target);
        // Entering the folder is the real test. The result of the creation is not looked at, since
        // the folder may be there from an earlier upload.
        if (!session()->SetFTPDirectory(target)) {
            platform::ui::setMousePointer(platform::ui::vbDefault);
            platform::MsgBox("Remote Directory could not be created.", platform::vbCritical, "Uploading Files");
            return;
        }
        listedFolder = target;
    }

    pb1->setValue(pb1->min());
    pb1->setRange(0, 10);
    wizard.progressCount = 0;
    wizard.progressMode = 1;
    lblFile->clear();
    pointersBusy();
    setRunButtons(false);
    FTPCopyUp(source, listedFolder);
    // Gives a waiting Cancel press the chance to set the flag before it is tested.
    platform::doEvents();

    if (state.cancelFlag) {
        pointersDefault();
        lblFile->setText("Cancelled by User");
        lblSize->clear();
        setRunButtons(true);
        wizard.runFinished = true;
        if (const std::int16_t n = listNumber()) loadLV(n);
        // cmdOK_Click returns before tail after a cancel, so the stage is adjusted here; otherwise
        // a stage of 0 or 4 would remain.
        stageFixUp();
        // Without a host there is nobody to tell.
        if (state.hostObject) state.hostObject->call("CallBack");
        // Cleared after loadLV, because slideShowOffer reads the flag to keep quiet about a
        // cancelled upload.
        state.cancelFlag = false;
        wizard.busyFlag = false;
        return;
    }

    showBarFull();
    pointersDefault();
    // Must precede loadLV, which uses it for the "&Exit" caption and, at the subject level, for
    // the slide show question.
    wizard.runFinished = true;
    if (const std::int16_t n = listNumber()) loadLV(n);
    lblFile->setText("Done");
    lblSize->clear();
    setRunButtons(true);
    QApplication::beep();
    if (remoteTreeRun().anyProblem())
        platform::MsgBox(RunProblemReport(remoteTreeRun()), platform::vbExclamation, "Copy Up Status");
    // slideShowFlag was set by the question inside loadLV. A slide show has had its own messages,
    // so frmRem is shown for the other uploads.
    if (!wizard.slideShowFlag) {
        platform::ui::Forms::get<frmRem>().showModal();
        platform::ui::Forms::unload<frmRem>();
    }
    // Put back so that the answer does not carry over to the next upload.
    wizard.slideShowFlag = false;
    runContinues_ = true;
}

// Moves on to stage 1, where the next OK means run. Stage 4 counts as well, because a typed site
// shows its list without leaving that stage; for categories it is left unchanged.
void frmFunctions::stageFixUp() {
    WizardState& wizard = wizardState();
    if (wizard.wizardStage == 0) wizard.wizardStage = 1;
    else if (wizard.wizardStage == 4 && (op1->isChecked() || op2->isChecked() || op3->isChecked()))
        wizard.wizardStage = 1;
}

// The common end of a click that went through: the list page becomes the current stage, and both
// flags are cleared so that the next Cancel closes the form at once.
void frmFunctions::tail() {
    stageFixUp();
    moduleState().cancelFlag = false;
    wizardState().busyFlag = false;
}

}  // namespace archivectl
