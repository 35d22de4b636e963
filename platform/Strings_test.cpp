#include "AnsiText.h"
#include "Strings.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Strings, ValReadsLikeBasic) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"", 0},     {"  12", 12},  {"12abc", 12},  {"1 2 3", 123}, {"-4.5", -4.5},
                 {"abc", 0},  {"&H1F", 31},  {"&O17", 15},   {"2e3", 2000},  {" 7 ", 7},
                 {"3.", 3},   {"+8", 8},     {"1e", 1},      {"--1", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << c.text;
}

TEST(Strings, ValReadsHexAndOctalAsSignedIntegers) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"&HFFFF", -1},         {"&H7FFF", 32767},          {"&H8000", -32768},
                 {"&H08000", 32768},     {"&H10000", 65536},         {"&HFFFFFFFF", -1},
                 {"&H7FFFFFFF", 2147483647}, {"&H80000000", -2147483648.0},
                 {"&HFFFFFFFFFFFFFFFF", -1}, {"&H123456789ABCDEF0", -1698898192},
                 {"&H1234567890ABCDEF1234", -839970252},
                 {"&O177777", -1},       {"&O777777", 262143},       {"&O37777777777", -1},
                 {"&h1fz", 31},          {"&H", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << c.text;
}

TEST(Strings, CaseFoldingLeavesMalformedBytesAlone) {
    // A lead byte without its continuation is not a letter and takes nothing with it.
    EXPECT_EQ(lowerCase("A\xC3.HTM"), "a\xC3.htm");
    EXPECT_EQ(upperCase("\xC3\xA9\xC3"), "\xC3\x89\xC3");
    EXPECT_FALSE(equalsNoCase("\xC3" "A", "\xC3\xA1"));
}

TEST(Strings, TrimsCaseAndSearch) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(cutAtNul(std::string("ab\0cd", 5)), "ab");
    EXPECT_TRUE(equalsNoCase("Vellumo", "vELLUMO"));
    EXPECT_TRUE(equalsNoCase("Été", "été"));
    EXPECT_EQ(upperCase("école"), "ÉCOLE");
    EXPECT_EQ(inStr(1, "abcabc", "c"), 3u);
    EXPECT_EQ(inStr(4, "abcabc", "c"), 6u);
    EXPECT_EQ(inStr(1, "abc", "B", true), 2u);
    EXPECT_EQ(inStr(1, "abc", "x"), 0u);
    EXPECT_EQ(replaceAll("a//b//", "//", "/"), "a/b/");
    EXPECT_EQ(split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(Strings, NumberFormats) {
    EXPECT_EQ(formatGrouped(1234567), "1,234,567");
    EXPECT_EQ(formatGrouped(-1000), "-1,000");
    EXPECT_EQ(formatGrouped(999), "999");
    EXPECT_EQ(formatFixed(1234.5, 2), "1,234.50");
    EXPECT_EQ(formatFixed(0.004, 2), "0.00");
    EXPECT_EQ(str(2.5), "2.5");
    EXPECT_EQ(str(-3), "-3");
}

TEST(AnsiText, Windows1252RoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const auto back = utf8ToAnsi(ansiToUtf8(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    EXPECT_EQ(*utf8ToAnsi("€é"), "\x80\xE9");
    EXPECT_FALSE(utf8ToAnsi("\xE4\xB8\xAD").has_value());  // a CJK character has no code
    EXPECT_EQ(utf8ToAnsiLossy("a\xE4\xB8\xAD"), "a?");
}
