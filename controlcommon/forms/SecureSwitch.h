#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

#include <utility>

namespace controlcommon {

// The "Secure FTP" switch of a login dialog (chkSecure) and, beside it, its padlock,
// hidden; the dialog shows the padlock as the switch changes.
std::pair<QCheckBox*, QLabel*> secureSwitch(QWidget* parent, const char* lockName, const QPixmap& lock, int left, int top);

}  // namespace controlcommon
