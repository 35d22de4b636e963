#include "AnsiText.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace platform;

namespace {

// Every step of the decoder over a text: a code point, or 0xFFFFFFFF for a malformed part.
std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> steps;
    for (std::size_t i = 0; i < text.size();) steps.push_back(nextCodePoint(text, i).value_or(0xFFFFFFFF));
    return steps;
}

constexpr char32_t kBad = 0xFFFFFFFF;

}  // namespace

TEST(AnsiText, DecoderTakesOnlyWellFormedUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> steps;
    } cases[] = {
        {"ASCII", "a\"|", {'a', '"', '|'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"NUL overlong", "\xC0\x80", {kBad, kBad}},
        {"LF overlong", "\xC0\x8A", {kBad, kBad}},
        {"CR overlong", "\xC0\x8D", {kBad, kBad}},
        {"quote overlong", "\xC0\xA2", {kBad, kBad}},
        {"'<' overlong", "\xC1\xBC", {kBad, kBad}},
        {"LF in three bytes", "\xE0\x80\x8A", {kBad, kBad, kBad}},
        {"'/' in four bytes", "\xF0\x80\x80\xAF", {kBad, kBad, kBad, kBad}},
        {"first surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        {"last surrogate", "\xED\xBF\xBF", {kBad, kBad, kBad}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"never a lead", "\xF5\x80\xFF", {kBad, kBad, kBad}},
        {"stray continuation", "a\x80" "b", {'a', kBad, 'b'}},
        {"truncated at the end", "a\xE2\x82", {'a', kBad}},
        {"truncated before ASCII", "\xE2\x82|", {kBad, '|'}},
        {"truncated before a lead", "\xC3\xC3\xA9", {kBad, 0xE9}},
        {"truncated four bytes", "\xF0\x9F\x98\n", {kBad, '\n'}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.steps) << c.what;
}

TEST(AnsiText, MalformedPartsNeverBecomeCharacters) {
    // Each malformed part is one "?" in the lossy form and refuses the exact one.
    EXPECT_EQ(utf8ToAnsiLossy("a\xC0\xA2 \xC0\xA2/b"), "a?? ?" "?/b");
    EXPECT_EQ(utf8ToAnsiLossy("x\xC0\x8D\xC0\x8A[evil]"), "x????[evil]");
    EXPECT_EQ(utf8ToAnsiLossy("\xE2\x82|\xED\xA0\x80"), "?|???");
    for (const char* bad : {"\xC0\x80", "\xE0\x80\x8A", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        EXPECT_FALSE(utf8ToAnsi(bad).has_value()) << bad;
    EXPECT_EQ(*utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
}
