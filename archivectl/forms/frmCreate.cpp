#include "frmCreate.h"
#include "RuntimeErrorBox.h"

#include "CreateRun.h"
#include "CryptClient.h"
#include "FieldValidation.h"
#include "FileOpenDialog.h"
#include "FileSystemObject.h"
#include "Forms.h"
#include "GenerateRun.h"
#include "ListCombo.h"
#include "MenuPages.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PageParts.h"
#include "PageText.h"
#include "TrailingBackslash.h"
#include "PathMapper.h"
#include "Pictures.h"
#include "RegistryHelpers.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "SessionCalls.h"
#include "SiteTree.h"
#include "Strings.h"
#include "Twips.h"
#include "cDirList.h"
#include "cFTP.h"
#include "frmBuckets.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <filesystem>

namespace archivectl {

namespace {

using platform::ui::placeTwips;
namespace fso = platform;

constexpr int kCreateHeight = 5075;
constexpr int kYearCount = 100;
constexpr int kFirstYear = 2006;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr std::int16_t kMonthOrder[12] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};

const char* const kImageFilter = "Images(*.gif;*.jpg;*.png)|*.gif;*.jpg;*.png|Gif(*.gif)|*.gif|Jpeg(*.jpg)|*.jpg|"
                                 "Png(*.png)|*.png";
const char* const kSkinFilter = "StyleSheets(*.css)|*.css|All(*.*)|*.*|";
const char* const kUnselectQuestion = "Do you want to unselect the current file selected?";
const char* const kUnselectTitle = "Cancel Selected";

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QLineEdit* field) { return field->text().toStdString(); }
std::string s(const QLabel* label) { return label->text().toStdString(); }

// A step of the load or of a choice that may fail without ending the rest.
template <typename F>
void skipOnError(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A count key: empty reads 0, otherwise the whole-number part of its value.
int countValue(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::floor(platform::val(text)));
}

// Fills list with the non-empty stem<i> of section, stopping once the count reaches countKey.
void fillFromList(ListCombo* list, const std::string& section, const std::string& stem, const std::string& countKey) {
    const int wanted = countValue(ReadSetting(section, countKey));
    int added = 0;
    for (int i = 0; i <= 1000; ++i) {
        const std::string value = ReadSetting(section, stem + std::to_string(i));
        if (value.empty()) continue;
        list->addItem(value);
        if (++added >= wanted) break;
    }
}

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

QLineEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLabel* label(QWidget* parent, const char* caption, int left, int top, int width) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    placeTwips(l, left, top, width, 285);
    return l;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption) {
    auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
    f->setObjectName(name);
    return f;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The title of the pages for an archive and a subject: "Fall Term Archive - MATH".
std::string pageTitle(const std::string& archive, const std::string& subject, bool lowerRest) {
    std::string title;
    if (!archive.empty()) {
        std::string rest = archive.substr(1);
        if (lowerRest) rest = platform::lowerCase(rest);
        title = platform::upperCase(archive.substr(0, 1)) + rest + " Archive - " + platform::upperCase(subject);
    }
    return title;
}

int bottomTwips(const QWidget* w) { return platform::ui::topTwips(w) + platform::ui::heightTwips(w); }

}  // namespace

frmCreate::frmCreate() : Form("frmCreate") {
    setCaption("Create Directories");
    setClientSizeTwips(7215, 7500);
    buildControls();
    validation_ = new FieldValidation(this);
    connectHandlers();

    ModuleState& state = moduleState();
    if (state.fullInit) {
        skipOnError([&] {
            if (!state.ftpSession) {
                state.ftpSession = std::make_shared<ftpclient::cFTP>();
                state.ftpSession->SetTransferBinary();
            }
        });
        skipOnError([&] { state.cryptObject = mvcrypt::createCMVCrypt(); });
    }
}

frmCreate::~frmCreate() = default;

