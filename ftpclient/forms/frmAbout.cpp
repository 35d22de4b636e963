#include "frmAbout.h"
#include "RuntimeErrorBox.h"
#include "LibraryVersion.h"

#include "Twips.h"

#include "FileSystemObject.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "Process.h"
#include "Registry.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace ftpclient {

namespace {

const char* const kSysInfoUnavailable = "System Information Is Unavailable At This Time";

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    platform::ui::placeTwips(l, left, top, width, height);
    return l;
}

QFrame* line(QWidget* parent, int left, int top, int width) {
    auto* l = new QFrame(parent);
    l->setObjectName("Line1");
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    platform::ui::placeTwips(l, left, top, width, 30);
    return l;
}

bool startFocused(const std::string& program) {
    platform::ProgramStart start;
    start.arguments = {program};
    start.style = platform::WindowStyle::Normal;
    return platform::startProgram(start) > 0;
}

}  // namespace

frmAbout::frmAbout() : Form("frmAbout") {
    setClientSizeTwips(5730, 3990);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    picIcon = label(this, "picIcon", "", 240, 240, 540, 540);
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1 = label(this, "Image1", "", 240, 1080, 540, 540);
    lblTitle = label(this, "lblTitle", "", 1050, 240, 4485, 480);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    lblVersion = label(this, "lblVersion", "", 1050, 780, 4485, 225);
    lblDescription = label(this, "lblDescription", "", 1050, 1125, 4485, 570);
    Label2 = label(this, "Label2", "by:", 1050, 1755, 360, 225);
    lblCompany = label(this, "lblCompany", "", 1440, 1755, 4095, 225);
    lblProduct = label(this, "lblProduct", "", 1050, 2040, 4485, 225);
    lblCopy = label(this, "lblCopy", "", 1050, 2325, 4485, 225);
    line(this, 225, 2640, 5295);
    line(this, 240, 2655, 5295);
    lblDisclaimer = label(this, "lblDisclaimer", "", 255, 2760, 3870, 825);
    Label1 = label(this, "Label1", "", 255, 3600, 3870, 225);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    platform::ui::placeTwips(cmdOK, 4245, 2760, 1260, 345);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    platform::ui::placeTwips(cmdSysInfo, 4260, 3210, 1245, 345);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, platform::ui::guard([this] { unload(); }));
    connect(cmdSysInfo, &QPushButton::clicked, this, platform::ui::guard([this] { StartSysInfo(); }));
}

void frmAbout::formLoad() {
    const LibraryVersion& v = libraryVersion();
    setCaption(QString::fromStdString("About " + v.title));
    lblVersion->setText(QString::fromStdString("version " + std::to_string(v.major) + "." + std::to_string(v.minor) +
                                               "." + std::to_string(v.revision)));
    lblTitle->setText(QString::fromStdString(v.title));
    lblDescription->setText(QString::fromStdString(v.fileDescription));
    lblCopy->setText(QString::fromStdString(v.legalCopyright));
    lblCompany->setText(QString::fromStdString(v.companyName));
    lblProduct->setText(QString::fromStdString(v.productName));
    lblDisclaimer->setText(QString::fromStdString(v.comments));
}

bool frmAbout::GetKeyValue(const std::string& rootKey, const std::string& keyName, const std::string& subKeyRef,
                           std::string& keyValue) {
    keyValue.clear();
    const auto value = platform::registry::getValue(rootKey + "\\" + keyName, subKeyRef);
    if (!value) return false;
    keyValue = *value;
    if (!keyValue.empty() && keyValue.back() == '\0') keyValue.pop_back();
    return true;
}

void frmAbout::StartSysInfo() {
    std::string sysInfoPath;
    bool started = false;
    if (GetKeyValue("HKLM", "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", sysInfoPath)) {
        started = startFocused(sysInfoPath);
    } else if (GetKeyValue("HKLM", "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", sysInfoPath)) {
        const std::string program = sysInfoPath + "\\MSINFO32.EXE";
        if (QFileInfo(QString::fromStdString(platform::hostPath(program))).isFile()) started = startFocused(program);
    }
    if (!started) platform::MsgBox(kSysInfoUnavailable, platform::vbOKOnly, libraryVersion().title);
}

}  // namespace ftpclient
