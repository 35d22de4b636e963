#include "Screen.h"
#include "SystemFont.h"
#include "QtDialogService.h"

#include "MessageBox.h"
#include "MessageLoop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <chrono>

namespace platform::ui {

namespace {
int currentPointer = vbDefault;

// How often a turn polls the window system, sockets and timers.
constexpr std::chrono::milliseconds kPollInterval{4};

// The turn engine code gives the loop, after every block of a transfer among others.
// Posted events (queued calls, zero timers) are delivered at every turn, which is a look
// at a queue; the poll for input, sockets and timers is a system call and runs at most
// every few milliseconds, so a click is handled within that time and the engine's next
// check of its cancel flag sees it.
void messageLoopTurn() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point lastPoll;
    if (Clock::now() - lastPoll < kPollInterval) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastPoll = Clock::now();
}
}  // namespace

void setMousePointer(int pointer) {
    if (pointer == currentPointer) return;
    const bool wasSet = currentPointer != vbDefault;
    currentPointer = pointer;
    if (pointer == vbDefault) {
        if (wasSet) QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(pointer == vbHourglass ? Qt::WaitCursor : Qt::ArrowCursor);
    // One override at a time: Screen.MousePointer is a setting, not a stack.
    if (wasSet)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

int mousePointer() { return currentPointer; }

void startUi() {
    applySystemFont();
    platform::setMessageLoopTurn(messageLoopTurn);
    platform::setDialogService(std::make_shared<QtDialogService>());
}

}  // namespace platform::ui
