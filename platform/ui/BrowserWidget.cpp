#include "BrowserWidget.h"
#include "BrowserAddress.h"
#include "BrowserPage.h"
#include "BrowserWindow.h"
#include "BrowserWindowObject.h"
#include "ControlHost.h"
#include "ControlHostingScript.h"

#include <QEvent>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <unistd.h>

namespace platform::ui {

void BrowserWidget::prepareProcess() {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Without a display server there is no GPU to use; software drawing also lets grab() work.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}

BrowserWidget::BrowserWidget(const QString& name, QWidget* parent)
    : QWebEngineView(parent), host_(std::make_unique<ControlHost>(this)) {
    setObjectName(name);
    windowObject_ = std::make_shared<BrowserWindowObject>(this);
    auto* page = new BrowserPage(*host_, this);
    QWebEngineScript hosting;
    hosting.setName("vellumo-control-hosting");
    hosting.setInjectionPoint(QWebEngineScript::DocumentCreation);
    hosting.setWorldId(QWebEngineScript::MainWorld);
    hosting.setRunsOnSubFrames(false);
    hosting.setSourceCode(QString::fromUtf8(kControlHostingScript));
    page->scripts().insert(hosting);
    // The system's pages open their documents in pop-up windows and read local files.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    setPage(page);

    connect(page, &QWebEnginePage::loadStarted, this, [this] { busy_ = true; });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        busy_ = false;
        const QString address = locationURL();
        emit navigateComplete(address, ok);
        if (navigateComplete_) navigateComplete_(address);
        if (documentComplete_) documentComplete_(address);
    });
    connect(page, &QWebEnginePage::windowCloseRequested, this, &BrowserWidget::requestWindowClose);
}

BrowserWidget::~BrowserWidget() {
    host_->clear();
    // The page goes before the widget so that no page message reaches a half-gone host.
    delete page();
}

void BrowserWidget::navigate(const QString& address) { load(browserUrl(address)); }

void BrowserWidget::refresh() { reload(); }

void BrowserWidget::refresh2(int level) {
    if (level == 3)
        page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else
        reload();
}

QString BrowserWidget::locationURL() const { return url().toString(); }

QString BrowserWidget::locationName() const { return title().isEmpty() ? locationURL() : title(); }

void BrowserWidget::requestWindowClose() {
    emit windowClosing();
    if (!closesWindow_) return;
    // Later, not now: the request may come from inside a control's call from the page.
    QTimer::singleShot(0, window(), [target = window()] { target->close(); });
}

}  // namespace platform::ui

namespace platform::ui {

namespace {

// Closes a page's window when the window it was opened from is hidden or closed.
class OwnerWatch : public QObject {
public:
    OwnerWatch(QWidget* owner, QWidget* opened) : QObject(opened), opened_(opened) { owner->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QTimer::singleShot(0, opened_, [opened = opened_] { opened->close(); });
        return false;
    }

private:
    QWidget* opened_;
};

}  // namespace

QWebEngineView* BrowserWidget::createWindow(QWebEnginePage::WebWindowType) {
    // A window of the window the page is in: it stays above that window, takes input while
    // that window is modal, and goes when that window goes.
    QWidget* owner = window();
    auto* opened = new BrowserWindow(owner);
    opened->setAttribute(Qt::WA_DeleteOnClose, true);
    new OwnerWatch(owner, opened);
    opened->show();
    return &opened->browser();
}

}  // namespace platform::ui
