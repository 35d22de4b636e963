#include "ArchiveMonthRange.h"

#include <gtest/gtest.h>

namespace {

using controlcommon::ArchiveMonth;
using controlcommon::ArchiveMonthRange;

std::vector<std::string> keys(const std::vector<ArchiveMonth>& months) {
    std::vector<std::string> out;
    for (const ArchiveMonth& m : months) out.push_back(std::to_string(m.month) + "/" + m.year);
    return out;
}

// A stored start month outside the year (a setting written as "0" or "13") never yields a month
// index that no month name has: such steps are passed over and the walk goes on in the year.
TEST(ArchiveMonthRange, StartsOutsideTheYearGiveOnlyRealMonths) {
    using V = std::vector<std::string>;
    EXPECT_EQ(keys(ArchiveMonthRange(-1, "2006", 1, "2006")), (V{"0/2006", "1/2006"}));
    EXPECT_EQ(keys(ArchiveMonthRange(12, "2006", 1, "2007")), (V{"0/2007", "1/2007"}));
    EXPECT_EQ(keys(ArchiveMonthRange(11, "2006", 0, "2007")), (V{"11/2006", "0/2007"}));
}

}  // namespace