void frmCreate::buildControls() {
    FrData = frame(this, "FrData", "Data");
    placeTwips(FrData, 150, 60, 4425, 1965);
    Label2 = label(FrData, "School:", 120, 270, 1000);
    txtTid = textBox(FrData, "txtTid");
    placeTwips(txtTid, 1140, 240, 3135, 285);
    Label5 = label(FrData, "Dept:", 120, 600, 1000);
    txtDept = textBox(FrData, "txtDept");
    placeTwips(txtDept, 1140, 570, 3135, 285);
    lblSubject = label(FrData, "Subject:", 120, 930, 1000);
    txtCourse = textBox(FrData, "txtCourse");
    placeTwips(txtCourse, 1140, 900, 3135, 285);
    txtCourse->hide();
    cbDir = new ListCombo("cbDir", true, FrData);
    placeTwips(cbDir, 1140, 900, 3135, 315);
    lblArchive = label(FrData, "Archive:", 120, 1260, 1000);
    txtMainDir = textBox(FrData, "txtMainDir");
    placeTwips(txtMainDir, 1140, 1230, 3135, 285);
    txtMainDir->hide();
    cbarch = new ListCombo("cbarch", true, FrData);
    placeTwips(cbarch, 1140, 1230, 3135, 315);
    Label7 = label(FrData, "Instructor:", 120, 1590, 1000);
    txtInstr = textBox(FrData, "txtInstr");
    placeTwips(txtInstr, 1140, 1560, 3135, 285);

    FrRange = frame(this, "FrRange", "Date Range");
    placeTwips(FrRange, 4680, 60, 2430, 1965);
    cbStartMonth = new ListCombo("cbStartMonth", false, FrRange);
    placeTwips(cbStartMonth, 90, 270, 1440, 315);
    cbStartYear = new ListCombo("cbStartYear", false, FrRange);
    placeTwips(cbStartYear, 1560, 270, 810, 315);
    lblTo = label(FrRange, "TO:", 120, 630, 600);
    cbEndMonth = new ListCombo("cbEndMonth", false, FrRange);
    placeTwips(cbEndMonth, 90, 930, 1440, 315);
    cbEndYear = new ListCombo("cbEndYear", false, FrRange);
    placeTwips(cbEndYear, 1560, 930, 810, 315);
    cmdCustom = button(FrRange, "cmdCustom", "Custom &Folders");
    placeTwips(cmdCustom, 120, 1410, 1500, 375);
    lblCF = label(FrRange, "Off", 1740, 1460, 570);
    lblCF->setObjectName("lblCF");

    FrScope = frame(this, "FrScope", "Scope - Files");
    placeTwips(FrScope, 4680, 60, 2445, 1980);
    chkMainM = checkBox(FrScope, "chkMainM", "&Main Menu");
    placeTwips(chkMainM, 240, 360, 2000, 285);
    chkArchM = checkBox(FrScope, "chkArchM", "Ar&chive Menu");
    placeTwips(chkArchM, 240, 840, 2000, 285);
    chkArch = checkBox(FrScope, "chkArch", "&Archive");
    placeTwips(chkArch, 240, 1320, 2000, 285);

    FrFtp = frame(this, "FrFtp", "Ftp Site");
    placeTwips(FrFtp, 150, 2055, 6960, 1620);
    label(FrFtp, "Ftpsite:", 120, 300, 1000);
    txtFtp = textBox(FrFtp, "txtFtp");
    placeTwips(txtFtp, 1140, 270, 5640, 285);
    label(FrFtp, "UserID:", 120, 630, 1000);
    txtUserid = textBox(FrFtp, "txtUserid");
    placeTwips(txtUserid, 1140, 600, 2400, 285);
    label(FrFtp, "Password:", 3660, 630, 1000);
    txtPwd = textBox(FrFtp, "txtPwd");
    txtPwd->setEchoMode(QLineEdit::Password);
    placeTwips(txtPwd, 4680, 600, 2100, 285);
    label(FrFtp, "Website:", 120, 1080, 1000);
    txtBurl = textBox(FrFtp, "txtBurl");
    placeTwips(txtBurl, 1140, 1050, 5640, 285);

    chkSecure = checkBox(this, "chkSecure", "Secure FTP");
    placeTwips(chkSecure, 3600, 3720, 1500, 285);
    imglock = new QLabel(this);
    imglock->setObjectName("imglock");
    imglock->setPixmap(lockPicture());
    placeTwips(imglock, 3330, 3740, 240, 240);

    FrDetails = frame(this, "FrDetails", "Page Details");
    placeTwips(FrDetails, 150, 5835, 5805, 1335);
    label(FrDetails, "Instructor:", 120, 270, 1100);
    txtInstructor = textBox(FrDetails, "txtInstructor");
    txtInstructor->setText("Instructor Name");
    placeTwips(txtInstructor, 1260, 240, 4400, 285);
    label(FrDetails, "Main Title:", 120, 600, 1100);
    txtHeading = textBox(FrDetails, "txtHeading");
    txtHeading->setText("Heading");
    placeTwips(txtHeading, 1260, 570, 4400, 285);
    lblTitle = label(FrDetails, "Page Title:", 120, 930, 1100);
    txtTitle = textBox(FrDetails, "txtTitle");
    txtTitle->setText("Title");
    placeTwips(txtTitle, 1260, 900, 4400, 285);

    chkMenu = checkBox(this, "chkMenu", "&Blank UnChecked Files");
    placeTwips(chkMenu, 150, 5700, 2600, 285);

    FrFiles = frame(this, "FrFiles", "Files");
    placeTwips(FrFiles, 150, 3750, 6960, 1905);
    struct Picker {
        QToolButton** button;
        QLabel** path;
        const char* name;
        const char* caption;
    };
    const Picker pickers[] = {{&IMgB1, &lblSkin, "IMgB1", "Skin:"},
                              {&IMgB2, &lblPattern, "IMgB2", "Pattern:"},
                              {&ImgB3, &lblIcon, "ImgB3", "Logo:"},
                              {&ImgB4, &lblMenuChr, "ImgB4", "Menu Chr:"},
                              {&Image2, &lblTitleImg, "Image2", "Title Image:"}};
    const char* const labelNames[] = {"lblSkin", "lblPattern", "lblIcon", "lblMenuChr", "lblTitleImg"};
    int top = 240;
    for (std::size_t i = 0; i < std::size(pickers); ++i, top += 315) {
        QToolButton* b = new QToolButton(FrFiles);
        b->setObjectName(pickers[i].name);
        b->setText("...");
        b->setToolTip("Browse...");
        placeTwips(b, 120, top, 360, 285);
        label(FrFiles, pickers[i].caption, 600, top, 1100);
        QLabel* path = new QLabel(FrFiles);
        path->setObjectName(labelNames[i]);
        path->setFrameShape(QFrame::Panel);
        path->setFrameShadow(QFrame::Sunken);
        placeTwips(path, 1740, top, 5100, 285);
        *pickers[i].button = b;
        *pickers[i].path = path;
    }
    cd1 = new platform::ui::FileOpenDialog("cd1", this);
    imageDialog = new platform::ui::FileOpenDialog("opendlg", this);

    cmdView = button(this, "cmdView", "&Preview");
    placeTwips(cmdView, 6060, 6180, 1050, 420);
    cmdGo = button(this, "cmdGo", "&Create");
    placeTwips(cmdGo, 6060, 6600, 1050, 420);
    cmdExit = button(this, "cmdExit", "&Exit");
    placeTwips(cmdExit, 6060, 7020, 1050, 420);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    placeTwips(Image1, 150, 6720, 0, 0);

    FrMsg = new QFrame(this);
    FrMsg->setObjectName("FrMsg");
    FrMsg->setFrameShape(QFrame::Box);
    placeTwips(FrMsg, 2400, 2400, 2400, 600);
    lblMsg = new QLabel("Busy...", FrMsg);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    placeTwips(lblMsg, 60, 120, 2280, 360);
    FrMsg->hide();

    // The tab order of the design.
    QWidget* order[] = {txtTid,   txtDept,   cbDir,    cbarch,     txtInstr,      txtCourse,  txtMainDir,
                        cbStartMonth, cbStartYear, cbEndMonth, cbEndYear, cmdCustom, chkMainM,  chkArchM,
                        chkArch,  txtFtp,    txtUserid, txtPwd,    txtBurl,       chkSecure,  txtInstructor,
                        txtHeading, txtTitle, chkMenu,   cmdView,   cmdGo,         cmdExit};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmCreate::connectHandlers() {
    cbDir->onClick([this] { cbDir_Click(); });
    cbarch->onClick([this] { cbarch_Click(); });
    cbDir->onChange([this] { txtCourse->setText(cbDir->currentText()); });
    cbarch->onChange([this] { txtMainDir->setText(cbarch->currentText()); });
    connect(chkSecure, &QCheckBox::stateChanged, this, platform::ui::guard([this](int) { chkSecure_Click(); }));
    connect(cmdCustom, &QPushButton::clicked, this, platform::ui::guard([this] {
        if (!validation_->refused()) cmdCustom_Click();
    }));
    connect(cmdGo, &QPushButton::clicked, this, platform::ui::guard([this] {
        if (!validation_->refused()) cmdGo_Click();
    }));
    connect(cmdExit, &QPushButton::clicked, this, platform::ui::guard([this] {
        if (!validation_->refused()) cmdExit_Click();
    }));
    connect(cmdView, &QPushButton::clicked, this, platform::ui::guard([this] {
        if (!validation_->refused()) PreviewRun(*this);
    }));
    connect(Image2, &QToolButton::clicked, this, platform::ui::guard([this] { Image2_Click(); }));
    connect(IMgB1, &QToolButton::clicked, this, platform::ui::guard([this] { IMgB1_Click(); }));
    connect(IMgB2, &QToolButton::clicked, this, platform::ui::guard([this] { IMgB2_Click(); }));
    connect(ImgB3, &QToolButton::clicked, this, platform::ui::guard([this] { ImgB3_Click(); }));
    connect(ImgB4, &QToolButton::clicked, this, platform::ui::guard([this] { ImgB4_Click(); }));

    validation_->add(cbDir, [this] { return cbDir_Validate(); });
    validation_->add(cbarch, [this] { return cbarch_Validate(); });
    for (ListCombo* list : {cbStartMonth, cbStartYear, cbEndMonth, cbEndYear})
        validation_->add(list, [this, list] { return dateList_Validate(list); });
    for (QLineEdit* field : {txtTid, txtDept, txtInstr, txtFtp, txtUserid, txtPwd, txtBurl, txtTitle, txtHeading,
                             txtInstructor, txtCourse, txtMainDir})
        validation_->add(field, [this, field] { return field_Validate(field); });

    for (QWidget* w : std::initializer_list<QWidget*>{txtTid, txtDept, txtInstr, txtFtp, txtUserid, txtPwd, txtBurl,
                                                      cbDir, cbarch, cbStartMonth, cbStartYear, cbEndMonth,
                                                      cbEndYear, chkMainM, chkArchM, chkArch, chkMenu})
        w->installEventFilter(this);
}

// ---- Load -------------------------------------------------------------------------------------

void frmCreate::formLoad() {
    ModuleState& state = moduleState();
    std::string key;
    skipOnError([&] { key = settingsKey(); });
    cmdGo->setEnabled(true);
    FrDetails->hide();
    for (int i = 0; i < 12; ++i) state.monthNames[static_cast<std::size_t>(i)] = kMonthNames[i];
    if (!state.fullInit) return;

    skipOnError([&] {
        if (!state.cryptObject) state.cryptObject = mvcrypt::createCMVCrypt();
    });
    skipOnError([&] {
        state.programFolder = ftpclient::GetRegValueFolder(
            ftpclient::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe", "");
        if (state.programFolder.empty()) {
            state.programFolder =
                controlcommon::withTrailingBackslash(platform::windowsPath(std::filesystem::current_path().string()));
        }
    });

    if (state.createMode == 0) {
        skipOnError([&] { showStep(0); });
        skipOnError([&] {
            fillSubjectList();
            cbDir->show();
            cbarch->show();
        });
        cbDir->show();
        cbarch->show();
        chkSecure->setChecked(state.secureFtp);
    } else if (state.createMode == 2) {
        skipOnError([&] { showStep(2); });
    }

    loadStoredFields();
}

void frmCreate::fillSubjectList() {
    cbDir->clear();
    fillFromList(cbDir, kSettingsSection, "course", "numClasses");
    if (cbDir->count() == 0) return;
    cbDir->setListIndex(0);
    cbarch->clear();
    fillFromList(cbarch, cbDir->text(), "dir", "numDirs");
    if (cbarch->count() > 0) cbarch->setListIndex(0);
}

void frmCreate::fillDateLists() {
    ModuleState& state = moduleState();
    for (int i = 0; i < 12; ++i) state.monthOrder[static_cast<std::size_t>(i)] = kMonthOrder[i];
    for (ListCombo* list : {cbStartMonth, cbEndMonth}) {
        list->clear();
        for (int position = 0; position < 12; ++position)
            list->addItem(state.monthNames[static_cast<std::size_t>((position + 8) % 12)]);
        list->setCurrentIndex(0);
    }
    for (ListCombo* list : {cbStartYear, cbEndYear}) {
        list->clear();
        for (int i = 0; i < kYearCount; ++i) list->addItem(std::to_string(kFirstYear + i));
        list->setCurrentIndex(0);
    }
    const int year = QDate::currentDate().year();
    if (year > 2005 && year < 2106)
        for (ListCombo* list : {cbStartYear, cbEndYear}) list->setCurrentIndex(getIndex(*list, std::to_string(year)));
}

// Steps 8 to 26 of the load: the stored values of the subject the load ends on.
void frmCreate::loadStoredFields() {
    ModuleState& state = moduleState();
    std::string key;
    skipOnError([&] { key = settingsKey(); });
    auto decrypt = [&](const std::string& section, const std::string& name) {
        if (!state.cryptObject) throw platform::RuntimeError(91, "Object variable or With block variable not set");
        return q(state.cryptObject->DecryptText(ReadSetting(section, name), key));
    };

    txtTid->clear();
    txtCourse->clear();
    txtMainDir->clear();
    skipOnError([&] { fillDateLists(); });
    txtFtp->clear();
    txtUserid->clear();
    txtPwd->clear();
    skipOnError([&] {
        if (state.courseName.empty()) state.courseName = state.currentSubject = ReadSetting(kSettingsSection, "lastCourse");
        if (state.archName.empty()) state.archName = state.currentArchive = ReadSetting(kSettingsSection, "lastDir");
    });
    const std::string section = state.courseName;
    skipOnError([&] {
        const int i = FindIniEntry(kSettingsSection, "course", section, "numClasses");
        txtBurl->setText(i >= 0 ? q(ReadSetting(kSettingsSection, "burl" + std::to_string(i))) : QString());
    });
    skipOnError([&] {
        txtTid->setText(q(ReadSetting(section, "school")));
        txtDept->setText(q(ReadSetting(section, "dept")));
    });
    txtCourse->setText(q(platform::upperCase(state.courseName)));
    txtMainDir->setText(q(state.archName));
    skipOnError([&] {
        auto selectMonth = [&](ListCombo* list, const char* name) {
            const std::string value = ReadSetting(section, name);
            if (value.empty()) return;
            const int month = countValue(value);
            if (month < 1 || month > 12) return;
            list->setCurrentIndex(getIndex(*list, kMonthNames[month - 1]));
        };
        auto selectYear = [&](ListCombo* list, const char* name) {
            const std::string value = ReadSetting(section, name);
            if (!value.empty()) list->setCurrentIndex(getIndex(*list, value));
        };
        selectMonth(cbStartMonth, "startMonth");
        selectYear(cbStartYear, "startYear");
        selectMonth(cbEndMonth, "endMonth");
        selectYear(cbEndYear, "endYear");
    });
    skipOnError([&] { txtFtp->setText(decrypt(section, "ftpSite")); });
    skipOnError([&] {
        txtInstr->setText(q(ReadSetting(section, "tName")));
        txtInstructor->setText(txtInstr->text());
    });
    skipOnError([&] { txtUserid->setText(decrypt(section, "ftpUsid")); });
    txtHeading->setText(txtTid->text() + " - " + txtDept->text().toUpper());
    skipOnError([&] { txtPwd->setText(decrypt(section, "ftpPwd")); });
    skipOnError([&] {
        std::string title = s(txtTitle);
        if (!s(txtMainDir).empty()) title = pageTitle(s(txtMainDir), s(txtCourse), true);
        txtTitle->setText(q(ftpclient::ProperCase(platform::replaceAll(title, "_", " "))));
    });
    skipOnError([&] { loadCourseDirs(s(txtCourse), s(txtMainDir)); });
    showCustomFolders(state.useCustomFolders);
}

void frmCreate::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    QWidget* first = moduleState().createMode == 2 ? static_cast<QWidget*>(cbDir) : txtTid;
    if (usable(first)) first->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- Layout and lists -------------------------------------------------------------------------

bool frmCreate::showStep(std::int16_t mode) {
    using namespace platform::ui;
    chkMenu->setChecked(false);
    if (mode == 0) {
        FrFiles->hide();
        FrDetails->hide();
        chkMenu->hide();
        setHeightTwips(kCreateHeight);
        FrFiles->setEnabled(false);
        FrDetails->setEnabled(false);
        setCaption("Create Web Directory Structure");
        cmdGo->setText("&Create");
        FrScope->hide();
        FrRange->show();
        cbDir->hide();
        cbarch->hide();
        setTopTwips(FrFtp, topTwips(FrData) + platform::ui::heightTwips(FrData) + 100);
        setTopTwips(cmdGo, bottomTwips(FrFtp) + 400);
        setTopTwips(cmdExit, topTwips(cmdGo));
        setLeftTwips(cmdGo, leftTwips(cmdExit) - platform::ui::widthTwips(cmdExit) - 100);
        setTopTwips(Image1, topTwips(cmdExit) - 300);
        cmdView->setFocusPolicy(Qt::NoFocus);
        chkSecure->setEnabled(true);
        setTopTwips(chkSecure, bottomTwips(FrFtp) + 40);
        chkSecure->show();
        setTopTwips(imglock, bottomTwips(FrFtp) + 60);
        imglock->setVisible(chkSecure->isChecked());
        return true;
    }
    if (mode != 2) return true;

    FrDetails->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtTid, Label2, txtDept, Label5, txtInstr, Label7, FrRange, FrFtp})
        w->hide();
    chkArch->setChecked(true);
    FrScope->show();
    setTopTwips(FrFiles, topTwips(FrFtp));
    setTopTwips(FrDetails, bottomTwips(FrFiles) + 200);
    FrFiles->setEnabled(true);
    FrDetails->setEnabled(true);
    FrFiles->show();
    setTopTwips(chkMenu, bottomTwips(FrDetails) - 1500);
    chkMenu->show();
    chkSecure->setEnabled(false);
    setTopTwips(chkSecure, bottomTwips(FrFiles) + 40);
    chkSecure->show();
    setTopTwips(imglock, bottomTwips(FrFiles) + 60);
    imglock->setVisible(chkSecure->isChecked());
    setCaption("Generate HTML Reference Links Page");
    cmdGo->setText("&Generate");
    setTopTwips(FrFiles, topTwips(FrFtp) + 50);
    setTopTwips(cmdExit, bottomTwips(chkMenu) + 50);
    setTopTwips(cmdGo, topTwips(cmdExit));
    setTopTwips(cmdView, topTwips(cmdExit));
    setLeftTwips(cmdGo, leftTwips(cmdExit) - platform::ui::widthTwips(cmdGo) - 100);
    setLeftTwips(cmdView, leftTwips(cmdGo) - platform::ui::widthTwips(cmdView) - 100);
    setHeightTwips(bottomTwips(cmdExit) + 500);
    setTopTwips(Image1, topTwips(cmdExit) - 300);
    cmdView->setFocusPolicy(Qt::StrongFocus);

    cbDir->clear();
    fillFromList(cbDir, kSettingsSection, "course", "numClasses");
    if (cbDir->count() == 0) return true;
    cbDir->setListIndex(0);
    cbarch->clear();
    fillFromList(cbarch, cbDir->text(), "dir", "numDirs");
    if (cbarch->count() > 0) cbarch->setListIndex(0);
    return true;
}

