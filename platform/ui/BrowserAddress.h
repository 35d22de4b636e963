#pragma once
// The addresses that the system hands to the browser, turned into URLs of this machine:
// Windows paths ("C:\Program Files\Vellumo\instruct.htm") and file addresses holding
// them ("file://C:\...", "file:///C:/...") become file URLs of the mapped host path;
// web addresses stay as they are.
#include <QString>
#include <QUrl>

namespace platform::ui {

QUrl browserUrl(const QString& address);

}  // namespace platform::ui
