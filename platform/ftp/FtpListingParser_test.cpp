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

// Lines as real servers write them. Owners and groups spelt like months, or numeric groups
// of one or two digits, make runs that look like a date; the true one is the last.
TEST(FtpListingParser, ReadsUnixLinesOfRealServers) {
    struct Case {
        const char* line;
        const char* name;  // nullptr: no entry
        std::uint64_t size;
        bool folder;
        int year, month, day, hour, minute;
    } cases[] = {
        {"-rw-r--r-- 1 jun 1000 4096 Mar 05 2021 report.pdf", "report.pdf", 4096, false, 2021, 3, 5, 0, 0},
        {"-rw-r--r-- 1 jun 12 4096 Mar 05 2021 report.pdf", "report.pdf", 4096, false, 2021, 3, 5, 0, 0},
        {"-rw-r--r-- 1 jun 1000 4096 Mar 05 12:00 report.pdf", "report.pdf", 4096, false, 2024, 3, 5, 12, 0},
        {"-rw-r--r--    1 mar      may           300 Jan 10  2022 a.txt", "a.txt", 300, false, 2022, 1, 10, 0, 0},
        {"-rw-r--r-- 1 dec 7 2019 Oct 31 2019 spooky.doc", "spooky.doc", 2019, false, 2019, 10, 31, 0, 0},
        {"-rw-rw-r--   1 1000     1000          512 Feb 29  2024 leap.txt", "leap.txt", 512, false, 2024, 2, 29, 0, 0},
        {"drwxr-xr-x   3 jun      jul          4096 May 31 23:59 Summer Term", "Summer Term", 4096, true, 2024, 5, 31, 23, 59},
        {"-rw-r--r-- 1 ftp 1234 Nov 30 09:15 notes.txt", "notes.txt", 1234, false, 2023, 11, 30, 9, 15},
        {"-rw-r--r-- 1 may 77 Apr 01 2020 april.doc", "april.doc", 77, false, 2020, 4, 1, 0, 0},
        {"-rw-r--r-- 1 aug 8 Aug 08 2008 eight", "eight", 8, false, 2008, 8, 8, 0, 0},
        {"lrwxrwxrwx   1 root     root           11 Jan 02  2023 latest -> report.pdf", "latest", 11, false, 2023, 1, 2, 0, 0},
        {"-rw-r--r--+  1 owner    staff          10 Jan 02  2023 acl.txt", "acl.txt", 10, false, 2023, 1, 2, 0, 0},
        {"-rw-r--r-- 1 o g 5000000000 Jan 02 2023 big.iso", "big.iso", 5000000000ULL, false, 2023, 1, 2, 0, 0},
        {"-rw-r--r-- 1 o g 10 Jan 02 2023 Jun 12 2020 minutes.txt", "Jun 12 2020 minutes.txt", 10, false, 2023, 1, 2, 0, 0},
        {"-rw-r--r-- 1 o g 10 Jan 02 2023  two blanks", " two blanks", 10, false, 2023, 1, 2, 0, 0},
        {"crw-rw-rw-   1 root     root       1,   3 Jan 02  2023 null", nullptr, 0, false, 0, 0, 0, 0, 0},
        {"brw-rw----   1 root     disk       8,   0 Jun 10 08:00 sda", nullptr, 0, false, 0, 0, 0, 0, 0},
        {"prw-r--r--   1 o        g               0 Jun 10 08:00 fifo", nullptr, 0, false, 0, 0, 0, 0, 0},
        {"-rw-r--r-- 1 o g 10 Jan 32 2023 badday", nullptr, 0, false, 0, 0, 0, 0, 0},
        {"-rw-r--r-- 1 o g 10 Jan 02 25:00 badtime", nullptr, 0, false, 0, 0, 0, 0, 0},
        {"-rw-r--r-- 1 o g 10 Jan 02 2023", nullptr, 0, false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto entry = FtpListingParser::parseListLine(c.line, kNow);
        if (!c.name) {
            EXPECT_FALSE(entry) << c.line;
            continue;
        }
        ASSERT_TRUE(entry) << c.line;
        std::tm date{};
        date.tm_year = c.year - 1900;
        date.tm_mon = c.month - 1;
        date.tm_mday = c.day;
        date.tm_hour = c.hour;
        date.tm_min = c.minute;
        EXPECT_EQ(entry->name, c.name) << c.line;
        EXPECT_EQ(entry->size, c.size) << c.line;
        EXPECT_EQ(entry->attributes, c.folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL) << c.line;
        EXPECT_EQ(entry->lastWriteTime, ticks(timegm(&date))) << c.line;
    }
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