bool frmCreate::loadArch() {
    ModuleState& state = moduleState();
    cbarch->clear();
    fillFromList(cbarch, cbDir->text(), "dir", "numDirs");
    if (cbarch->count() > 0) cbarch->setListIndex(0);
    state.archName = state.currentArchive = cbarch->text();
    return true;
}

std::int16_t frmCreate::getIndex(const ListControl& list, const std::string& text) const {
    const int count = list.listCount();
    for (int i = 0; i < count; ++i)
        if (list.list(i) == text) return static_cast<std::int16_t>(i);
    return -1;
}

// ---- Subject and archive choices ----------------------------------------------------------------

void frmCreate::cbDir_Click() {
    ModuleState& state = moduleState();
    skipOnError([&] { loadArch(); });
    state.courseName = state.currentSubject = cbDir->text();
    txtCourse->setText(q(cbDir->text()));
    skipOnError([&] { loadCourseSettings(cbDir->text()); });
    skipOnError([&] { loadCourseDirs(state.currentSubject, s(txtMainDir)); });
    fillPageTitles();
}

void frmCreate::cbarch_Click() {
    ModuleState& state = moduleState();
    try {
        state.currentSubject = cbDir->text();
        state.archName = state.currentArchive = cbarch->text();
        txtMainDir->setText(q(cbarch->text()));
        loadCourseDirs(state.currentSubject, state.currentArchive);
        fillPageTitles();
    } catch (const std::exception&) {
    }
}

