#include "Screen.h"
#include "SystemFont.h"
#include "QtDialogService.h"

#include "MessageBox.h"
#include "MessageLoop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <time.h>

#include <cstdint>

namespace platform::ui {

namespace {
int currentPointer = vbDefault;

// How often a turn polls the window system, sockets and timers.
constexpr std::int64_t kPollIntervalMillis = 4;

// The coarse clock: a read of the time the kernel last stored, without asking the clock
// source, which a turn after every 255-byte block would otherwise do hundreds of thousands
// of times a second. Its step (a few milliseconds) is fine enough for the poll interval.
std::int64_t coarseMillis() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The turn engine code gives the loop, after every block of a transfer among others.
// Posted events (queued calls, zero timers) are delivered at every turn, which is a look
// at a queue; the poll for input, sockets and timers is a system call and runs at most
// every few milliseconds, so a click is handled within that time and the engine's next
// check of its cancel flag sees it.
void messageLoopTurn() {
    static std::int64_t lastPoll = -kPollIntervalMillis;
    if (coarseMillis() - lastPoll < kPollIntervalMillis) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastPoll = coarseMillis();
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
