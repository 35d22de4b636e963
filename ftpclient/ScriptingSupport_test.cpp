#include "ScriptingSupport.h"
#include "FtpLibraryContext.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
class Host : public DispatchObject {};
}  // namespace

TEST(ScriptingSupport, SafetyAnswersAreOffUntilMainAndOnAfter) {
    ftpclient::ControlSafety safety;
    std::uint32_t supported = 0, enabled = 7;
    EXPECT_EQ(safety.GetInterfaceSafetyOptions(kIDispatch, supported, enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 0u);
    EXPECT_EQ(safety.SetInterfaceSafetyOptions(kIDispatch, 1, 1), E_FAIL);

    ftpclient::ensureLibraryStarted();
    EXPECT_TRUE(ftpclient::safeForScripting());
    EXPECT_TRUE(ftpclient::safeForInitializing());

    struct GetCase {
        const char* interfaceId;
        std::uint32_t enabledBefore;
        std::uint32_t enabledAfter;
    } gets[] = {
        {kIDispatch, 0, 1},
        {"{37d84f60-42cb-11ce-8135-00aa004bb851}", 0, 2},  // IPersistPropertyBag, in lower case
        {"{00000000-0000-0000-C000-000000000046}", 5, 5},  // IUnknown: left as it was
        {"", 9, 9},                                        // no interface given
    };
    for (const auto& c : gets) {
        supported = 0;
        enabled = c.enabledBefore;
        EXPECT_EQ(safety.GetInterfaceSafetyOptions(c.interfaceId, supported, enabled), S_OK) << c.interfaceId;
        EXPECT_EQ(supported, 3u);
        EXPECT_EQ(enabled, c.enabledAfter) << c.interfaceId;
    }

    struct SetCase {
        const char* interfaceId;
        std::uint32_t mask, enabled;
        long result;
    } sets[] = {
        {kIDispatch, 3, 1, S_OK},       {kIDispatch, 1, 0, E_FAIL},       {kIPersistStream, 2, 2, S_OK},
        {kIPersistStream, 2, 3, S_OK},  {kIPersistStream, 1, 1, E_FAIL},  {kIPersistStorage, 3, 3, E_FAIL},
        {"{00000000-0000-0000-C000-000000000046}", 0, 0, S_OK},
    };
    for (const auto& c : sets)
        EXPECT_EQ(safety.SetInterfaceSafetyOptions(c.interfaceId, c.mask, c.enabled), c.result)
            << c.interfaceId << " " << c.mask << " " << c.enabled;
}

TEST(ScriptingSupport, LoadfuncKeepsOnlyTheLastObject) {
    auto first = std::make_shared<Host>();
    auto second = std::make_shared<Host>();
    EXPECT_EQ(ftpclient::loadfunc(first), 0);
    EXPECT_EQ(ftpclient::loadfunc(second), 0);
    EXPECT_EQ(ftpclient::libraryContext().hostObject(), second);
    EXPECT_EQ(first.use_count(), 1);
}
