#pragma once
// The application object of every program and window test. Its event delivery is the last
// boundary before Qt's own code: a run-time error that escapes a form's own event handler
// (a key, show, resize or paint override, which no guard() wraps) is shown in the run-time
// error box there, and the program goes on.
#include <QApplication>

namespace platform::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform::ui
