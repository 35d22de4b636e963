#include "ModuleState.h"
#include "SiteTree.h"

#include <gtest/gtest.h>

namespace {

using namespace archivectl;

TEST(SiteTree, MonthFoldersOfADateRange) {
    using V = std::vector<std::string>;
    struct Case { int startMonth; const char* startYear; int endMonth; const char* endYear; V folders; } cases[] = {
        {8, "2006", 5, "2007",
         {"September_2006", "October_2006", "November_2006", "December_2006", "January_2007", "February_2007",
          "March_2007", "April_2007", "May_2007", "June_2007"}},
        {11, "2006", 1, "2007", {"December_2006", "January_2007", "February_2007"}},
        {9, "2006", 9, "2006", {"October_2006"}},
        {8, "2006", 5, "2006", {"September_2006"}},  // an end before the start gives the start month
    };
    for (const auto& c : cases) EXPECT_EQ(MonthFolderNames(c.startMonth, c.startYear, c.endMonth, c.endYear), c.folders);

    const auto year = MonthFolderNames(8, "2006", 8, "2007");  // at most twelve
    ASSERT_EQ(year.size(), 12u);
    EXPECT_EQ(year.front(), "September_2006");
    EXPECT_EQ(year.back(), "August_2007");
}

TEST(SiteTree, FolderNamesAndPaths) {
    resetModuleState();
    ModuleState& state = moduleState();
    state.remoteRoot = "/home/t1/VL";
    state.programFolder = "C:\\Program Files\\Vellumo\\";
    EXPECT_EQ(SubjectFolderName("math 9"), "MATH_9");
    EXPECT_EQ(ArchiveFolderName("Grade 9"), "grade_9");
    EXPECT_EQ(RemoteFolder(SiteLevel::Site), "/home/t1/VL");
    EXPECT_EQ(RemoteFolder(SiteLevel::Images), "/home/t1/VL/images");
    EXPECT_EQ(RemoteFolder(SiteLevel::Archive, "MATH", "grade9"), "/home/t1/VL/MATH/grade9");
    EXPECT_EQ(MirrorFile(SiteLevel::Subject, "index.htm"), "C:\\Program Files\\Vellumo\\Course\\index.htm");
    EXPECT_EQ(MirrorFolder(SiteLevel::Archive), "C:\\Program Files\\Vellumo\\Course\\Archive\\");
    EXPECT_EQ(imagesLevelFiles().size(), 22u);

    state.useCustomFolders = true;
    state.customFolders[1] = "tests";
    state.customFolders[5] = "labs";
    EXPECT_EQ(CustomFolderNames(), (std::vector<std::string>{"tests", "labs"}));
    state.useCustomFolders = false;
    EXPECT_TRUE(CustomFolderNames().empty());
}

}  // namespace
