#pragma once
// A combo box of the archive control's forms that is also a ListControl: ListIndex, ListCount
// and List as the engine's list helpers use them, and a Click that runs for a choice made by
// the user and for a selection made from code alike.
#include "ListHelpers.h"

#include <QComboBox>

#include <functional>
#include <string>

namespace archivectl {

class ListCombo : public QComboBox, public ListControl {
    Q_OBJECT
public:
    // editable: a drop-down list the user may type into; otherwise a list without typing.
    ListCombo(const QString& name, bool editable, QWidget* parent = nullptr);

    // -1 also while the typed text differs from the selected entry, as typing clears a selection.
    int listIndex() const override;
    // Selects an entry (-1 clears the selection) and runs the Click handler for an entry.
    void setListIndex(int index) override;
    int listCount() const override { return count(); }
    std::string list(int index) const override;

    std::string text() const;
    void setText(const std::string& text);
    void addItem(const std::string& text) { QComboBox::addItem(QString::fromStdString(text)); }

    // The Click event: a choice of the user or a selection made from code.
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }
    // The Change event of an editable list: every change of its text.
    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

    // The list's entries and selection as the engine's holders carry them, and back.
    ComboList toComboList() const;
    void takeComboList(const ComboList& list);

private:
    std::function<void()> click_;
    std::function<void()> change_;
};

}  // namespace archivectl
