#include "SecureListing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using ftpclient::ParseListing;

struct Entry {
    std::int32_t attributes;
    double creation, lastAccess, lastWrite;
    std::int32_t size;
    std::string name;
};

// Stands in for cDirList: records what ParseListing adds.
struct RecordingList {
    std::vector<Entry> entries{{0, 0, 0, 0, 0, "left over"}};
    void Clear() { entries.clear(); }
    void Add(std::int32_t attributes, double creation, double lastAccess, double lastWrite, std::int32_t size,
             const std::string& name) {
        entries.push_back({attributes, creation, lastAccess, lastWrite, size, name});
    }
};

// Five hours west of Greenwich, with daylight saving that must not be applied.
class SecureListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        if (old) savedZone_ = old;
        ::setenv("TZ", "EST5EDT", 1);
        ::tzset();
    }
    void TearDown() override {
        if (savedZone_) ::setenv("TZ", savedZone_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    static constexpr double kEpochLocal = 25569.0 - 5.0 / 24.0;  // 1970-01-01 00:00 UTC in EST

private:
    std::optional<std::string> savedZone_;
};

std::string withNuls(const std::string& text) { return text + std::string(64, '\0') + "x|1|0|f\r\n"; }

TEST_F(SecureListingTest, ReadsFilesAndFoldersInLocalStandardTime) {
    RecordingList list;
    EXPECT_FALSE(ParseListing(withNuls("a.txt|1200|0|f\r\ndocs|0|0|d\r\n"), list));
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].name, "a.txt");
    EXPECT_EQ(list.entries[0].size, 1200);
    EXPECT_EQ(list.entries[0].attributes, 128);
    EXPECT_DOUBLE_EQ(list.entries[0].creation, kEpochLocal);
    EXPECT_DOUBLE_EQ(list.entries[0].lastAccess, kEpochLocal);
    EXPECT_DOUBLE_EQ(list.entries[0].lastWrite, kEpochLocal);
    EXPECT_EQ(list.entries[1].name, "docs");
    EXPECT_EQ(list.entries[1].attributes, 16);
}

TEST_F(SecureListingTest, EdgeCases) {
    struct Case {
        const char* reply;
        std::vector<std::string> names;
        std::vector<std::int32_t> sizes;
        std::vector<std::int32_t> attributes;
    };
    const std::vector<Case> cases = {
        {".|0|0|d\r\n..|0|0|d\r\nb|5|0|f\r\n", {"b"}, {5}, {128}},
        {".\r\nb|5|0|f\r\n", {"b"}, {5}, {128}},                     // "." needs no other field
        {"a|1|0|f\r\n\r\nb|2|0|f\r\n", {"a"}, {1}, {128}},             // empty line ends it
        {"a|1|0|dir\r\nb|1|0|Dir\r\nc|1|0|\r\n", {"a", "b", "c"}, {1, 1, 1}, {16, 128, 128}},
        {"a|12abc|0|f\r\nb|abc|0|f\r\n", {"a", "b"}, {12, 0}, {128, 128}},
        {"a|1|0|f\r\nbig|2147483648|0|f\r\nc|1|0|f\r\n", {"a"}, {1}, {128}},
        {"a|2147483647|0|f\r\n", {"a"}, {2147483647}, {128}},
        {"a|1|0\r\nb|1|0|f\r\n", {}, {}, {}},                          // no fourth field
        {"a|1|noon|f\r\nb|1|0|f\r\n", {}, {}, {}},                     // time not a number
        {"a|1|4294967296|f\r\n", {}, {}, {}},                          // time beyond 32 bits
        {"a|1|0|f", {"a"}, {1}, {128}},                                // no final line end
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        RecordingList list;
        ParseListing(c.reply, list);
        std::vector<std::string> names;
        std::vector<std::int32_t> sizes, attributes;
        for (const Entry& e : list.entries) {
            names.push_back(e.name);
            sizes.push_back(e.size);
            attributes.push_back(e.attributes);
        }
        EXPECT_EQ(names, c.names) << c.reply;
        EXPECT_EQ(sizes, c.sizes) << c.reply;
        EXPECT_EQ(attributes, c.attributes) << c.reply;
    }
}

TEST_F(SecureListingTest, TimesConvertBothWays) {
    EXPECT_DOUBLE_EQ(ftpclient::ToLocalTime(86400), kEpochLocal + 1.0);
    // 2006-07-01 12:00 UTC, in summer: still the standard bias.
    const std::int32_t summer = 1151755200;
    EXPECT_DOUBLE_EQ(ftpclient::ToLocalTime(summer), 25569.0 + (summer - 5 * 3600) / 86400.0);
    for (const std::int32_t seconds : {0, 1, 59, 1151755200, -86400, 2147483647})
        EXPECT_EQ(ftpclient::FromLocalTime(ftpclient::ToLocalTime(seconds)), seconds) << seconds;
}

TEST(BlankPad, PadsToFifteenAndChangesTheText) {
    std::string text = "12.5 KB";
    EXPECT_EQ(ftpclient::BlankPad(text), "        12.5 KB");
    EXPECT_EQ(text, "        12.5 KB");
    std::string exact(15, 'x'), longer(20, 'y'), empty;
    EXPECT_EQ(ftpclient::BlankPad(exact), std::string(15, 'x'));
    EXPECT_EQ(ftpclient::BlankPad(longer), std::string(20, 'y'));
    EXPECT_EQ(ftpclient::BlankPad(empty), std::string(15, ' '));
}

}  // namespace
