#include "Form.h"
#include "Application.h"
#include "RuntimeError.h"
#include "RuntimeErrorBox.h"
#include "ScriptedDialogs.h"
#include "FormTimer.h"
#include "Forms.h"
#include "Screen.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

class frmSample : public Form {
public:
    frmSample() : Form("frmSample") {
        setCaption("Sample");
        setClientSizeTwips(4680, 2445);
        cmdGo = new QPushButton("&Go", this);
        cmdGo->setObjectName("cmdGo");
        placeTwips(cmdGo, 6060, 6180, 1050, 420);
        ++created;
    }
    ~frmSample() override { ++destroyed; }
    QPushButton* cmdGo;
    bool keep = false;
    bool failUnload = false;
    int loads = 0;
    static inline int created = 0;
    static inline int destroyed = 0;

protected:
    void formLoad() override { ++loads; }
    bool queryUnload(UnloadMode) override {
        if (failUnload) throw std::runtime_error("disk full");
        return !keep;
    }
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace

TEST(Twips, PlacesAtFifteenPerPixelAndKeepsTheDesignedNumbers) {
    QWidget parent;
    QWidget child(&parent);
    placeTwips(&child, 2055, 100, 1050, 7);
    EXPECT_EQ(child.geometry(), QRect(137, 7, 70, 0));
    EXPECT_EQ(twipsGeometry(&child), QRect(2055, 100, 1050, 7));
    setTopTwips(&child, 2055 + 1620 + 100);
    EXPECT_EQ(topTwips(&child), 3775);
    EXPECT_EQ(child.y(), 252);
    child.move(10, 10);  // moved by pixels: the twips follow the pixels
    EXPECT_EQ(leftTwips(&child), 150);
}

TEST(Twips, ColoursAreBlueGreenRed) {
    EXPECT_EQ(vbColor(0x00FEE0C0), QColor(192, 224, 254));
    EXPECT_EQ(vbColor(0x00DD9900), QColor(0, 153, 221));
}

TEST(Forms, EachFormExistsOnceAndUnloadLoadsAnew) {
    frmSample::created = frmSample::destroyed = 0;
    frmSample& first = Forms::get<frmSample>();
    EXPECT_EQ(&Forms::get<frmSample>(), &first);
    EXPECT_EQ(first.objectName(), "frmSample");
    EXPECT_EQ(first.caption(), "Sample");
    EXPECT_EQ(first.loads, 1);
    EXPECT_EQ(first.size(), QSize(312, 163));
    EXPECT_EQ(first.findChild<QPushButton*>("cmdGo")->geometry(), QRect(404, 412, 70, 28));

    first.keep = true;
    EXPECT_FALSE(first.unload());
    EXPECT_TRUE(Forms::isLoaded<frmSample>());
    first.keep = false;
    EXPECT_TRUE(Forms::unload<frmSample>());
    EXPECT_FALSE(Forms::isLoaded<frmSample>());
    settle();
    EXPECT_EQ(frmSample::destroyed, 1);

    frmSample& second = Forms::get<frmSample>();
    EXPECT_EQ(second.loads, 1);
    EXPECT_EQ(frmSample::created, 2);
    Forms::unload<frmSample>();
    settle();
}

TEST(Forms, ModalShowReturnsWhenTheFormHidesOrUnloads) {
    frmSample& form = Forms::get<frmSample>();
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isModal());
        form.hide();
    });
    form.showModal();
    EXPECT_TRUE(Forms::isLoaded<frmSample>());  // hidden, still loaded

    QTimer::singleShot(50, [&] { form.close(); });  // the close box unloads
    form.showModal();
    EXPECT_FALSE(Forms::isLoaded<frmSample>());
    settle();
}

TEST(Forms, OuterHeightCountsTheTitleBar) {
    Form form("frmCreate");
    form.setHeightTwips(5075);
    EXPECT_EQ(form.height(), (5075 - Form::kFrameHeightTwips) / 15);
    EXPECT_EQ(form.heightTwips(), 5070);  // rounded to whole pixels
}

TEST(FormTimer, TicksOnlyWhileEnabledWithAnInterval) {
    FormTimer timer("Timer1");
    int ticks = 0;
    timer.onTimer([&] { ++ticks; });
    timer.setEnabled(false);
    timer.setInterval(10);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60) QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 0);
    timer.setEnabled(true);
    while (clock.elapsed() < 400 && ticks < 3) QCoreApplication::processEvents();
    EXPECT_GE(ticks, 3);
    timer.setInterval(0);
    const int seen = ticks;
    clock.restart();
    while (clock.elapsed() < 60) QCoreApplication::processEvents();
    EXPECT_EQ(ticks, seen);
}

TEST(RuntimeErrorBox, AnErrorStopsAtTheHandlerAndTheFormStays) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    frmSample& form = Forms::get<frmSample>();
    form.showModeless();
    QObject::connect(form.cmdGo, &QPushButton::clicked, &form, guard([] {
        throw platform::RuntimeError(91, "Object variable or With block variable not set");
    }));
    form.cmdGo->click();
    ASSERT_EQ(dialogs->prompts().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Run-time error '91':\r\n\r\nObject variable or With block variable not set");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
    EXPECT_EQ(dialogs->last().title, QCoreApplication::applicationName().toStdString());

    // The close box: an error from the unload handlers keeps the form.
    form.failUnload = true;
    QCloseEvent closeBox;
    QCoreApplication::sendEvent(&form, &closeBox);
    EXPECT_FALSE(closeBox.isAccepted());
    ASSERT_EQ(dialogs->prompts().size(), 2u);
    EXPECT_EQ(dialogs->last().prompt, "Run-time error '440':\r\n\r\ndisk full");
    EXPECT_TRUE(Forms::isLoaded<frmSample>());
    form.failUnload = false;
    form.unload();
    settle();
}

// A form's own event override has no guard() of its own: the application's event delivery
// shows the error and the program goes on, whether the event came from the window system
// or was sent.
TEST(RuntimeErrorBox, AnErrorFromAnEventOverrideStopsAtTheEventDelivery) {
    class KeyFailing : public QWidget {
    protected:
        void keyPressEvent(QKeyEvent*) override { throw platform::RuntimeError(5, "Invalid procedure call or argument"); }
    };
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    vellumo::test::ScopedScriptedDialogs dialogs;
    KeyFailing widget;
    widget.show();
    QTest::keyClick(&widget, Qt::Key_A);
    QKeyEvent sent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &sent);
    ASSERT_EQ(dialogs->prompts().size(), 2u);
    EXPECT_EQ(dialogs->last().prompt, "Run-time error '5':\r\n\r\nInvalid procedure call or argument");
    EXPECT_TRUE(widget.isVisible());
}

TEST(Screen, HourglassIsOneSettingNotAStack) {
    setMousePointer(vbHourglass);
    setMousePointer(vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setMousePointer(vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(mousePointer(), vbDefault);
}
