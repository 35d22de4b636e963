#include "MsgBoxButtons.h"
#include "QtDialogService.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;
using vellumo::test::ScopedScriptedDialogs;

TEST(ScriptedDialogs, RecordsEveryBoxAndAnswersAsQueued) {
    ScopedScriptedDialogs dialogs;
    dialogs->answer(vbNo);
    dialogs->answerInput(std::nullopt);
    EXPECT_EQ(MsgBox("Delete the files?", vbYesNo | vbQuestion, "Delete"), vbNo);
    EXPECT_EQ(InputBox("New name:", "Rename", "a.txt"), "");
    // Nothing queued: the default button, the default text.
    EXPECT_EQ(MsgBox("Go on?", vbYesNoCancel | vbDefaultButton2, "Ask"), vbNo);
    EXPECT_EQ(InputBox("Name:", "Name", "x"), "x");
    ASSERT_EQ(dialogs->boxes().size(), 4u);
    EXPECT_EQ(dialogs->boxes()[0].prompt, "Delete the files?");
    EXPECT_EQ(dialogs->boxes()[0].style, vbYesNo | vbQuestion);
    EXPECT_EQ(dialogs->boxes()[0].title, "Delete");
    EXPECT_TRUE(dialogs->boxes()[1].isInput);
    EXPECT_EQ(dialogs->boxes()[1].defaultText, "a.txt");
}

TEST(ScriptedDialogs, CanFailTheTestOnAnUnexpectedBox) {
    ScopedScriptedDialogs dialogs;
    dialogs->failOnUnexpected();
    EXPECT_NONFATAL_FAILURE(MsgBox("Surprise", vbOKOnly, "T"), "unexpected message box [T] Surprise");
}

TEST(MsgBoxButtonsTest, DefaultButtonFollowsTheStyle) {
    EXPECT_EQ(ui::msgBoxDefaultButton(vbYesNoCancel | vbDefaultButton3), vbCancel);
    EXPECT_EQ(ui::msgBoxDefaultButton(vbOKOnly | vbDefaultButton2), vbOK);
    EXPECT_EQ(ui::msgBoxEscapeAnswer(vbYesNo), 0);
    EXPECT_EQ(ui::msgBoxEscapeAnswer(vbAbortRetryIgnore), 0);
    EXPECT_EQ(ui::msgBoxEscapeAnswer(vbRetryCancel), vbCancel);
}

TEST(QtDialogServiceTest, ShowsTitleIconButtonsAndDefault) {
    ui::QtDialogService service;
    QString title, text, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (auto* b : box->buttons()) buttons << b->text();
        defaultText = box->defaultButton()->text();
        box->defaultButton()->click();
    });
    const int answer = service.messageBox("Overwrite the file?", vbYesNoCancel | vbExclamation | vbDefaultButton2,
                                          "Copy Down");
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(title, "Copy Down");
    EXPECT_EQ(text, "Overwrite the file?");
    EXPECT_EQ(icon, QMessageBox::Warning);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"&No", "&Yes", "Cancel"}));
    EXPECT_EQ(defaultText, "&No");

    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->defaultButton()->click();
    });
    EXPECT_EQ(service.messageBox("Done", vbOKOnly | vbInformation, ""), vbOK);
    EXPECT_EQ(title, "VellumoTest");  // no title: the application's
}
