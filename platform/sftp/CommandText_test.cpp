#include "CommandText.h"

#include "AnsiText.h"

#include <gtest/gtest.h>

namespace {

using sftp::composeCommand;
using sftp::parseCommand;

TEST(CommandText, ComposesKeywordAndQuotedOperands) {
    EXPECT_EQ(composeCommand("ren ", {"a.txt", "b c.txt"}), "ren \"a.txt\" \"b c.txt\"");
    EXPECT_EQ(composeCommand("put -h ", {"C:\\docs\\p.htm", "p.htm"}), "put -h \"C:\\\\docs\\\\p.htm\" \"p.htm\"");
    EXPECT_EQ(composeCommand("pwd", {}), "pwd");
    EXPECT_EQ(composeCommand("dir ", {""}), "dir \"\"");
}

// Whatever a name holds, the parser gets back exactly the operands the composer was given.
TEST(CommandText, EveryOperandSurvivesTheRoundTrip) {
    const std::vector<std::vector<std::string>> cases = {
        {"plain"},
        {"with blank", "two"},
        {"quote\" inside", "x"},
        {"ends in backslash\\", "second"},
        {"\\\" both", "\"\""},
        {"C:\\docs\\notes.doc", "/VL/MATH"},
        {"a\" \"b"},  // would read as two operands without escaping
        {"caf\xc3\xa9 \xe2\x82\xac"},
    };
    for (const auto& operands : cases) {
        const auto parsed = parseCommand(composeCommand("get ", operands));
        ASSERT_TRUE(parsed) << operands[0];
        EXPECT_EQ(parsed->verb, "get");
        EXPECT_EQ(parsed->operands, operands);
    }
}

// The FTP client hands the command to the library in Windows-1252 and the library reads it
// back: an overlong quote (C0 A2) is no quote and stays inside its operand.
TEST(CommandText, OverlongQuotesStayInsideTheirOperand) {
    for (const std::string forged : {"a\xC0\xA2 \xC0\xA2/b", "x\xE0\x80\xA2 \xC1\x9C\xC0\xA2"}) {
        const std::string wire = platform::utf8ToAnsiLossy(composeCommand("del ", {forged}));
        const auto parsed = parseCommand(platform::ansiToUtf8(wire));
        ASSERT_TRUE(parsed) << wire;
        ASSERT_EQ(parsed->operands.size(), 1u) << wire;
        EXPECT_EQ(parsed->operands[0], platform::utf8ToAnsiLossy(forged));
    }
}

TEST(CommandText, ReadsOptionsHandWrittenPathsAndBareWords) {
    auto parsed = parseCommand("put -u \"C:\\docs\\notes.doc\"");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->hasOption("-u"));
    EXPECT_EQ(parsed->operands, std::vector<std::string>{"C:\\docs\\notes.doc"});

    parsed = parseCommand("  CD   public_html/VL  ");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->verb, "cd");
    EXPECT_EQ(parsed->operands, std::vector<std::string>{"public_html/VL"});

    parsed = parseCommand("del -h \"Report.HTM\"");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->hasOption("-h"));
    EXPECT_FALSE(parsed->hasOption("-u"));
}

TEST(CommandText, RefusesTextsWhoseOperandsAreUnclear) {
    for (const char* text : {"", "   ", "ren \"open", "ren \"a\"\"b\"", "ren \"a\"b", "ren a\"b", "\"put\" x"})
        EXPECT_FALSE(parseCommand(text)) << text;
}

}  // namespace
