#pragma once
// The drive list (DriveListBox) over the mapped drives: entries "c:", "z:".
#include <QComboBox>

#include "RuntimeErrorBox.h"

#include <functional>

namespace platform::ui {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(const QString& name, QWidget* parent = nullptr);

    // The chosen drive as "c:". Setting takes "c", "C:" or a path on the drive;
    // an unknown drive raises run-time error 68 ("Device unavailable").
    QString drive() const;
    void setDrive(const QString& drive);
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index) { setCurrentIndex(index); }
    int listCount() const { return count(); }
    QString list(int index) const { return itemText(index); }
    // The Change event.
    void onChange(std::function<void()> handler) { change_ = guard(std::move(handler)); }

private:
    std::function<void()> change_;
};

}  // namespace platform::ui
