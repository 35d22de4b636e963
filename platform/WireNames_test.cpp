#include "WireNames.h"

#include <gtest/gtest.h>

namespace {

using platform::ListedNames;
using platform::NameEncoding;

TEST(WireNames, DecodesUtf8OnlyWhereWellFormedAndWindows1252Always) {
    const std::string uebung = "\xC3\x9C" "bung 1.txt";
    EXPECT_EQ(platform::decodeName(uebung, NameEncoding::Utf8), uebung);
    EXPECT_EQ(platform::decodeName("\xDC" "bung 1.txt", NameEncoding::Utf8), uebung);  // a legacy name
    EXPECT_EQ(platform::decodeName("\xDC" "bung 1.txt", NameEncoding::Windows1252), uebung);
    EXPECT_EQ(platform::decodeName("Caf\xE9 \x80.doc", NameEncoding::Windows1252), "Caf\xC3\xA9 \xE2\x82\xAC.doc");
    // Malformed forms are no characters: the bytes are read as Windows-1252.
    for (const std::string bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3", "\xE2\x82"})
        EXPECT_FALSE(platform::isWellFormedUtf8(bad)) << bad;
    EXPECT_TRUE(platform::isWellFormedUtf8("\xF0\x9F\x98\x80 \xE2\x82\xAC"));

    EXPECT_EQ(platform::encodeName(uebung, NameEncoding::Windows1252), "\xDC" "bung 1.txt");
    EXPECT_EQ(platform::encodeName(uebung, NameEncoding::Utf8), uebung);
    EXPECT_FALSE(platform::encodeName("\xE6\x97\xA5.txt", NameEncoding::Windows1252));
}

TEST(WireNames, AListedEntryIsNamedByTheBytesTheServerListed) {
    ListedNames names(NameEncoding::Utf8);
    const std::string uebung = "\xC3\x9C" "bung";
    names.remember("/VL/docs", uebung + ".txt", "\xDC" "bung.txt");  // listed as Windows-1252
    names.remember("/VL", uebung, "\xDC" "bung");                    // and a folder of that kind
    names.remember("/VL", "plain.txt", "plain.txt");
    EXPECT_EQ(names.wirePath("/VL/docs/" + uebung + ".txt"), "/VL/docs/\xDC" "bung.txt");
    EXPECT_EQ(names.wirePath("/VL/" + uebung + "/" + uebung + ".txt"), "/VL/\xDC" "bung/" + uebung + ".txt");
    EXPECT_EQ(names.wirePath("/VL/other/" + uebung + ".txt"), "/VL/other/" + uebung + ".txt");
    EXPECT_EQ(names.wirePath("/"), "/");

    // Listed again with UTF-8 bytes: the text is its own encoding again.
    names.remember("/VL/docs", uebung + ".txt", uebung + ".txt");
    EXPECT_EQ(names.wirePath("/VL/docs/" + uebung + ".txt"), "/VL/docs/" + uebung + ".txt");

    ListedNames ansi(NameEncoding::Windows1252);
    EXPECT_EQ(ansi.wirePath("/a/Caf\xC3\xA9.doc"), "/a/Caf\xE9.doc");
    EXPECT_FALSE(ansi.wirePath("/a/\xE6\x97\xA5.txt"));
}

}  // namespace
