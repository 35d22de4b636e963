#include "DriveList.h"

#include "PathMapper.h"
#include "RuntimeError.h"

namespace platform::ui {

DriveList::DriveList(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    for (char letter : platform::mappedDrives())
        addItem(QString(QChar(letter).toLower()) + ":");
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (change_) change_();
    });
}

QString DriveList::drive() const { return currentText(); }

void DriveList::setDrive(const QString& drive) {
    const QString letter = drive.left(1).toLower();
    const int index = letter.isEmpty() ? -1 : findText(letter + ":");
    if (index < 0) throw platform::RuntimeError(68, "Device unavailable");
    setCurrentIndex(index);
}

}  // namespace platform::ui
