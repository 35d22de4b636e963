#include "frmView.h"

#include "ModuleState.h"

#include "BrowserWidget.h"
#include "Forms.h"
#include "TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace filemanager {
namespace {

class FileViewerTest : public testsupport::EnvironmentTest {
protected:
    void TearDown() override {
        platform::ui::Forms::unload<frmView>();
        resetModuleState();
        EnvironmentTest::TearDown();
    }
};

TEST_F(FileViewerTest, ShowsTheFileInItsCaptionAndBrowser) {
    moduleState().viewFile = "C:\\docs\\a b.pdf";
    frmView& view = platform::ui::Forms::get<frmView>();
    EXPECT_EQ(view.caption(), "View File - C:\\docs\\a b.pdf");
    EXPECT_EQ(view.address(), "file:///C:\\docs\\a b.pdf");
    EXPECT_EQ(view.wb1->objectName(), "wb1");
}

TEST_F(FileViewerTest, BrowserKeepsItsMarginsAgainstTheOuterSize) {
    moduleState().viewFile = "C:\\docs\\a.txt";
    frmView& view = platform::ui::Forms::get<frmView>();
    view.setWidthTwips(9000);
    view.setHeightTwips(6000);
    view.showModeless();
    QApplication::processEvents();
    auto twips = [](int pixels) { return pixels * 15; };
    EXPECT_NEAR(twips(view.wb1->width()), view.widthTwips() - 120, 15);
    EXPECT_NEAR(twips(view.wb1->height()), view.heightTwips() - 420, 15);
    EXPECT_EQ(view.wb1->x(), 0);
    EXPECT_EQ(view.wb1->y(), 0);

    view.setWidthTwips(12000);
    QApplication::processEvents();
    EXPECT_NEAR(twips(view.wb1->width()), 12000 - 120, 15);

    view.setWidthTwips(60);  // smaller than the margin: no negative size
    QApplication::processEvents();
    EXPECT_GE(view.wb1->width(), 0);
}

}  // namespace
}  // namespace filemanager
