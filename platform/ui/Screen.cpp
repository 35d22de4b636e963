#include "Screen.h"
#include "SystemFont.h"
#include "QtDialogService.h"

#include "MessageBox.h"
#include "MessageLoop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {
int currentPointer = vbDefault;
}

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
    platform::setMessageLoopTurn([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    platform::setDialogService(std::make_shared<QtDialogService>());
}

}  // namespace platform::ui
