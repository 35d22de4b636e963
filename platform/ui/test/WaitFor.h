#pragma once
// Turns the event loop until a condition holds (a page loaded, a window shown), for window tests.
#include <QElapsedTimer>
#include <QtTest/QTest>

namespace platform::ui::test {

// True once condition() holds; false when it still does not after the given milliseconds.
template <class Condition>
bool waitFor(Condition condition, int milliseconds = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace platform::ui::test
