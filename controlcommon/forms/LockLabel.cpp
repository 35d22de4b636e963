/*
 * Creates the padlock as a child that parent owns and deletes. The explicit hide() keeps it hidden
 * when the parent is shown.
 */
#include "LockLabel.h"

#include "Twips.h"

namespace controlcommon {

QLabel* lockLabel(QWidget* parent, const char* name, const QPixmap& lock, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(lock);
    platform::ui::placeTwips(label, left, top, 240, 240);
    label->hide();
    return label;
}

}  // namespace controlcommon
