#pragma once
// The web browser control over Qt WebEngine: Navigate, Navigate2, Refresh, Refresh2,
// LocationURL and the NavigateComplete and DocumentComplete events; it hosts the
// system's controls in the pages it shows (see ControlHost). The page's window object,
// as a control receives it, closes the window the widget is in.
#include "Dispatch.h"

#include <QWebEngineView>

#include "RuntimeErrorBox.h"

#include <functional>
#include <memory>

namespace platform::ui {

class ControlHost;

class BrowserWidget : public QWebEngineView {
    Q_OBJECT
public:
    explicit BrowserWidget(const QString& name, QWidget* parent = nullptr);
    ~BrowserWidget() override;

    // Call before the QApplication exists: Qt WebEngine's process settings (its sandbox
    // cannot run as root, so it is off for root only).
    static void prepareProcess();

    // Addresses as the system gives them: web addresses, Windows paths, file addresses.
    void navigate(const QString& address);
    void navigate2(const QString& address) { navigate(address); }
    void refresh();
    // Level 3 (REFRESH_COMPLETELY) reloads past the cache.
    void refresh2(int level = 0);
    void stop() { QWebEngineView::stop(); }
    QString locationURL() const;
    QString locationName() const;
    bool busy() const { return busy_; }

    // When the page's window is closed (window.close() or the window object's Close):
    // the WindowClosing event, then, unless turned off, the top-level window closes.
    void setClosesWindow(bool closes) { closesWindow_ = closes; }
    void requestWindowClose();

    // Fired when a page has loaded (ok false when it failed); the address loaded.
    void onNavigateComplete(std::function<void(const QString&)> handler) { navigateComplete_ = guard(std::move(handler)); }
    void onDocumentComplete(std::function<void(const QString&)> handler) { documentComplete_ = guard(std::move(handler)); }

    ControlHost& controlHost() { return *host_; }
    platform::ObjectRef windowObject() const { return windowObject_; }

protected:
    // Pages that open windows (window.open, target="_blank") get a browser window of their own.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;

signals:
    void navigateComplete(const QString& url, bool ok);
    void windowClosing();

private:
    std::unique_ptr<ControlHost> host_;
    platform::ObjectRef windowObject_;
    bool closesWindow_ = true;
    bool busy_ = false;
    std::function<void(const QString&)> navigateComplete_;
    std::function<void(const QString&)> documentComplete_;
};

}  // namespace platform::ui
