#include "ServerNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerNames, OnlyNamesOfOneFileInTheFolderBecomeLocalNames) {
    struct Case {
        std::string name;
        bool allowed;
    } cases[] = {
        {"notes.txt", true},
        {"Tom's page.htm", true},
        {"\xC3\x9C" "bung 1.txt", true},
        {"...", true},
        {"..x", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\planted.txt", false},
        {"a\\b", false},
        {"a/b", false},
        {"../x", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak.txt", false},
        {"line\rbreak.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::localNameAllowed(c.name), c.allowed) << c.name;
}

}  // namespace
