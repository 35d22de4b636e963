#pragma once
// The status window both control libraries show while they connect: a second after it is
// shown, Timer1 ticks once, Label1 says "  Connecting..." and Connect makes the one
// attempt. Image1 is the padlock of a secure connection. The library's form lays out the
// labels and makes the attempt.
#include "Form.h"

class QLabel;

namespace platform::ui {
class FormTimer;
}

namespace controlcommon {

class ConnectStatusForm : public platform::ui::Form {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    platform::ui::FormTimer* Timer1;

    virtual void Connect() = 0;

protected:
    explicit ConnectStatusForm(const QString& name);
    // Centres the window over its owner, if it has one, and arms Timer1; a form that
    // overrides it calls it first.
    void showEvent(QShowEvent* event) override;
    // Runs on the tick before Label1 changes (the padlock of the coming attempt).
    virtual void beforeConnecting() {}

private:
    void timerTick();
};

}  // namespace controlcommon
