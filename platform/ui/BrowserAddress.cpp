#include "BrowserAddress.h"

#include "PathMapper.h"

#include <QRegularExpression>

namespace platform::ui {

namespace {
// "C:\..." or "C:/..." after any run of slashes.
const QRegularExpression kDrivePath(R"(^[/\\]*([A-Za-z]:[/\\].*|[A-Za-z]:)$)");
}

QUrl browserUrl(const QString& address) {
    const QString text = address.trimmed();
    QString windowsPath;
    if (auto m = kDrivePath.match(text); m.hasMatch())
        windowsPath = m.captured(1);
    else if (text.startsWith("file:", Qt::CaseInsensitive)) {
        if (auto f = kDrivePath.match(QUrl::fromPercentEncoding(text.mid(5).toUtf8())); f.hasMatch())
            windowsPath = f.captured(1);
        else
            return QUrl(text);
    }
    if (!windowsPath.isEmpty()) {
        windowsPath.replace('/', '\\');
        return QUrl::fromLocalFile(QString::fromStdString(platform::hostPath(windowsPath.toStdString())));
    }
    if (text.startsWith('/')) return QUrl::fromLocalFile(text);
    return QUrl::fromUserInput(text);
}

}  // namespace platform::ui
