/*
 * Checks the lookup, name, combo and folder-sort helpers against tables of cases, with weight on
 * input that does not fit. The name check reports through shared state, the validationError flag
 * of moduleState(), so its test resets that state first. The sort can refuse a list in two ways,
 * silently or with a RuntimeError, and in both the incoming order must survive.
 */
#include "ListHelpers.h"
#include "ModuleState.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

namespace {

using namespace archivectl;

TEST(ListHelpers, ArrayPositionAndIndex) {
    const auto& months = englishMonthNames();
    // Positions count from 1 and indexes from 0, so December is 12 and 11. A miss gives the first
    // month's value, so the result alone does not tell "Fall" from "January".
    EXPECT_EQ(ArrayPosition(months, "December"), 12);
    EXPECT_EQ(ArrayPosition(months, "January"), 1);
    EXPECT_EQ(ArrayPosition(months, "Fall"), 1);
    EXPECT_EQ(ArrayPosition(months, "december"), 1);  // case counts
    EXPECT_EQ(ArrayIndex(months, "December"), 11);
    EXPECT_EQ(ArrayIndex(months, "Missing"), 0);
}

TEST(ListHelpers, MonthName) {
    struct Case { int month; const char* name; } cases[] = {
        {1, "January"}, {11, "November"}, {12, "December"}, {0, "December"}, {13, "December"}, {-1, "December"}};
    for (const auto& c : cases) EXPECT_EQ(MonthName(static_cast<std::int16_t>(c.month)), c.name) << c.month;
}

TEST(ListHelpers, ValidName) {
    resetModuleState();
    struct Case { std::string name, allowed; bool valid, flagged; } cases[] = {
        {std::string(64, 'a'), "", true, false},
        {std::string(65, 'a'), "", false, false},
        {"Math 1", "", false, true},
        {"MATH_1", "", true, false},
        {"", "", true, false},
        {"math-1", "", false, true},
        {"a b", "ab ", true, false},
        {"ABC", "ABC", false, true},  // the name is lower-cased, the set is taken as given
    };
    for (const auto& c : cases) {
        // Presetting the flag to the opposite of the expected value shows that the call itself
        // wrote it. A name of 65 characters is refused with the flag clear; a bad character is
        // refused with it set.
        moduleState().validationError = !c.flagged;  // every call clears it first
        std::string name = c.name;
        EXPECT_EQ(ValidName(name, c.allowed), c.valid) << c.name;
        EXPECT_EQ(moduleState().validationError, c.flagged) << c.name;
        EXPECT_EQ(name, c.name);
    }
}

TEST(ListHelpers, SelectComboItem) {
    ComboList months({"September", "October", "November"});
    EXPECT_EQ(SelectComboItem(months, "October"), 1);
    EXPECT_EQ(months.listIndex(), 1);
    EXPECT_EQ(SelectComboItem(months, "September"), 0);
    EXPECT_EQ(SelectComboItem(months, "May"), -1);
    ComboList empty;
    // The empty text is a miss too: -1, not a match on nothing.
    EXPECT_EQ(SelectComboItem(empty, "May"), -1);
    EXPECT_EQ(SelectComboItem(empty, ""), -1);
}

TEST(ListHelpers, SortMonthFoldersOrdersByYearAndMonth) {
    struct Case { std::vector<std::string> in, out; } cases[] = {
        {{"January_2007", "September_2006", "December_2006"}, {"September_2006", "December_2006", "January_2007"}},
        // A folder that is no month folder keeps its name and sorts as January.
        {{"September_2006", "Fall_2006"}, {"Fall_2006", "September_2006"}},
        // Equal keys keep their order.
        {{"May_2007", "Fall_2007", "Spring_2007", "January_2007"}, {"Fall_2007", "Spring_2007", "January_2007", "May_2007"}},
        {{}, {}},
        // A year part that is no positive number leaves the list as it was.
        {{"May_2007", "homework", "January_2007"}, {"May_2007", "homework", "January_2007"}},
        {{"May_2007", "May_0000"}, {"May_2007", "May_0000"}},
    };
    for (auto& c : cases) {
        SortMonthFolders(c.in);
        EXPECT_EQ(c.in, c.out);
    }
    // The key is the year and the two-digit month index from 0: September is 8, hence "200608".
    EXPECT_EQ(MonthFolderKey("September_2006"), "200608");
}

TEST(ListHelpers, SortMonthFoldersFailsOnShortNamesWithTheListUnchanged) {
    std::vector<std::string> names = {"May_2007", "test", "January_2007"};
    try {
        SortMonthFolders(names);
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        // "test" raises error 5, whereas "homework" above only stops the sort.
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"May_2007", "test", "January_2007"}));
}

}  // namespace
