#include "TransferStatus.h"

#include "Dispatch.h"
#include "MessageLoop.h"
#include "TestLibraryContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ftpclient::LibraryVariant;
using ftpclient::TransferStatusFor;

// Records the late-bound calls a page's window object or the main window receives.
class RecordingHost : public platform::DispatchObject {
public:
    std::vector<std::string> calls;
    RecordingHost() {
        for (const char* name : {"CallBack", "Close"})
            addMethod(name, [this, name](platform::VariantArgs&) {
                calls.push_back(name);
                return platform::Variant();
            });
    }
};

struct FakeWizard : ftpclient::WizardProgress {
    bool visible = true;
    std::string wizardCaption = "Copy Down:  VL";
    bool timerStopped = false;
    int minimum = -1, maximum = -1, value = -1;
    std::string sizeCaption = "untouched";

    bool isVisible() const override { return visible; }
    std::string caption() const override { return wizardCaption; }
    void stopBusyTimer() override { timerStopped = true; }
    void setBarRange(int lo, int hi) override { minimum = lo, maximum = hi; }
    void setBarValue(int v) override { value = v; }
    void setSizeCaption(const std::string& text) override { sizeCaption = text; }
};

class TransferStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.kind = LibraryVariant::ArchiveControl;
        context.spaceStopFlag = true;
        ftpclient::setLibraryContext(&context);
        platform::setMessageLoopTurn([this] { ++turns; });
    }
    void TearDown() override {
        ftpclient::setLibraryContext(nullptr);
        platform::setMessageLoopTurn(nullptr);
    }
    std::shared_ptr<RecordingHost> installHost() {
        auto host = std::make_shared<RecordingHost>();
        context.host = host;
        return host;
    }

    ftpclient::test::TestLibraryContext context;
    FakeWizard wizard;
    int turns = 0;
};

TEST(TransferSizeText, DecimalUnitsWithGrouping) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "0.0 KB"},          {1234, "1.2 KB"},       {123456, "123.5 KB"},   {999999, "1,000.0 KB"},
        {1000000, "1.0 MB"},    {2500000, "2.5 MB"},    {2345678, "2.35 MB"},   {2147483647, "2,147.48 MB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(ftpclient::TransferSizeText(bytes), text) << bytes;
}

TEST_F(TransferStatusTest, ArchiveVariantShowsProgressOnTheWizard) {
    struct Case {
        const char* status;
        int value;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"x.zip,40,123456", 40, "123.5 KB"},
        {"x.zip,0,999999", 100, "1,000.0 KB"},
        {"x.zip,-5,1000000", 100, "1.0 MB"},
        {"put a,b.zip,250,99999999999", 100, "2,147.48 MB"},  // held within the bar and 32 bits
        {"Stopped x.zip,12,1000", 12, "1.0 KB"},
    };
    context.wizard = &wizard;
    for (const Case& c : cases) {
        wizard = FakeWizard{};
        EXPECT_EQ(TransferStatusFor(c.status), 1) << c.status;
        EXPECT_TRUE(wizard.timerStopped);
        EXPECT_EQ(wizard.minimum, 0);
        EXPECT_EQ(wizard.maximum, 100);
        EXPECT_EQ(wizard.value, c.value) << c.status;
        EXPECT_EQ(wizard.sizeCaption, c.size) << c.status;
    }
    EXPECT_EQ(turns, static_cast<int>(cases.size()));
}

TEST_F(TransferStatusTest, ArchiveVariantWithoutCommaOrOnDeleteRun) {
    context.wizard = &wizard;
    EXPECT_EQ(TransferStatusFor("Ready"), 1);
    EXPECT_EQ(wizard.maximum, 100);
    EXPECT_EQ(wizard.value, -1);
    EXPECT_EQ(wizard.sizeCaption, "");

    wizard = FakeWizard{};
    wizard.wizardCaption = "Delete:  VL/MATH";
    EXPECT_EQ(TransferStatusFor("x.zip,40,123456"), 1);
    EXPECT_FALSE(wizard.timerStopped);
    EXPECT_EQ(wizard.maximum, -1);
    EXPECT_EQ(wizard.sizeCaption, "untouched");

    wizard = FakeWizard{};
    wizard.visible = false;
    EXPECT_EQ(TransferStatusFor("x.zip,40,123456"), 1);
    EXPECT_EQ(wizard.sizeCaption, "untouched");
}

TEST_F(TransferStatusTest, ArchiveVariantCancel) {
    auto host = installHost();
    context.cancel = true;
    EXPECT_EQ(TransferStatusFor("put x.zip,40,1000"), 0);
    EXPECT_EQ(host->calls, std::vector<std::string>{"CallBack"});
    EXPECT_TRUE(context.cancel);

    // The library has stopped: the flag is cleared and the next operation runs normally.
    context.host.reset();
    EXPECT_EQ(TransferStatusFor("Stopped x.zip,40,1000"), 1);
    EXPECT_FALSE(context.cancel);
    EXPECT_EQ(TransferStatusFor("put y.zip,10,10"), 1);
}

TEST_F(TransferStatusTest, FileManagerVariantCancelClosesAndDropsTheHost) {
    context.kind = LibraryVariant::FileManager;
    context.wizard = &wizard;
    auto host = installHost();
    context.cancel = true;
    EXPECT_EQ(TransferStatusFor("put x.zip,40,1000"), 0);
    EXPECT_EQ(host->calls, std::vector<std::string>{"Close"});
    EXPECT_FALSE(context.host);
    EXPECT_EQ(TransferStatusFor("Stopped x.zip,40,1000"), 0);  // still cancelled, no host
    EXPECT_TRUE(context.cancel);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(wizard.sizeCaption, "untouched");  // this library shows nothing
}

TEST_F(TransferStatusTest, FileManagerVariantHoldsWhileLoginCancelledUntilStopped) {
    context.kind = LibraryVariant::FileManager;
    context.loginCancelledFlag = true;
    EXPECT_EQ(TransferStatusFor("put x.zip,0,0"), 0);
    EXPECT_EQ(TransferStatusFor("put x.zip,50,10"), 0);
    EXPECT_EQ(TransferStatusFor("stopped x.zip,50,10"), 0);  // the case counts
    EXPECT_EQ(TransferStatusFor("Stopped x.zip,50,10"), 1);
    EXPECT_FALSE(context.loginCancelledFlag);
    EXPECT_EQ(turns, 4);
}

}  // namespace
