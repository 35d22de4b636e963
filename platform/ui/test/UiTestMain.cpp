// The main of window tests: a QApplication on Qt's offscreen platform, then the tests.
#include "BrowserWidget.h"
#include "SystemFont.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::BrowserWidget::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName("VellumoTest");
    platform::ui::applySystemFont();  // as the programs do
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
