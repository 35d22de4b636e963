/*
 * Runs one delayed connection attempt per showing: showEvent arms the timer, and the tick disarms
 * it before calling the subclass's Connect.
 */
#include "ConnectStatusForm.h"

#include "FormTimer.h"

#include <QLabel>

namespace controlcommon {

ConnectStatusForm::ConnectStatusForm(const QString& name) : Form(name) {
    Timer1 = new platform::ui::FormTimer("Timer1", this);
    // Stays off until showEvent, so constructing the form never starts an attempt.
    Timer1->setEnabled(false);
    Timer1->setInterval(0);
    Timer1->onTimer([this] { timerTick(); });
}

void ConnectStatusForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (parentWidget()) centreOver(parentWidget());
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
}

void ConnectStatusForm::timerTick() {
    // Once per showing: the attempt blocks and may show a message meanwhile.
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
    beforeConnecting();
    Label1->setText("  Connecting...");
    // Draws the text at once; a queued update would wait until the blocking Connect returned.
    Label1->repaint();
    Connect();
}

}  // namespace controlcommon
