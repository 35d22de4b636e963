#include "Application.h"

#include "RuntimeErrorBox.h"

namespace platform::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace platform::ui
