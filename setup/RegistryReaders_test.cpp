#include "RegistryReaders.h"

#include "Registry.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace setup;
namespace registry = platform::registry;

const char* const kKey = "Software\\Mardelvo\\Test";
const std::string kFullKey = std::string("HKLM\\") + kKey;

class RegistryReadersTest : public testsupport::EnvironmentTest {};

TEST_F(RegistryReadersTest, QueryRegValueCases) {
    ASSERT_TRUE(registry::setValue(kFullKey, "", "C:\\Videos\\VLVideoHelp.htm"));
    ASSERT_TRUE(registry::setValue(kFullKey, "Name", "Vellumo"));
    ASSERT_TRUE(registry::setValue(kFullKey, "Empty", ""));
    ASSERT_TRUE(registry::setExpandStringValue(kFullKey, "Expand", "%TEMP%\\x"));
    ASSERT_TRUE(registry::setDWordValue(kFullKey, "Count", 31));
    ASSERT_TRUE(registry::setDWordValue(kFullKey, "Zero", 0));
    ASSERT_TRUE(registry::setValue(kFullKey, "Fits", std::string(1023, 'a')));
    ASSERT_TRUE(registry::setValue(kFullKey, "TooLong", std::string(1024, 'a')));
    // 1023 characters of Windows-1252 are 1023 bytes, though twice as many in UTF-8.
    std::string accents;
    for (int i = 0; i < 1023; ++i) accents += "\xC3\xA9";
    ASSERT_TRUE(registry::setValue(kFullKey, "Accents", accents));

    struct Case {
        std::uint32_t root;
        std::string subKey, name, callerText;
        bool found;
        std::string output;
    };
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, kKey, "", "", true, "C:\\Videos\\VLVideoHelp.htm"},
        {HKEY_LOCAL_MACHINE, kKey, "name", "", true, "Vellumo"},
        {HKEY_LOCAL_MACHINE, kKey, "Empty", "old", true, ""},
        {HKEY_LOCAL_MACHINE, kKey, "Expand", "kept", true, "kept"},
        {HKEY_LOCAL_MACHINE, kKey, "Count", "", true, "&h1F"},
        {HKEY_LOCAL_MACHINE, kKey, "Zero", "", true, "&h0"},
        {HKEY_LOCAL_MACHINE, kKey, "Fits", "", true, std::string(1023, 'a')},
        {HKEY_LOCAL_MACHINE, kKey, "TooLong", "old", false, ""},
        {HKEY_LOCAL_MACHINE, kKey, "Accents", "", true, accents},
        {HKEY_LOCAL_MACHINE, kKey, "Missing", "old", false, ""},
        {HKEY_LOCAL_MACHINE, "Software\\Mardelvo\\Nothing", "", "old", false, ""},
        {HKEY_CURRENT_USER, kKey, "Name", "old", false, ""},
        {0x12345678u, kKey, "Name", "old", false, ""},
    };
    for (const auto& c : cases) {
        std::string output = c.callerText;
        EXPECT_EQ(QueryRegValue(c.root, c.subKey, c.name, output), c.found) << c.subKey << " / " << c.name;
        EXPECT_EQ(output, c.output) << c.subKey << " / " << c.name;
        EXPECT_EQ(GetRegValue(c.root, c.subKey, c.name), c.found && c.name != "Expand" ? c.output : "")
            << c.subKey << " / " << c.name;
    }
}

TEST_F(RegistryReadersTest, FolderOfRegValueCases) {
    ASSERT_TRUE(registry::setValue(kFullKey, "", "C:\\Program Files\\Videos\\VLVideoHelp.htm"));
    ASSERT_TRUE(registry::setValue(kFullKey, "Bare", "VLVideoHelp.htm"));
    ASSERT_TRUE(registry::setValue(kFullKey, "Folder", "C:\\Videos\\"));
    EXPECT_EQ(FolderOfRegValue(HKEY_LOCAL_MACHINE, kKey, ""), "C:\\Program Files\\Videos\\");
    EXPECT_EQ(FolderOfRegValue(HKEY_LOCAL_MACHINE, kKey, "Bare"), "VLVideoHelp.htm");
    EXPECT_EQ(FolderOfRegValue(HKEY_LOCAL_MACHINE, kKey, "Folder"), "C:\\Videos\\");
    EXPECT_EQ(FolderOfRegValue(HKEY_LOCAL_MACHINE, kKey, "Missing"), "");
}

TEST_F(RegistryReadersTest, TypedValuesKeepPlainStringsAsTheyWere) {
    // A string that begins with the type mark still reads back as the string it was.
    const std::string marked = "\x01" "dword:12";
    ASSERT_TRUE(registry::setValue(kFullKey, "Marked", marked));
    EXPECT_EQ(registry::getValue(kFullKey, "Marked"), marked);
    EXPECT_EQ(registry::getTypedValue(kFullKey, "Marked")->type, registry::ValueType::String);
    ASSERT_TRUE(registry::setDWordValue(kFullKey, "Count", 4294967295u));
    EXPECT_EQ(registry::getTypedValue(kFullKey, "Count")->number, 4294967295u);
    EXPECT_EQ(registry::getValue(kFullKey, "Count"), "4294967295");
    // Writing a string over a typed value makes it a string again.
    ASSERT_TRUE(registry::setValue(kFullKey, "Count", "plain"));
    EXPECT_EQ(registry::getTypedValue(kFullKey, "Count")->type, registry::ValueType::String);
}

}  // namespace
