// The browser program: the stand-in for the outside browser that the system starts with a
// page address ("vbrowser http://school.org/VL/SCIENCE/grade_9/update.xml"). It shows the
// page maximised in the same browser widget the forms use, hosting the system's controls.
#include "Application.h"
#include "BrowserWidget.h"
#include "BrowserWindow.h"
#include "Screen.h"

#include <QApplication>
#include <QStringList>

namespace {

// The page address: the rest of the command line, without enclosing quotes.
QString pageAddress(const QStringList& arguments) {
    QString address = arguments.mid(1).join(' ').trimmed();
    if (address.size() >= 2 && address.startsWith('"') && address.endsWith('"')) address = address.mid(1, address.size() - 2);
    return address;
}

}  // namespace

int main(int argc, char** argv) {
    platform::ui::BrowserWidget::prepareProcess();
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName("Vellumo Browser");
    platform::ui::startUi();

    platform::ui::BrowserWindow window;
    window.showMaximized();
    const QString address = pageAddress(QApplication::arguments());
    if (!address.isEmpty()) window.browser().navigate(address);
    return app.exec();
}
