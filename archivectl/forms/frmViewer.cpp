#include "frmViewer.h"
#include "RuntimeErrorBox.h"

#include "ModuleState.h"
#include "Pictures.h"
#include "SettingsStore.h"

#include "LockLabel.h"
#include "PaintedPicture.h"
#include "ProgramFolder.h"

#include "BrowserWidget.h"
#include "Twips.h"

#include "CryptClient.h"
#include "RegistryHelpers.h"

#include "FileSystemObject.h"
#include "Process.h"
#include "MessageBox.h"
#include "Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <stdexcept>

namespace archivectl {

namespace {

const char* const kBrowserProgramName = "vbrowser";
constexpr unsigned kViewerColour = 0x00FEE0C0;
constexpr unsigned kButtonColour = 0x00DD9900;
constexpr int kLastEntry = 1000;

// Showing an archive's page did not work; the archive selection's failure path follows.
struct PageFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int width) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    platform::ui::placeTwips(b, left, 4350, width, 345);
    platform::ui::setBackColor(b, kButtonColour);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    platform::ui::placeTwips(l, left, top, width, height);
    return l;
}

// The viewer's 50 x 50 picture: a globe over a page.
QPixmap viewerPicture() {
    return controlcommon::paintedPicture(50, 50, [&](QPainter& p) {
        p.setPen(QColor(40, 70, 130));
        p.setBrush(Qt::white);
        p.drawRect(QRect(6, 4, 30, 40));
        for (int y = 12; y < 40; y += 6) p.drawLine(10, y, 30, y);
        p.setBrush(QColor(80, 150, 230));
        p.drawEllipse(QRect(22, 20, 26, 26));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(29, 20, 12, 26));
        p.drawLine(22, 33, 48, 33);
    });
}

std::string indexed(const char* stem, int i) { return stem + std::to_string(i); }

}  // namespace

