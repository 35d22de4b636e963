/*
 * Creates the switch and its padlock as children of parent, side by side.
 */
#include "SecureSwitch.h"
#include "LockLabel.h"

#include "Twips.h"

namespace controlcommon {

std::pair<QCheckBox*, QLabel*> secureSwitch(QWidget* parent, const char* lockName, const QPixmap& lock, int left, int top) {
    auto* check = new QCheckBox("Secure FTP", parent);
    check->setObjectName("chkSecure");
    platform::ui::placeTwips(check, left, top, 1335, 255);
    // The switch is 1335 twips wide, so an offset of 1380 leaves a gap of 45.
    return {check, lockLabel(parent, lockName, lock, left + 1380, top)};
}

}  // namespace controlcommon
