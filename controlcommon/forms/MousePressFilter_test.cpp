#include "MousePressFilter.h"

#include "RuntimeError.h"
#include "ScriptedDialogs.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture that counts the presses that reach it.
class Picture : public QLabel {
public:
    int pressesSeen = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++pressesSeen; }
};

}  // namespace

TEST(MousePressFilter, HandsEachButtonToTheHandlerAndStopsItsErrorAtTheBoundary) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    Picture picture;
    std::vector<Qt::MouseButton> buttons;
    controlcommon::onMousePress(&picture, [&](Qt::MouseButton button) {
        buttons.push_back(button);
        if (button == Qt::RightButton) throw platform::RuntimeError(5, "Invalid procedure call or argument");
    });

    QTest::mousePress(&picture, Qt::LeftButton);
    EXPECT_TRUE(dialogs->prompts().empty());
    QTest::mousePress(&picture, Qt::RightButton);  // the error must not cross Qt's event code

    EXPECT_EQ(buttons, (std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton}));
    EXPECT_EQ(picture.pressesSeen, 0);  // the handler takes the place of the press
    ASSERT_EQ(dialogs->prompts().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Run-time error '5':\r\n\r\nInvalid procedure call or argument");
}
