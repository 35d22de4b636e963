#include "FtpListingParser.h"

#include <gtest/gtest.h>

using platform::ftp::FILE_ATTRIBUTE_DIRECTORY;
using platform::ftp::FILE_ATTRIBUTE_NORMAL;
using platform::ftp::FtpListingParser;

namespace {
// 2024-06-15 12:00:00 UTC
constexpr std::time_t kNow = 1718452800;
// 100 ns ticks of a UTC date.
std::uint64_t ticks(std::int64_t unixSeconds) { return (unixSeconds + 11644473600LL) * 10000000ULL; }
}  // namespace

TEST(FtpListingParser, ReadsUnixDosAndMlsdLines) {
    auto unix = FtpListingParser::parseListLine("-rw-r--r--   1 owner group   600 Jan 02  2023 my file.doc", kNow);
    ASSERT_TRUE(unix);
    EXPECT_EQ(unix->name, "my file.doc");
    EXPECT_EQ(unix->size, 600u);
    EXPECT_EQ(unix->attributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(unix->lastWriteTime, ticks(1672617600));  // 2023-01-02

    // Without a year: this year, unless the month lies ahead (then last year).
    auto recent = FtpListingParser::parseListLine("drwxr-xr-x 2 o g 4096 Jun 01 10:30 sub", kNow);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(recent->lastWriteTime, ticks(1717237800));  // 2024-06-01 10:30
    auto lastYear = FtpListingParser::parseListLine("-rw-r--r-- 1 o g 1 Dec 24 08:00 x", kNow);
    ASSERT_TRUE(lastYear);
    EXPECT_EQ(lastYear->lastWriteTime, ticks(1703404800));  // 2023-12-24 08:00

    auto dosDir = FtpListingParser::parseListLine("06-15-24  03:04PM       <DIR>          Old Stuff", kNow);
    ASSERT_TRUE(dosDir);
    EXPECT_EQ(dosDir->name, "Old Stuff");
    EXPECT_EQ(dosDir->attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(dosDir->lastWriteTime, ticks(1718463840));  // 2024-06-15 15:04
    auto dosFile = FtpListingParser::parseListLine("01-02-2023  12:05AM              1234 a b.txt", kNow);
    ASSERT_TRUE(dosFile);
    EXPECT_EQ(dosFile->size, 1234u);
    EXPECT_EQ(dosFile->name, "a b.txt");

    auto fact = FtpListingParser::parseMlsdLine("type=file;size=600;modify=20230102000000;perm=r; name; with;semi");
    ASSERT_TRUE(fact);
    EXPECT_EQ(fact->name, "name; with;semi");
    EXPECT_EQ(fact->size, 600u);
    EXPECT_EQ(fact->lastWriteTime, ticks(1672617600));
    EXPECT_FALSE(FtpListingParser::parseMlsdLine("type=cdir;modify=20230102000000; ."));
    EXPECT_FALSE(FtpListingParser::parseListLine("total 12", kNow));
}

TEST(FtpListingParser, LeavesOutOnlyNamesThatCannotBeFilesOfTheFolder) {
    const std::string body =
        "drwxr-xr-x 2 o g 4096 Jan 02 2023 .\r\n"
        "drwxr-xr-x 2 o g 4096 Jan 02 2023 ..\r\n"
        "-rw-r--r-- 1 o g 5 Jan 02 2023 ..\\..\\evil.txt\r\n"
        "-rw-r--r-- 1 o g 5 Jan 02 2023 caf\xE9.txt\r\n"
        "-rw-r--r-- 1 o g 5 Jan 02 2023 good.txt\r\n";
    const auto entries = FtpListingParser::parse(body, false, kNow);
    // A "\\" is part of a Unix name: listed, and kept out of local paths elsewhere.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "..\\..\\evil.txt");
    EXPECT_EQ(entries[1].name, "caf\xC3\xA9.txt");  // Windows-1252 on the wire, UTF-8 inside
    EXPECT_EQ(entries[2].name, "good.txt");
    EXPECT_FALSE(FtpListingParser::usableName(std::string("a\0b", 3)));
    EXPECT_FALSE(FtpListingParser::usableName("a/b"));
}

TEST(FtpListingParser, MatchesWildcardsWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},     {"*.*", "noext", true},         {"", "x", true},
        {"*.HTM", "page.htm", true}, {"*.htm", "page.html", false},  {"my?file.doc", "my file.doc", true},
        {"my?file.doc", "my_file.doc", true}, {"my?file.doc", "myfile.doc", false},
        {"a*b*c", "axxbyyc", true},  {"a*b*c", "axxbyy", false},     {"caf\xC3\xA9?", "CAF\xC3\x89s", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FtpListingParser::matches(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}
