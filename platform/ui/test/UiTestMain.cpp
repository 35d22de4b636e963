// The main of window tests: the programs' application object on Qt's offscreen platform,
// then the tests.
#include "Application.h"
#include "BrowserWidget.h"
#include "SystemFont.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::BrowserWidget::prepareProcess();
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName("VellumoTest");
    platform::ui::applySystemFont();  // as the programs do
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
