#include "cDirList.h"

#include <gtest/gtest.h>

using ftpclient::cDirList;

TEST(cDirList, KeysWithoutRegardToCaseAndKeepsOrder) {
    cDirList list;
    EXPECT_TRUE(list.Add(0x30, 1, 2, 3, 10, "Report.doc"));
    EXPECT_FALSE(list.Add(128, 1, 2, 3, 20, "report.doc"));
    list.Add(128, 1, 2, 3, 30, "b.txt");
    ASSERT_EQ(list.Count(), 2);
    ASSERT_TRUE(list.Item("REPORT.DOC"));
    EXPECT_EQ(list.Item("REPORT.DOC")->FileSize, 10);
    EXPECT_TRUE(list.Item(1)->Directory);
    EXPECT_TRUE(list.Item(1)->Archive);
    EXPECT_FALSE(list.Item(1)->Normal);
    EXPECT_TRUE(list.Item(2)->Normal);
    EXPECT_FALSE(list.Item(2)->Directory);
    EXPECT_FALSE(list.Item(0));
    EXPECT_FALSE(list.Item(3));
    EXPECT_FALSE(list.Item("none"));
    std::string order;
    for (const auto& entry : list) order += entry->Filename + ";";
    EXPECT_EQ(order, "Report.doc;b.txt;");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Clear();
    EXPECT_TRUE(list.Add(0, 0, 0, 0, 0, "report.doc"));
}
