#include "LocalFolderListing.h"
#include "PageScroller.h"
#include "PaneFormat.h"

#include "PathMapper.h"
#include "RuntimeError.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace filemanager {
namespace {

TEST(PaneFormat, SizeColumnPadsToFifteenAndSortsAsNumbers) {
    EXPECT_EQ(padSize("9"), std::string(14, ' ') + "9");
    EXPECT_EQ(padSize("a_name_longer_than_15"), "a_name_longer_than_15");
    EXPECT_EQ(FormatFileSize(0), "0");
    EXPECT_EQ(FormatFileSize(1234567), "1,234,567");
    // The padded texts order as the sizes do.
    EXPECT_LT(padSize(FormatFileSize(9)), padSize(FormatFileSize(1234)));
    EXPECT_DOUBLE_EQ(SizeFromText(padSize("1,234,567")), 1234567);
    EXPECT_DOUBLE_EQ(SizeFromText("512"), 512);
}

TEST(PaneFormat, MegTotalsRoundToTwoDecimalsTiesToEven) {
    struct Case {
        double bytes;
        const char* text;
    } cases[] = {{1500000, "1.5 meg"}, {1750000, "1.75 meg"}, {2000000, "2.0 meg"}, {0, "0.0 meg"},
                 {700000, "0.7 meg"},  {125000, "0.12 meg"},  {135000, "0.14 meg"}, {1234567890, "1,234.57 meg"}};
    for (const Case& c : cases) EXPECT_EQ(MegText(c.bytes), c.text) << c.bytes;
    EXPECT_DOUBLE_EQ(MegValue("1.5 meg"), 1.5);
    EXPECT_DOUBLE_EQ(MegValue("1,234.57 meg"), 1234.57);
    EXPECT_THROW(MegValue(""), platform::RuntimeError);
}

TEST(PaneFormat, DatesAreSortableTexts) {
    // 2007-03-15 14:05:09 as a date value.
    const ftpclient::DateValue date = 39156 + (14 * 3600 + 5 * 60 + 9) / 86400.0;
    EXPECT_EQ(FormatPaneDate(date), "2007-03-15 14:05:09");
}

TEST(PaneFormat, PanePathsSplitAtTheLastBackslash) {
    EXPECT_EQ(SplitPanePath("C:\\Docs\\report.doc", false).folder, "C:\\Docs\\");
    EXPECT_EQ(SplitPanePath("C:\\Docs\\report.doc", false).name, "report.doc");
    EXPECT_EQ(SplitPanePath("C:\\Docs\\", false).name, "");
    EXPECT_EQ(SplitPanePath("report.doc", false).name, "");
    EXPECT_EQ(SplitPanePath("report.doc", true).name, "report.doc");
    EXPECT_EQ(SplitPanePath("report.doc", true).folder, "");
}

TEST(PaneFormat, RemoteFoldersAreAnchoredToTheLoginFolder) {
    EXPECT_EQ(RemoteListingFolder("", "VL/BIOLOGY/spring/March_2007", "/home/t"), "/home/t/VL/BIOLOGY/spring/March_2007");
    EXPECT_EQ(RemoteListingFolder("", "/VL//BIO/a/b/", "/"), "/VL/BIO/a/b");
    EXPECT_EQ(RemoteListingFolder("web", "VL/BIO/a/b", "/home/t"), "/home/t/web/VL/BIO/a/b");
    // A folder that already starts with the login folder keeps its doubled slashes.
    EXPECT_EQ(TransferFolder("/", "/public_html/VL/Biology/Spring/March_2007", "/"),
              "///public_html/VL/Biology/Spring/March_2007");
    EXPECT_EQ(TransferFolder("", " VL/BIO/a/b ", "/home/t"), "/home/t/VL/BIO/a/b");
    EXPECT_EQ(ServerLabelText("/VL/BIO/a/b"), "//VL/BIO/a/b");
    EXPECT_EQ(RemoteWorkText("/VL/a", "x.doc"), "/VL/a/x.doc");
    EXPECT_EQ(RemoteWorkText("/VL/a/", "x.doc"), "/VL/a/x.doc");
}

TEST(PageScroller, ScrollsPageWiseToThePageEnd) {
    PageScroller all(30);
    EXPECT_EQ(all.pages(), 4);  // 30 / 12 + 1 = 3.5, ties to even
    std::vector<std::pair<int, int>> scrolls;
    for (int row = 1; row <= 30; ++row)
        if (const int target = all.scrollTargetFor(row)) scrolls.push_back({row, target});
    EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{13, 24}, {19, 30}}));

    PageScroller some(30);
    EXPECT_EQ(some.scrollTargetFor(5), 0);
    EXPECT_EQ(some.scrollTargetFor(14), 24);
    EXPECT_EQ(some.scrollTargetFor(20), 30);

    PageScroller shortList(12);
    EXPECT_EQ(shortList.scrollTargetFor(12), 0);
    EXPECT_EQ(PageScroller(18).pages(), 2);  // 2.5 rounds to 2
}

class LocalFolderTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        folder = platform::hostPath("C:\\Docs");
        std::filesystem::create_directories(folder + "/sub");
        std::ofstream(folder + "/a.txt") << "hello";
    }
    std::string folder;
};

TEST_F(LocalFolderTest, ListsFilesOnly) {
    const std::vector<LocalFileEntry> files = ListLocalFiles("C:\\Docs\\");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "a.txt");
    EXPECT_DOUBLE_EQ(files[0].size, 5);
    EXPECT_THROW(ListLocalFiles("C:\\Missing\\"), platform::RuntimeError);
    EXPECT_THROW(LocalFile("C:\\Docs\\none.txt"), platform::RuntimeError);
    EXPECT_EQ(LocalFile("C:\\Docs\\a.txt").name, "a.txt");
}

TEST_F(LocalFolderTest, DownloadTargetCheckKeepsAnExistingFile) {
    EXPECT_EQ(CheckDownloadTarget("C:\\Docs\\a.txt"), DownloadTarget::Writable);
    std::ifstream in(folder + "/a.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(CheckDownloadTarget("C:\\Docs\\new.txt"), DownloadTarget::Writable);
    EXPECT_FALSE(std::filesystem::exists(folder + "/new.txt"));
    EXPECT_EQ(CheckDownloadTarget("C:\\Missing\\new.txt"), DownloadTarget::FolderMissing);
    EXPECT_EQ(CheckDownloadTarget("C:\\Docs\\sub"), DownloadTarget::NotWritable);
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder + "/a.txt", std::filesystem::perms::owner_read);
        EXPECT_EQ(CheckDownloadTarget("C:\\Docs\\a.txt"), DownloadTarget::NotWritable);
    }
}

}  // namespace
}  // namespace filemanager