frmViewer::frmViewer() : Form("frmViewer") {
    setCaption("Viewer");
    setBackColor(kViewerColour);
    // Fixed single border with minimise and maximise buttons: the viewer sizes itself.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    wb1 = new platform::ui::BrowserWidget("wb1", this);
    platform::ui::placeTwips(wb1, 90, 135, 8565, 4020);
    cmdMainM = button(this, "cmdMainM", "&Main Menu", 105, 1020);
    cmdArchM = button(this, "cmdArchM", "Ar&chive Menu", 1218, 1305);
    cmdArch = button(this, "cmdArch", "&Archive", 2616, 915);
    cmdUpdate = button(this, "cmdUpdate", "&Update", 3624, 915);
    cmdExit = button(this, "cmdExit", "&Exit", 4635, 915);

    cbSubject = new QComboBox(this);
    cbSubject->setObjectName("cbSubject");
    platform::ui::placeTwips(cbSubject, 4605, 4365, 2235, 315);
    cbArchive = new QComboBox(this);
    cbArchive->setObjectName("cbArchive");
    platform::ui::placeTwips(cbArchive, 6960, 4365, 2805, 315);

    chkpopup = new QCheckBox("&popup", this);
    chkpopup->setObjectName("chkpopup");
    platform::ui::placeTwips(chkpopup, 240, 4320, 1095, 375);
    platform::ui::setBackColor(chkpopup, kViewerColour);

    imglock = controlcommon::lockLabel(this, "imglock", lockPicture(), 1680, 4440);
    Image1 = label(this, "Image1", "", 135, 4155, 750, 750);
    Image1->setPixmap(viewerPicture());
    lblCourse = label(this, "lblCourse", "Subject:", 4650, 4170, 1470, 330);
    lblArch = label(this, "lblArch", "Archive:", 6975, 4170, 975, 210);
    for (QLabel* bold : {lblCourse, lblArch}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    lblHelp = label(this, "lblHelp", "(Click Below)", 8160, 4200, 1455, 255);
    platform::ui::setForeColor(lblHelp, 0x000000FF);
    lblHelp->setCursor(Qt::PointingHandCursor);
    lblHelp->setToolTip("Click control below and click an archive to select it");

    connect(cbSubject, &QComboBox::activated, this, platform::ui::guard([this](int) { cbSubject_Click(); }));
    connect(cbArchive, &QComboBox::activated, this, platform::ui::guard([this](int) { cbArchive_Click(); }));
    // A change of the box's value from code counts as a click, as it does on the check box.
    connect(chkpopup, &QCheckBox::stateChanged, this, platform::ui::guard([this](int) { chkpopup_Click(); }));
    connect(cmdMainM, &QPushButton::clicked, this, platform::ui::guard([this] { cmdMainM_Click(); }));
    connect(cmdArchM, &QPushButton::clicked, this, platform::ui::guard([this] { cmdArchM_Click(); }));
    connect(cmdArch, &QPushButton::clicked, this, platform::ui::guard([this] { cmdArch_Click(); }));
    connect(cmdUpdate, &QPushButton::clicked, this, platform::ui::guard([this] { cmdUpdate_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::ui::guard([this] { cmdExit_Click(); }));
    wb1->onNavigateComplete([this](const QString& address) { wb1_NavigateComplete2(address); });
}

std::string frmViewer::updatePageAddress(const std::string& webAddress, const std::string& subject,
                                         const std::string& archive) {
    return webAddress + "/" + "VL/" + subject + "/" + archive + "/update.htm";
}

std::string frmViewer::updateXmlAddress(const std::string& webAddress, const std::string& subject,
                                        const std::string& archive) {
    return webAddress + "/" + "VL/" + subject + "/" + archive + "/update.xml";
}

std::string frmViewer::browserProgram() {
    const ModuleState& state = moduleState();
    const std::string own = state.programFolder + kBrowserProgramName;
    if (!state.programFolder.empty() && platform::FileSystemObject::FileExists(own)) return own;
    return state.browserPath;
}

bool frmViewer::startBrowser(const std::string& address) {
    const std::string program = browserProgram();
    if (program.empty()) return false;
    platform::ProgramStart start;
    start.arguments = {program, address};
    start.style = platform::WindowStyle::Maximized;
    return platform::startProgram(start) > 0;
}

void frmViewer::formLoad() {
    ModuleState& state = moduleState();
    chkpopup->setChecked(platform::val(ReadSetting(kSettingsSection, "popup")) != 0);

    if (state.programFolder.empty()) {
        state.programFolder = ftpclient::GetRegValueFolder(ftpclient::HKEY_LOCAL_MACHINE, controlcommon::kAppPathsKey, "");
        state.programDrive = state.programFolder.substr(0, 1);
    }
    const std::string helpPage = state.programFolder + "instruct.htm";
    if (state.updateMode) wb1->navigate(QString::fromStdString(helpPage));

    if (QScreen* screen = QApplication::primaryScreen()) {
        const QSize size = screen->size();
        setWidthTwips(platform::ui::pixelsToTwips(size.width()) - 30);
        setHeightTwips(platform::ui::pixelsToTwips(size.height()) - 1000);
    }
    layoutControls();
    centreOver(QApplication::activeWindow());

    if (state.updateMode) {
        const int n = static_cast<int>(platform::valInt(ReadSetting(kSettingsSection, "numClasses")));
        subjectUrls.assign(static_cast<std::size_t>(std::max(n, 0) + 1), std::string());
        viewerLoading = true;
        cbSubject->clear();
        int j = 0;
        for (int i = 0; i < n; ++i) {
            int k = j;
            std::string subject;
            for (; k <= kLastEntry; ++k) {
                subject = ReadSetting(kSettingsSection, indexed("course", k));
                if (!subject.empty()) {
                    subjectUrls[static_cast<std::size_t>(i)] = ReadSetting(kSettingsSection, indexed("burl", k));
                    break;
                }
            }
            j = k + 1;
            if (!subject.empty()) cbSubject->addItem(QString::fromStdString(subject));
        }
        if (cbSubject->count() > 0) selectSubject(0);
        wb1->setVisible(cbSubject->count() > 0);
        viewerLoading = false;
    }
    if (state.previewMode) wb1->navigate(QString::fromStdString(helpPage));
}

void frmViewer::selectSubject(int index) {
    {
        const QSignalBlocker quiet(cbSubject);
        cbSubject->setCurrentIndex(index);
    }
    cbSubject_Click();
}

void frmViewer::selectArchive(int index) {
    {
        const QSignalBlocker quiet(cbArchive);
        cbArchive->setCurrentIndex(index);
    }
    cbArchive_Click();
}

void frmViewer::cbSubject_Click() {
    // Each step stands alone: a failing one is passed over.
    std::string key;
    try {
        key = settingsKey();
    } catch (const std::exception&) {
    }
    if (cbSubject->currentIndex() < 0 && cbSubject->count() > 0) {
        const QSignalBlocker quiet(cbSubject);
        cbSubject->setCurrentIndex(0);
    }
    const std::string subject = cbSubject->currentText().toStdString();
    const int m = static_cast<int>(platform::valInt(ReadSetting(subject, "numDirs")));

    cbArchive->clear();
    int j = 0;
    for (int i = 0; i < m; ++i) {
        int k = j;
        std::string archive;
        for (; k <= kLastEntry; ++k) {
            archive = ReadSetting(subject, indexed("dir", k));
            if (!archive.empty()) {
                const int entry = FindIniEntry(kSettingsSection, "course", subject, "numClasses");
                const int position = cbSubject->currentIndex();
                if (position >= 0 && static_cast<std::size_t>(position) < subjectUrls.size())
                    subjectUrls[static_cast<std::size_t>(position)] =
                        entry >= 0 ? ReadSettingUntrimmed(kSettingsSection, indexed("burl", entry)) : std::string();
                break;
            }
        }
        j = k + 1;
        if (!archive.empty()) cbArchive->addItem(QString::fromStdString(archive));
    }

    imglock->setVisible(lockShown(subject));

    if (cbArchive->count() > 0) {
        viewerLoading = true;
        selectArchive(0);
        viewerLoading = false;
    }
}

bool frmViewer::lockShown(const std::string& subject) {
    ModuleState& state = moduleState();
    try {
        if (!state.cryptObject) state.cryptObject = mvcrypt::createCMVCrypt();
    } catch (const std::exception&) {
    }
    const std::string secure = ReadSetting(subject, "secure");
    if (secure.empty() || !state.cryptObject) return false;
    try {
        return platform::val(state.cryptObject->DecryptText(secure, settingsKey())) != 0;
    } catch (const std::exception&) {
        return false;  // not cipher text of this installation
    }
}

std::string frmViewer::selectedSubjectUrl() const {
    const int position = cbSubject->currentIndex();
    if (position < 0 || static_cast<std::size_t>(position) >= subjectUrls.size()) return {};
    return subjectUrls[static_cast<std::size_t>(position)];
}

void frmViewer::cbArchive_Click() {
    if (viewerLoading) return;
    refreshPending = true;
    try {
        showArchivePage();
    } catch (const std::exception&) {
        ModuleState& state = moduleState();
        if (state.hostObject) {
            // Ends the program inside the main program.
            platform::ObjectRef host = state.hostObject;
            try {
                host->call("CallBack");
            } catch (const std::exception&) {
            }
            return;
        }
        popupFallback();
    }
}

void frmViewer::showArchivePage() {
    if (cbArchive->currentIndex() < 0 && cbArchive->count() > 0) {
        const QSignalBlocker quiet(cbArchive);
        cbArchive->setCurrentIndex(0);
    }
    if (cbSubject->currentIndex() < 0 && cbSubject->count() > 0) {
        const QSignalBlocker quiet(cbSubject);
        cbSubject->setCurrentIndex(0);
    }
    const std::string subject = cbSubject->currentText().toStdString();
    const std::string archive = cbArchive->currentText().toStdString();
    const std::string webAddress = selectedSubjectUrl();
    // The Website field is optional: such a subject has no published pages to show, which is
    // no failure of the viewer.
    if (platform::trim(webAddress).empty()) {
        platform::MsgBox("The subject " + subject + " has no web address, so its pages cannot be shown.\r\n"
                         "Enter its Website in Create to publish it.",
                         platform::vbInformation, "Viewer");
        return;
    }
    if (chkpopup->isChecked()) {
        if (!startBrowser(updateXmlAddress(webAddress, subject, archive)))
            throw PageFailure("the browser program could not be started");
        return;
    }
    wb1->navigate2(QString::fromStdString(updatePageAddress(webAddress, subject, archive)));
}

// Without a host the viewer switches to the browser program for good.
void frmViewer::popupFallback() {
    chkpopup->setChecked(true);
    const std::string subject = cbSubject->currentText().toStdString();
    const std::string archive = cbArchive->currentText().toStdString();
    startBrowser(updateXmlAddress(selectedSubjectUrl(), subject, archive));
}

void frmViewer::chkpopup_Click() {
    WriteSetting(kSettingsSection, "popup", chkpopup->isChecked() ? "1" : "0");
}

void frmViewer::openLocalPage(const std::string& relativePath) {
    startBrowser("file://" + moduleState().programFolder + relativePath);
}

void frmViewer::cmdMainM_Click() { openLocalPage("index.htm"); }
void frmViewer::cmdArchM_Click() { openLocalPage("Course\\index.htm"); }
void frmViewer::cmdArch_Click() { openLocalPage("Course\\Archive\\index.htm"); }

void frmViewer::cmdUpdate_Click() {
    refreshPending = true;
    openLocalPage("Course\\Archive\\update.htm");
}

void frmViewer::cmdExit_Click() { unload(); }

void frmViewer::wb1_NavigateComplete2(const QString&) {
    if (!refreshPending) return;
    refreshPending = false;
    wb1->refresh2();
}

void frmViewer::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    layoutControls();
}

void frmViewer::layoutControls() {
    namespace ui = platform::ui;
    const int W = widthTwips();
    const int H = heightTwips();
    // A minimised or tiny viewer has no room: the layout stops where a size would go negative.
    if (W - 300 < 0 || H - 1300 < 0) return;
    const bool update = moduleState().updateMode;
    ui::setWidthTwips(wb1, W - 300);
    ui::setHeightTwips(wb1, H - 1300);
    for (QWidget* b : {static_cast<QWidget*>(cmdMainM), static_cast<QWidget*>(cmdArchM),
                       static_cast<QWidget*>(cmdArch), static_cast<QWidget*>(cmdUpdate)})
        ui::setTopTwips(b, H - 1000);
    ui::setTopTwips(cbSubject, H - 750);
    ui::setTopTwips(cbArchive, H - 750);
    ui::setTopTwips(cmdExit, H - 1000);
    if (update) {
        ui::setTopTwips(cmdExit, H - 1032);
        ui::setLeftTwips(cmdExit, ui::leftTwips(cbArchive) + ui::widthTwips(cbArchive) + 100);
    }
    ui::setTopTwips(Image1, H - 1140);
    ui::setLeftTwips(Image1, update ? ui::leftTwips(cbSubject) - ui::widthTwips(Image1) - 100
                                : ui::leftTwips(cmdExit) + ui::widthTwips(cmdExit) + 100);
    ui::setTopTwips(imglock, H - 1000);
    ui::setLeftTwips(imglock, ui::leftTwips(chkpopup) + ui::widthTwips(chkpopup));
    for (QLabel* l : {lblCourse, lblArch, lblHelp}) {
        l->setVisible(update);
        if (update) ui::setTopTwips(l, H - 1040);
    }
    if (update) {
        ui::setLeftTwips(lblCourse, ui::leftTwips(cbSubject));
        ui::setLeftTwips(lblArch, ui::leftTwips(cbArchive));
        ui::setLeftTwips(lblHelp, ui::leftTwips(cbArchive) + 800);
        ui::setTopTwips(chkpopup, H - 1032);
        chkpopup->setVisible(true);
    }
}

}  // namespace archivectl
