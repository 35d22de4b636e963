#include "FormTimer.h"

namespace platform::ui {

FormTimer::FormTimer(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (handler_) handler_();
    });
}

void FormTimer::setInterval(int milliseconds) {
    interval_ = std::max(0, milliseconds);
    update();
}

void FormTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

// Setting Interval or Enabled again starts the count from the beginning, as the Timer control does.
void FormTimer::update() {
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

}  // namespace platform::ui
