// Vellumo: one small window that hosts the archive control; everything else happens in
// the forms the control opens.
#include "frmVellumo.h"

#include "Application.h"
#include "BrowserWidget.h"
#include "Forms.h"
#include "Screen.h"

#include "MessageBox.h"
#include "RuntimeError.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

// VELLUMO_SCREENSHOT=<file>: save a picture of the shown window there and close it, so
// that a test can see the program start and stop normally.
void scheduleScreenshot(mainprog::frmVellumo& window) {
    const QString file = qEnvironmentVariable("VELLUMO_SCREENSHOT");
    if (file.isEmpty()) return;
    QTimer::singleShot(1500, &window, [&window, file] {
        const bool saved = window.grab().save(file);
        if (!saved) std::fprintf(stderr, "Vellumo: the screenshot could not be saved to %s\n", qPrintable(file));
        window.close();
    });
}

}  // namespace

int main(int argc, char** argv) {
    platform::ui::BrowserWidget::prepareProcess();
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName("Vellumo");
    platform::ui::startUi();

    mainprog::frmVellumo* window = nullptr;
    try {
        window = &platform::ui::Forms::get<mainprog::frmVellumo>();
    } catch (const platform::RuntimeError& error) {
        platform::MsgBox("Run-time error '" + std::to_string(error.number()) + "':\r\n\r\n" + error.description(),
                         platform::vbCritical, "Vellumo");
        return 1;
    } catch (const std::exception& error) {
        platform::MsgBox(error.what(), platform::vbCritical, "Vellumo");
        return 1;
    }
    window->showModeless();
    scheduleScreenshot(*window);
    return app.exec();
}
