#pragma once
// Which pages may have the system's controls: the controls hold the teacher's FTP login
// and call themselves safe for scripting, so only pages of the teacher's own sites (an
// address that begins with a subject's stored web address, burl<i> in Vellumo.ini) and
// pages of the local mirror under the program folder get them. Elsewhere an OBJECT
// element of a control stays empty.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform::ui {

// The web addresses stored for the subjects, in subject order, blanks trimmed, empty ones left out.
QStringList storedWebAddresses();
// Host path of the program folder (the folder of the App Paths entry of Vellumo.exe), or "".
QString programFolderHostPath();
bool mayHostControls(const QUrl& page);
// The rule itself: page lies at or below base (same scheme, host and port; the path
// continues base's path at a "/").
bool addressBeginsWith(const QUrl& page, const QUrl& base);

}  // namespace platform::ui