// Instructor, title and heading from the subject settings last loaded.
void frmCreate::fillPageTitles() {
    const ModuleState& state = moduleState();
    txtInstructor->setText(q(state.courseSettings.tName));
    const std::string title = pageTitle(state.currentArchive, state.currentSubject, false);
    txtTitle->setText(q(ftpclient::ProperCase(platform::replaceAll(title, "_", " "))));
    txtHeading->setText(q(state.courseSettings.school + " - " + platform::upperCase(state.courseSettings.dept)));
}

// ---- Field checks -----------------------------------------------------------------------------

bool frmCreate::subjectOrArchiveCheck(ListCombo* list, bool subject) {
    const bool generate = moduleState().createMode == 2;
    std::string t = list->text();
    if (subject) t = platform::upperCase(t);
    t = platform::replaceAll(t, " ", "_");
    if (t.size() > kMaxNameLength) t.resize(kMaxNameLength);
    if (!subject) t = platform::lowerCase(t);
    if (t != list->text()) list->setText(t);

    const bool passed = ValidName(t, subject ? kSubjectCharacters : kArchiveCharacters);
    if (!passed) platform::MsgBox(kBadDataMessage, platform::vbCritical, kBadDataTitle);
    if (generate && list->listIndex() < 0) {
        list->setText("");
        if (list->count() > 0) list->setListIndex(0);
    }
    if (moduleState().createMode == 0 && getIndex(*list, t) == -1) list->addItem(list->text());
    return passed;
}

