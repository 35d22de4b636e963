#include "Wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, MatchesWithBacktrackingAndTakesANamesOwnWildcardsLiterally) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"", "x", true},
        {"*", "anything", true},
        {"*.*", "noext", true},
        {"*.txt", "*x.txt", true},  // the name's "*" is a character, not a wildcard
        {"*.txt", "a*.txt", true},
        {"*x.txt", "*x.txt", true},
        {"\\*x.txt", "*x.txt", false},
        {"?x.txt", "*x.txt", true},
        {"*.txt", "?.txt", true},
        {"a?c", "a*c", true},
        {"a*c", "a*b", false},
        {"*.htm", "page.html", false},
        {"*.HTM", "page.htm", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*ab", "aab", true},            // the first try at "a" fails; the match goes back
        {"*a*a*a*b", "aaaaaaaaaab", true},
        {"*a*a*a*b", "aaaaaaaaaa", false},
        {"**x", "x", true},
        {"x*", "x", true},
        {"?", "", false},
        {"?", "\xC3\x9C", true},         // one character, two bytes
        {"??", "\xC3\x9C", false},
        {"\xC3\x9C" "bung*", "\xC3\x9C" "bung 1.txt", true},
        {"caf\xC3\xA9?", "CAF\xC3\x89s", true},  // Latin-1 letters fold as well
        {"\xC3\xBC*", "\xC3\x9C" "bung", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

}  // namespace
