#pragma once
// The page of the browser widget: carries the hosting script's messages to the control
// host and sends the page's own alert, confirm and prompt boxes through the dialog service.
#include <QWebEnginePage>

namespace platform::ui {

class ControlHost;

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    BrowserPage(ControlHost& host, QObject* parent);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    ControlHost& host_;
};

}  // namespace platform::ui