bool frmCreate::cbDir_Validate() { return subjectOrArchiveCheck(cbDir, true); }
bool frmCreate::cbarch_Validate() { return subjectOrArchiveCheck(cbarch, false); }

bool frmCreate::dateList_Validate(ListCombo* list) {
    if (getIndex(*list, list->text()) == -1 && list->count() > 0) list->setCurrentIndex(0);
    return true;
}

bool frmCreate::courseTextCheck(QLineEdit* field) {
    if (ValidName(s(field), "")) return true;
    const char* what = field == txtMainDir ? "Archive Name" : "Course Name";
    platform::MsgBox(std::string(what) + " contains invalid characters.\r\nPlease substitute \"_\" for spaces.",
                     platform::vbCritical, "Validation");
    field->selectAll();
    return false;
}

bool frmCreate::field_Validate(QLineEdit* field) {
    if (field == txtCourse || field == txtMainDir) return courseTextCheck(field);
    ModuleState& state = moduleState();
    const bool schoolData = field == txtTid || field == txtDept;
    if (schoolData) state.validationError = false;
    if (field == txtFtp) {
        std::string site = s(txtFtp);
        if (platform::lowerCase(site.substr(0, 6)) == "ftp://") site = site.substr(6);
        site = platform::replaceAll(site, "..", "");
        if (site != s(txtFtp)) txtFtp->setText(q(site));
    }
    const char* allowed = kTitleCharacters;
    if (field == txtTid || field == txtDept || field == txtInstr) allowed = kFreeTextCharacters;
    else if (field == txtFtp) allowed = kFtpSiteCharacters;
    else if (field == txtUserid) allowed = kUserIdCharacters;
    else if (field == txtPwd) allowed = kPasswordCharacters;
    else if (field == txtBurl) allowed = kWebAddressCharacters;
    if (ValidName(s(field), allowed)) return true;
    platform::MsgBox(kBadDataMessage, platform::vbCritical, kBadDataTitle);
    if (schoolData) state.validationError = true;
    return false;
}

