#include "frmVellumo.h"
#include "Forms.h"
#include "HostInterface.h"

#include "ControlFace.h"
#include "Screen.h"
#include "Twips.h"

#include "ClassRegistry.h"
#include "MessageBox.h"
#include "RuntimeError.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace mainprog {

namespace {

constexpr unsigned kWindowColour = 0x00FFE8D9;
const char* const kCallBackPrompt = "Ftp operation was cancelled by a user.\r\nThis application is about to shutdown.";
const char* const kCallBackTitle = "FTP Operation Terminated by User";

// The window's 320 x 200 background picture: light blue with faint ruled lines.
QPixmap backgroundPicture() {
    QPixmap picture(320, 200);
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 320, 200);
    shade.setColorAt(0, QColor(217, 232, 255));
    shade.setColorAt(1, QColor(190, 212, 245));
    p.fillRect(picture.rect(), shade);
    p.setPen(QColor(200, 220, 250));
    for (int y = 8; y < 200; y += 12) p.drawLine(0, y, 320, y);
    return picture;
}

// The framed 300 x 75 picture below the control.
QPixmap bannerPicture() {
    QPixmap picture(300, 75);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 75);
    shade.setColorAt(0, QColor(40, 80, 150));
    shade.setColorAt(1, QColor(20, 40, 90));
    p.fillRect(picture.rect(), shade);
    QFont title("Serif", 22, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(255, 240, 200));
    p.drawText(QRect(0, 4, 300, 44), Qt::AlignCenter, "Vellumo");
    QFont line("Sans", 9);
    p.setFont(line);
    p.setPen(QColor(220, 230, 250));
    p.drawText(QRect(0, 46, 300, 22), Qt::AlignCenter, "Course archives on the school web site");
    return picture;
}

}  // namespace

std::function<void()>& frmVellumo::endProgram() {
    static std::function<void()> end = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    return end;
}

// The program's main opens this form; it joins the register of forms from here.
[[maybe_unused]] const bool frmVellumoRegistered = platform::ui::Forms::registerKind<frmVellumo>();

frmVellumo::frmVellumo() : Form("frmVellumo") {
    setCaption("Vellumo");
    setBackColor(kWindowColour);
    // Fixed single border: no minimise or maximise button, not resizable.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(4680, 2445);
    setFixedSize(size());
    background_ = backgroundPicture();

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1->setLineWidth(1);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(bannerPicture());
    platform::ui::placeTwips(Image1, 60, 1125, 4560, 1185);
    automation_ = std::make_shared<HostInterface>(*this);
}

frmVellumo::~frmVellumo() { releaseControl(); }

void frmVellumo::formLoad() {
    // Creating the control runs the library's start-up, then the control's initialisation.
    VellumoFtp1 = platform::createObject(kVellumoFtpClassId);
    if (auto* face = static_cast<platform::ui::ControlFace*>(VellumoFtp1->queryInterface(platform::ui::kControlFace));
        face && face->face()) {
        VellumoFtp1Face = face->face();
        VellumoFtp1Face->setParent(this);
        // The control keeps the size it asks for (its buttons are 600 twips high); the host
        // only places it.
        const QRect asked = platform::ui::twipsGeometry(VellumoFtp1Face);
        platform::ui::placeTwips(VellumoFtp1Face, 240, 240, asked.width(), asked.height());
        VellumoFtp1Face->show();
    }
    platform::VariantArgs args{platform::Variant(automation_)};
    VellumoFtp1->call("loadfunc", args);
}

bool frmVellumo::formUnload() {
    releaseControl();
    return true;
}

void frmVellumo::releaseControl() {
    // The face belongs to the control: it goes back before the control is released.
    if (VellumoFtp1Face) {
        VellumoFtp1Face->hide();
        VellumoFtp1Face->setParent(nullptr);
    }
    VellumoFtp1Face = nullptr;
    VellumoFtp1.reset();
}

void frmVellumo::CallBack() {
    platform::ui::setMousePointer(platform::ui::vbDefault);
    unsetCursor();
    platform::MsgBox(kCallBackPrompt, platform::vbExclamation, kCallBackTitle);
    endProgram()();
}

void frmVellumo::paintEvent(QPaintEvent* event) {
    Form::paintEvent(event);
    // Drawn unscaled from the top-left corner; the client area cuts it.
    QPainter(this).drawPixmap(0, 0, background_);
}

}  // namespace mainprog
