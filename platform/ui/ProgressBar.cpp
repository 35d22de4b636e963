#include "ProgressBar.h"

#include "RuntimeError.h"

namespace platform::ui {

namespace {
platform::RuntimeError invalidValue() { return {380, "Invalid property value"}; }
}

ProgressBar::ProgressBar(const QString& name, QWidget* parent) : QProgressBar(parent) {
    setObjectName(name);
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(false);
}

void ProgressBar::setMin(int value) {
    if (value >= maximum()) throw invalidValue();
    const int keep = std::max(value, this->value());
    setMinimum(value);
    QProgressBar::setValue(keep);
}

void ProgressBar::setMax(int value) {
    if (value <= minimum()) throw invalidValue();
    const int keep = std::min(value, this->value());
    setMaximum(value);
    QProgressBar::setValue(keep);
}

void ProgressBar::setValue(int value) {
    if (value < minimum() || value > maximum()) throw invalidValue();
    QProgressBar::setValue(value);
}

}  // namespace platform::ui