// ---- Enter key --------------------------------------------------------------------------------

void frmCreate::focusIfUsable(QWidget* target) {
    if (usable(target)) target->setFocus(Qt::TabFocusReason);
}

void frmCreate::enterPressed(QWidget* field) {
    struct Step {
        QWidget* field;
        QWidget* next;
    };
    auto lineEdit = qobject_cast<QLineEdit*>(field);
    if (lineEdit) {
        if (!field_Validate(lineEdit)) return;
        if (field == txtInstr) {
            focusIfUsable(usable(cbStartMonth) ? static_cast<QWidget*>(cbStartMonth) : txtFtp);
            return;
        }
        const Step steps[] = {{txtTid, txtDept},   {txtDept, cbDir}, {txtFtp, txtUserid},
                              {txtUserid, txtPwd}, {txtPwd, txtBurl}, {txtBurl, cmdGo}};
        for (const Step& step : steps)
            if (step.field == field) focusIfUsable(step.next);
        return;
    }
    if (field == cbDir) {
        if (cbDir_Validate()) focusIfUsable(cbarch);
        return;
    }
    if (field == cbarch) {
        if (cbarch_Validate()) focusIfUsable(usable(txtInstr) ? static_cast<QWidget*>(txtInstr) : chkMainM);
        return;
    }
    if (auto* list = qobject_cast<ListCombo*>(field)) dateList_Validate(list);
    const Step steps[] = {{cbStartMonth, cbStartYear}, {cbStartYear, cbEndMonth}, {cbEndMonth, cbEndYear},
                          {cbEndYear, txtFtp},         {chkMainM, chkArchM},      {chkArchM, chkArch},
                          {chkMenu, cmdView}};
    for (const Step& step : steps)
        if (step.field == field) focusIfUsable(step.next);
}

