#include "BrowserWindow.h"
#include "BrowserWidget.h"

namespace platform::ui {

BrowserWindow::BrowserWindow(QWidget* parent) : QMainWindow(parent), browser_(new BrowserWidget("wb", this)) {
    setObjectName("frmBrowser");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(browser_);
    resize(1024, 768);
    connect(browser_, &QWebEngineView::titleChanged, this, [this](const QString& title) { setWindowTitle(title); });
}

}  // namespace platform::ui
