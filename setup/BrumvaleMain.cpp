// Brumvale: the installer. Checks the computer for what the product needs, then runs the
// product's and the help videos' setup programs.
#include "frmInstall.h"
#include "Application.h"

#include "BrowserWidget.h"
#include "Forms.h"
#include "Screen.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    const setup::InstallerStart start = setup::installerStartFromProcess(argc, argv);
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName("Brumvale");
    platform::ui::startUi();
    setup::frmInstall::setStartOptions(start);
    setup::frmInstall::setEndedHandler([] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });

    setup::frmInstall& window = platform::ui::Forms::get<setup::frmInstall>();
    if (window.startFlow() == setup::Flow::Quit) return 0;
    window.showModeless();
    return app.exec();
}
