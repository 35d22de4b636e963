#include "FileTypes.h"
#include "ModuleState.h"

#include <gtest/gtest.h>

namespace filemanager {
namespace {

TEST(FileTypesTest, FileExtIsTheLowerCasedTextAfterTheLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"index.HTM", "htm"}, {"archive.tar.gz", "gz"}, {"README", ""}, {"name.", ""}, {"C:\\a.b\\file", "b\\file"},
    };
    for (const auto& [name, ext] : cases) EXPECT_EQ(FileExt(name), ext) << name;
}

TEST(FileTypesTest, IconIndexByExtension) {
    const std::pair<const char*, int> cases[] = {
        {"pdf", 2},  {"tif", 3},  {"swf", 4},   {"mp3", 5},  {"htm", 6},   {"js", 7},   {"doc", 8},
        {"xls", 9},  {"mdb", 10}, {"ppt", 11},  {"cab", 12}, {"jar", 13},  {"bat", 14}, {"bmp", 15},
        {"cdr", 16}, {"wmv", 17}, {"xml", 18},  {"css", 19}, {"exe", 20},  {"dll", 21}, {"asp", 22},
        {"aspx", 23}, {"php", 24}, {"pl", 25},  {"class", 26}, {"cgi", 27}, {"jpeg", 1}, {"HTM", 1},
        {"", 1},
    };
    for (const auto& [ext, index] : cases) EXPECT_EQ(FileIconIndex(ext), index) << ext;
}

TEST(FileTypesTest, ExtInFilterFollowsTheLoginsFilter) {
    ModuleState& state = moduleState();
    state.extFilterList.clear();
    EXPECT_FALSE(ExtInFilter("txt"));
    state.extFilterList = {"*.*", ""};
    EXPECT_TRUE(ExtInFilter("txt"));
    EXPECT_TRUE(ExtInFilter(""));
    state.extFilterList = {"doc", "pdf", ""};
    EXPECT_TRUE(ExtInFilter("pdf"));
    EXPECT_FALSE(ExtInFilter("txt"));
    EXPECT_FALSE(ExtInFilter(""));  // the closing empty entry is not compared
    resetModuleState();
}

TEST(FileTypesTest, TextTransferOnlyForWholeTextExtensions) {
    const std::pair<const char*, bool> cases[] = {
        {"page.php", true}, {"photo.jpg", false}, {"README", false}, {"x.ph", false}, {"notes.TXT", true},
        {"a.ph6", true},    {"init.js", true},    {"x.c", true},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(IsTextTransfer(name), text) << name;
    SetTransferByExt("page.php");  // no session: nothing happens
}

}  // namespace
}  // namespace filemanager
