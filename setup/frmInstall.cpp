#include "frmInstall.h"
#include "RuntimeErrorBox.h"
#include "frmMsg.h"
#include "frmSupport.h"

#include "Forms.h"
#include "Screen.h"
#include "Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace setup {

using platform::ui::placeTwips;

namespace {

std::optional<InstallerStart>& startOptions() {
    static std::optional<InstallerStart> options;
    return options;
}

std::function<void()>& endedHandler() {
    static std::function<void()> handler;
    return handler;
}

// The install button's two faces: lit while the mouse is over it, plain elsewhere.
QPixmap buttonPicture(bool lit) {
    QPixmap picture(platform::ui::twipsToPixels(2400), platform::ui::twipsToPixels(900));
    picture.fill(lit ? QColor(0x30, 0x80, 0xE0) : QColor(0x20, 0x50, 0xA0));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, "Install");
    return picture;
}

}  // namespace

frmInstall::frmInstall() : Form("frmInstall") {
    setClientSizeTwips(6000, 3000);
    setMouseTracking(true);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(buttonPicture(true));
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setPixmap(buttonPicture(false));
    Image2->hide();
    cmdInstall = new QPushButton(this);
    cmdInstall->setObjectName("cmdInstall");
    placeTwips(cmdInstall, 1800, 840, 2400, 900);
    cmdInstall->setIcon(Image2->pixmap());
    cmdInstall->setIconSize(Image2->pixmap().size());
    cmdInstall->setFlat(true);
    cmdInstall->installEventFilter(this);
    cmdInstall->setMouseTracking(true);
    connect(cmdInstall, &QPushButton::clicked, this, platform::ui::guard([this] { cmdInstall_Click(); }));
    cmdCan = new QPushButton("&Exit", this);
    cmdCan->setObjectName("cmdCan");
    placeTwips(cmdCan, 4560, 2400, 1200, 420);
    connect(cmdCan, &QPushButton::clicked, this, platform::ui::guard([this] { cmdCan_Click(); }));
}

void frmInstall::setStartOptions(const InstallerStart& start) { startOptions() = start; }
void frmInstall::setEndedHandler(std::function<void()> ended) { endedHandler() = std::move(ended); }

void frmInstall::installHooks() {
    installer_.hooks.showProgress = [](const std::string& what) {
        frmMsg& progress = platform::ui::Forms::get<frmMsg>();
        progress.showModeless();
        progress.setInstalling(QString::fromStdString(what));
    };
    installer_.hooks.closeProgress = [] { platform::ui::Forms::unload<frmMsg>(); };
    installer_.hooks.waitCursor = [this](bool wait) {
        platform::ui::setMousePointer(wait ? platform::ui::vbHourglass : platform::ui::vbDefault);
        if (wait)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    };
    installer_.hooks.hideWindow = [this] { hide(); };
}

void frmInstall::formLoad() {
    installHooks();
    const InstallerStart start = startOptions().value_or(installerStartFromProcess(0, nullptr));
    batch_ = start.batch;
    startFlow_ = installer_.start(start.environment, start.majorVersion, start.minorVersion);
    if (startFlow_ == Flow::Quit) {
        quitting_ = true;
        return;
    }
    setCaption("Mardelvo September 2008 Vellumo with Video Help Install");
}

void frmInstall::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!installer_.activated) QTimer::singleShot(0, this, [this] { firstActivation(); });
}

void frmInstall::firstActivation() {
    if (installer_.activated) return;
    const Flow flow = installer_.activate(batch_);
    if (flow == Flow::Continue && !installer_.str1.empty()) platform::ui::Forms::get<frmSupport>().showModal();
    follow(flow);
}

void frmInstall::cmdInstall_Click() { follow(installer_.install()); }

void frmInstall::cmdCan_Click() {
    installer_.RemoveStartUp();
    unload();
}

void frmInstall::follow(Flow flow) {
    if (flow == Flow::Continue) return;
    if (flow == Flow::Quit) quitting_ = true;
    unload();
}

bool frmInstall::queryUnload(UnloadMode mode) {
    if (mode == UnloadMode::FromControlMenu) installer_.RemoveStartUp();
    return true;
}

bool frmInstall::formUnload() {
    // Ending at once leaves the setup files and the StartUp shortcut for the next start.
    if (!quitting_) installer_.cleanup();
    platform::ui::Forms::unload<frmSupport>();
    platform::ui::Forms::unload<frmMsg>();
    if (endedHandler()) endedHandler()();
    return true;
}

void frmInstall::mouseMoveEvent(QMouseEvent* event) {
    cmdInstall->setIcon(Image2->pixmap());
    Form::mouseMoveEvent(event);
}

bool frmInstall::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdInstall && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        cmdInstall->setIcon(Image1->pixmap());
    return Form::eventFilter(watched, event);
}

}  // namespace setup
