#include "BrowserPage.h"
#include "ControlHost.h"

#include "MessageBox.h"

#include <cstdio>

namespace platform::ui {

namespace {
const QString kHostMark = QStringLiteral("\u0001vellumo-host\u0001");
const char* const kPageBoxTitle = "Web Page";
}  // namespace

BrowserPage::BrowserPage(ControlHost& host, QObject* parent) : QWebEnginePage(parent), host_(host) {}

void BrowserPage::javaScriptAlert(const QUrl&, const QString& msg) {
    platform::MsgBox(msg.toStdString(), platform::vbExclamation, kPageBoxTitle);
}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    return platform::MsgBox(msg.toStdString(), platform::vbOKCancel | platform::vbQuestion, kPageBoxTitle) ==
           platform::vbOK;
}

bool BrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
    if (msg.startsWith(kHostMark)) {
        *result = host_.handleMessage(securityOrigin, msg.mid(kHostMark.size()));
        return true;
    }
    std::string answer;
    const bool ok = platform::dialogService().inputBox(msg.toStdString(), kPageBoxTitle,
                                                        defaultValue.toStdString(), answer);
    *result = QString::fromStdString(answer);
    return ok;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                           const QString& source) {
    // Script errors of a page are worth seeing while a page is being built; nothing else is.
    if (level == ErrorMessageLevel && qEnvironmentVariableIsSet("VELLUMO_BROWSER_CONSOLE"))
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(source), line, qPrintable(message));
}

}  // namespace platform::ui
