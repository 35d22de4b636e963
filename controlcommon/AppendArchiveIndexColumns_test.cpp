#include "AppendArchiveIndexColumns.h"

#include "cDirList.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using controlcommon::AppendArchiveIndexColumns;
using controlcommon::MissingFolder;

// A server with the folders "May_2007" (one file) and "June_2007" (empty); every other
// folder cannot be entered. Each folder asked for is recorded.
struct FakeArchive {
    std::vector<std::string> asked;
    std::shared_ptr<const ftpclient::cDirList> operator()(const std::string& folder) {
        asked.push_back(folder);
        if (folder == "June_2007") return std::make_shared<ftpclient::cDirList>();
        if (folder != "May_2007") return nullptr;
        auto list = std::make_shared<ftpclient::cDirList>();
        list->Add(0x80, 0, 0, 0, 10, "notes.pdf");
        return list;
    }
};

TEST(AppendArchiveIndexColumns, MissingFolderIsPassedOverOrEndsTheColumns) {
    const std::vector<std::string> folders = {"May_2007", "Gone", "June_2007"};
    struct Case {
        MissingFolder missing;
        std::vector<std::string> asked;
        std::vector<std::size_t> positions;
    } cases[] = {{MissingFolder::Skip, {"May_2007", "Gone", "June_2007"}, {0, 2}},
                 {MissingFolder::Stop, {"May_2007", "Gone"}, {0}}};
    for (const Case& c : cases) {
        FakeArchive archive;
        std::vector<std::size_t> positions;
        std::string page;
        const bool every = AppendArchiveIndexColumns(
            page, folders, std::ref(archive), c.missing,
            [&](std::size_t position, const std::string&) { positions.push_back(position); });
        EXPECT_FALSE(every);
        EXPECT_EQ(archive.asked, c.asked);
        EXPECT_EQ(positions, c.positions);
        EXPECT_NE(page.find("<td><div class=\"hdr\">May 2007</div><div class=\"li\">"), std::string::npos);
        EXPECT_EQ(page.find("Gone"), std::string::npos);
        EXPECT_EQ(page.find("June 2007") != std::string::npos, c.missing == MissingFolder::Skip);
    }
}

TEST(AppendArchiveIndexColumns, EveryFolderListedGivesTrueAndAnEmptyFolderOnlyItsHeading) {
    FakeArchive archive;
    std::string page;
    EXPECT_TRUE(AppendArchiveIndexColumns(page, {"June_2007"}, std::ref(archive), MissingFolder::Stop));
    EXPECT_EQ(page, "<td><div class=\"hdr\">June 2007</div></td>");
}

}  // namespace
