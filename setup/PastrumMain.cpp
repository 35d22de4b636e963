// Pastrum: the removal wizard for the installed products. On Windows it asks for
// administrator rights; here it needs write access to the environment root only.
#include "frmClean.h"
#include "Application.h"
#include "RuntimeErrorBox.h"

#include "Forms.h"
#include "Screen.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName("Pastrum");
    platform::ui::startUi();
    setup::frmClean& window = platform::ui::Forms::get<setup::frmClean>();
    QObject::connect(&window, &QObject::destroyed, qApp, platform::ui::guard([] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }));
    window.showModeless();
    return app.exec();
}
