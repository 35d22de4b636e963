#pragma once
// A form's Timer control: Interval in milliseconds, Enabled, and its Timer event.
// It ticks only while it is enabled with an interval above 0.
#include <QObject>
#include <QTimer>

#include "RuntimeErrorBox.h"

#include <functional>

namespace platform::ui {

class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(const QString& name, QObject* parent = nullptr);

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void onTimer(std::function<void()> handler) { handler_ = guard(std::move(handler)); }

private:
    void update();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    std::function<void()> handler_;
};

}  // namespace platform::ui
