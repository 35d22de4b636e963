#include "Toolbar.h"
#include "ImageList.h"

#include "RuntimeError.h"

#include <QAction>
#include <QKeySequence>

namespace platform::ui {

Toolbar::Toolbar(const QString& name, QWidget* parent) : QToolBar(parent) {
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

int Toolbar::addButton(const QString& caption, const QString& key, const QString& toolTip, int image) {
    QAction* action = addAction(caption);
    action->setToolTip(toolTip);
    if (images_ && image) action->setIcon(images_->icon(image));
    // The caption's access key works from anywhere in the window.
    const QKeySequence access = QKeySequence::mnemonic(caption);
    if (!access.isEmpty()) {
        action->setShortcut(access);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    buttons_.push_back(action);
    keys_ << key;
    const int index = buttonCount();
    connect(action, &QAction::triggered, this, [this, index] {
        if (click_) click_(index, keys_[index - 1]);
    });
    return index;
}

QAction* Toolbar::button(int index) const {
    if (index < 1 || index > buttonCount()) throw platform::RuntimeError(35600, "Index out of bounds");
    return buttons_[std::size_t(index - 1)];
}

int Toolbar::indexOf(const QString& key) const {
    for (int i = 0; i < keys_.size(); ++i)
        if (!key.isEmpty() && keys_[i].compare(key, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QString Toolbar::caption(int index) const { return button(index)->text(); }
bool Toolbar::buttonEnabled(int index) const { return button(index)->isEnabled(); }
void Toolbar::setButtonEnabled(int index, bool enabled) { button(index)->setEnabled(enabled); }
void Toolbar::click(int index) { button(index)->trigger(); }

}  // namespace platform::ui
