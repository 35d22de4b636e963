#include "RuntimeErrorBox.h"

#include "MessageBox.h"
#include "RuntimeError.h"

#include <QCoreApplication>

#include <new>
#include <string>

namespace platform::ui {

namespace {

// The box's title: the program's name.
std::string applicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? "Vellumo" : name.toStdString();
}

void show(int number, const std::string& description) {
    try {
        platform::MsgBox("Run-time error '" + std::to_string(number) + "':\r\n\r\n" + description,
                         platform::vbCritical | platform::vbOKOnly, applicationTitle());
    } catch (...) {
        // The box itself failed (no dialog service): nothing more can be shown.
    }
}

}  // namespace

void showRuntimeErrorBox(const std::exception& error) {
    if (const auto* runtime = dynamic_cast<const platform::RuntimeError*>(&error)) {
        show(runtime->number(), runtime->description());
    } else if (dynamic_cast<const std::bad_alloc*>(&error)) {
        show(7, "Out of memory");
    } else {
        show(440, error.what());  // an error from below the Basic layer: "Automation error"
    }
}

void showUnknownRuntimeErrorBox() { show(440, "Automation error"); }

}  // namespace platform::ui