bool frmCreate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* w = qobject_cast<QWidget*>(watched)) enterPressed(w);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field) QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return Form::eventFilter(watched, event);
}

// ---- Buttons ----------------------------------------------------------------------------------

void frmCreate::chkSecure_Click() { imglock->setVisible(chkSecure->isChecked()); }

void frmCreate::cmdCustom_Click() { platform::ui::Forms::get<frmBuckets>().showModal(); }

void frmCreate::cmdGo_Click() {
    if (moduleState().createMode == 2)
        GenerateRun(*this);
    else
        CreateRun(*this);
}

void frmCreate::cmdExit_Click() {
    ModuleState& state = moduleState();
    state.cancelFlag = true;
    if (state.runPending) {
        state.runPending = false;
        cmdGo_Click();
    }
    cmdGo->setEnabled(true);
    platform::ui::setMousePointer(platform::ui::vbDefault);
    unload();
}

bool frmCreate::formUnload() {
    if (moduleState().runPending) cmdGo_Click();
    platform::ui::setMousePointer(platform::ui::vbDefault);
    unsetCursor();
    return true;
}

// ---- Pickers -----------------------------------------------------------------------------------

// Cancelling a picker that holds a file asks whether to drop it.
static void askToUnselect(QLabel* label) {
    if (platform::trim(s(label)).empty()) return;
    if (platform::MsgBox(kUnselectQuestion, platform::vbYesNo | platform::vbQuestion, kUnselectTitle) == platform::vbYes)
        label->clear();
}

void frmCreate::pickPicture(QLabel* label, const char* folder, const char* title) {
    try {
        platform::ui::FileOpenDialog& dialog = *imageDialog;
        dialog.dialogTitle = title;
        dialog.filter = kImageFilter;
        dialog.filterIndex = 1;
        dialog.initDir = q(moduleState().programFolder + folder);
        dialog.fileName = label->text();
        dialog.cancelError = false;
        dialog.thumbnails = true;
        if (dialog.showOpen(this))
            label->setText(dialog.fileName);
        else
            askToUnselect(label);
    } catch (const std::exception&) {
    }
}

void frmCreate::Image2_Click() { pickPicture(lblTitleImg, "titles", "Get TitleBar Image"); }
void frmCreate::IMgB2_Click() { pickPicture(lblPattern, "patterns", "Get Desktop Pattern"); }
void frmCreate::ImgB3_Click() { pickPicture(lblIcon, "logos", "Get Archive Logo"); }
void frmCreate::ImgB4_Click() { pickPicture(lblMenuChr, "mchars", "Get Menu Character"); }

void frmCreate::IMgB1_Click() {
    try {
        cd1->fileName.clear();
        cd1->cancelError = true;
        cd1->initDir = q(moduleState().programFolder + "skins");
        cd1->filter = kSkinFilter;
        cd1->filterIndex = 1;
        cd1->dialogTitle = "Get Desktop Skin";
        cd1->thumbnails = false;
        cd1->showOpen(this);
        lblSkin->setText(cd1->fileName);
    } catch (const platform::RuntimeError& e) {
        if (e.number() == 32755) askToUnselect(lblSkin);
    } catch (const std::exception&) {
    }
}

// ---- Holders of the engine ----------------------------------------------------------------------

