#include "ListCombo.h"
#include "RuntimeErrorBox.h"

#include "RuntimeError.h"

#include <QLineEdit>

namespace archivectl {

ListCombo::ListCombo(const QString& name, bool editable, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setEditable(editable);
    // Typed text never becomes an entry by itself; the form's checks add entries.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, platform::ui::guard([this](int) {
        if (click_) click_();
    }));
    connect(this, &QComboBox::editTextChanged, this, platform::ui::guard([this](const QString&) {
        if (change_) change_();
    }));
}

int ListCombo::listIndex() const {
    const int index = currentIndex();
    if (index >= 0 && isEditable() && currentText() != itemText(index)) return -1;
    return index;
}

void ListCombo::setListIndex(int index) {
    if (index < -1 || index >= count()) throw platform::RuntimeError(380, "Invalid property value");
    setCurrentIndex(index);
    if (index >= 0 && click_) click_();
}

std::string ListCombo::list(int index) const {
    if (index < 0 || index >= count()) return "";
    return itemText(index).toStdString();
}

std::string ListCombo::text() const { return currentText().toStdString(); }

void ListCombo::setText(const std::string& text) {
    if (isEditable()) {
        setEditText(QString::fromStdString(text));
        return;
    }
    setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

ComboList ListCombo::toComboList() const {
    ComboList copy;
    for (int i = 0; i < count(); ++i) copy.entries.push_back(itemText(i).toStdString());
    copy.selected = listIndex();
    return copy;
}

void ListCombo::takeComboList(const ComboList& list) {
    if (list.selected != currentIndex()) setCurrentIndex(list.selected < count() ? list.selected : -1);
}

}  // namespace archivectl