CreateFormFields frmCreate::createFields() const {
    CreateFormFields f;
    f.txtCourse = s(txtCourse);
    f.txtMainDir = s(txtMainDir);
    f.txtBurl = s(txtBurl);
    f.txtFtp = s(txtFtp);
    f.txtUserid = s(txtUserid);
    f.txtPwd = s(txtPwd);
    f.txtDept = s(txtDept);
    f.txtInstr = s(txtInstr);
    f.txtTid = s(txtTid);
    f.cbDir = cbDir->text();
    f.cbarch = cbarch->text();
    f.chkSecure = chkSecure->isChecked() ? 1 : 0;
    f.imglockVisible = !imglock->isHidden();
    f.lblCF = s(lblCF);
    // The lists' own state: a run switches their frame off while it reads them.
    f.dateListsEnabled = cbStartMonth->isEnabledTo(FrRange);
    f.cbStartMonth = cbStartMonth->toComboList();
    f.cbStartYear = cbStartYear->toComboList();
    f.cbEndMonth = cbEndMonth->toComboList();
    f.cbEndYear = cbEndYear->toComboList();
    return f;
}

void frmCreate::applyCreateFields(const CreateFormFields& f) {
    auto set = [](QLineEdit* field, const std::string& text) {
        if (s(field) != text) field->setText(q(text));
    };
    set(txtCourse, f.txtCourse);
    set(txtMainDir, f.txtMainDir);
    set(txtBurl, f.txtBurl);
    set(txtFtp, f.txtFtp);
    set(txtUserid, f.txtUserid);
    set(txtPwd, f.txtPwd);
    set(txtDept, f.txtDept);
    set(txtInstr, f.txtInstr);
    set(txtTid, f.txtTid);
    if (cbDir->text() != f.cbDir) cbDir->setText(f.cbDir);
    if (cbarch->text() != f.cbarch) cbarch->setText(f.cbarch);
    chkSecure->setChecked(f.chkSecure != 0);
    imglock->setVisible(f.imglockVisible);
    lblCF->setText(q(f.lblCF));
    for (ListCombo* list : {cbStartMonth, cbStartYear, cbEndMonth, cbEndYear}) list->setEnabled(f.dateListsEnabled);
    cbStartMonth->takeComboList(f.cbStartMonth);
    cbStartYear->takeComboList(f.cbStartYear);
    cbEndMonth->takeComboList(f.cbEndMonth);
    cbEndYear->takeComboList(f.cbEndYear);
}

PageGeneratorFields frmCreate::pageFields() const {
    PageGeneratorFields f;
    f.txtTitle = s(txtTitle);
    f.txtHeading = s(txtHeading);
    f.txtInstructor = s(txtInstructor);
    f.txtCourse = s(txtCourse);
    f.txtMainDir = s(txtMainDir);
    f.chkMainM = chkMainM->isChecked() ? 1 : 0;
    f.chkArchM = chkArchM->isChecked() ? 1 : 0;
    f.chkArch = chkArch->isChecked() ? 1 : 0;
    f.chkMenu = chkMenu->isChecked() ? 1 : 0;
    return f;
}

bool frmCreate::loadCourseSettings(const std::string& section) {
    CreateFormFields f = createFields();
    const bool loaded = LoadCourseSettings(section, f);
    applyCreateFields(f);
    return loaded;
}

std::int16_t frmCreate::loadCourseDirs(const std::string& subject, const std::string& archive) {
    CreateFormFields f = createFields();
    const std::int16_t result = LoadCourseDirs(subject, archive, f);
    applyCreateFields(f);
    return result;
}

bool frmCreate::saveBuckets(const std::string& subject, const std::string& archive, const BucketsFormFields& buckets) {
    CreateFormFields f = createFields();
    const bool saved = SaveBuckets(subject, archive, f, buckets);
    applyCreateFields(f);
    return saved;
}

void frmCreate::showCustomFolders(bool on) {
    lblCF->setText(on ? "On" : "Off");
    for (ListCombo* list : {cbStartMonth, cbStartYear, cbEndMonth, cbEndYear}) list->setEnabled(!on);
}

// ---- Remote folder tests ------------------------------------------------------------------------

bool frmCreate::DirectoryExists(const std::string& folder) {
    try {
        const std::string current = session::GetFTPDirectory();
        const bool entered = session::SetFTPDirectory(folder);
        if (entered) session::SetFTPDirectory(current);
        return entered;
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbOKOnly, "");
        return true;
    }
}

bool frmCreate::subDirExists() {
    try {
        const auto session = moduleState().ftpSession;
        if (!session) throw platform::RuntimeError(91, "Object variable or With block variable not set");
        const auto listing = session->Directory();
        if (!listing) return false;
        for (int i = 1; i <= listing->Count(); ++i)
            if (const auto entry = listing->Item(i); entry && entry->Directory) return true;
        return false;
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbOKOnly, "");
        return true;
    }
}

}  // namespace archivectl
