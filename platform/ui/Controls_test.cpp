#include "DriveList.h"
#include "FileList.h"
#include "FileOpenDialog.h"
#include "FolderList.h"
#include "ImageList.h"
#include "ListView.h"
#include "ProgressBar.h"
#include "Toolbar.h"
#include "test/TempRoot.h"

#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(root.driveC()).mkpath("docs/Sub1");
        QDir(root.driveC()).mkpath("docs/sub2");
        for (const char* name : {"Notes.TXT", "index.htm", "page.html", "readme", "b.txt"}) {
            QFile file(root.driveC() + "/docs/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    TempRoot root;
};

int raisedNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace

TEST_F(ControlsTest, DriveListShowsTheMappedDrives) {
    DriveList drives("Drive1");
    ASSERT_EQ(drives.listCount(), 2);
    EXPECT_EQ(drives.list(0), "c:");
    EXPECT_EQ(drives.list(1), "z:");
    int changes = 0;
    drives.onChange([&] { ++changes; });
    drives.setDrive("Z:\\tmp");
    EXPECT_EQ(drives.drive(), "z:");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(raisedNumber([&] { drives.setDrive("q:"); }), 68);
}

TEST_F(ControlsTest, FolderListWalksFromTheRootToPathAndListsSubfolders) {
    FolderList folders("Dir1");
    int changes = 0;
    folders.onChange([&] { ++changes; });
    folders.setPath("c:\\DOCS\\");
    EXPECT_EQ(folders.path(), "C:\\docs");
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(folders.listCount(), 2);
    EXPECT_EQ(folders.list(0), "C:\\docs\\Sub1");
    EXPECT_EQ(folders.list(1), "C:\\docs\\sub2");
    EXPECT_EQ(folders.list(-1), "C:\\docs");
    EXPECT_EQ(folders.list(-2), "C:\\");
    EXPECT_EQ(folders.listIndex(), -1);
    folders.setListIndex(1);
    EXPECT_EQ(folders.listIndex(), 1);
    EXPECT_EQ(raisedNumber([&] { folders.setPath("C:\\nowhere"); }), 76);
    EXPECT_EQ(folders.path(), "C:\\docs");
    folders.setPath("c:");  // a drive opens its root
    EXPECT_EQ(folders.path(), "C:\\");
}

TEST_F(ControlsTest, FileListMatchesItsPatternWithoutCase) {
    FileList files("File1");
    files.setPath("C:\\docs");
    EXPECT_EQ(files.listCount(), 5);  // "*.*" takes names without a dot too
    files.setPattern("*.txt;*.htm");
    ASSERT_EQ(files.listCount(), 3);
    EXPECT_EQ(files.list(0), "b.txt");
    EXPECT_EQ(files.list(1), "index.htm");
    EXPECT_EQ(files.list(2), "Notes.TXT");
    EXPECT_EQ(files.fileName(), "");
    files.setFileName("notes.txt");
    EXPECT_EQ(files.fileName(), "Notes.TXT");
    EXPECT_FALSE(matchesPattern("page.html", "*.htm"));
    EXPECT_TRUE(matchesPattern("a.b.gif", "*.GIF"));
    EXPECT_TRUE(matchesPattern("x1.gif", "x?.gif"));
}

TEST_F(ControlsTest, FileOpenDialogGivesWindowsPathsAndCancelError) {
    FileOpenDialog cd1("cd1");
    cd1.filter = "Pictures (*.jpg;*.gif)|*.jpg;*.gif|All Files (*.*)|*.*";
    EXPECT_EQ(FileOpenDialog::nameFilters(cd1.filter), QStringList({"Pictures (*.jpg *.gif)", "All Files (*.*)"}));
    FileOpenDialog::setScript([](const FileOpenDialog&) { return std::optional<QString>("C:\\docs\\logo.gif"); });
    EXPECT_TRUE(cd1.showOpen());
    EXPECT_EQ(cd1.fileName, "C:\\docs\\logo.gif");
    EXPECT_EQ(cd1.fileTitle, "logo.gif");
    FileOpenDialog::setScript([](const FileOpenDialog&) { return std::optional<QString>(); });
    EXPECT_FALSE(cd1.showOpen());
    EXPECT_EQ(cd1.fileName, "");
    cd1.cancelError = true;
    EXPECT_EQ(raisedNumber([&] { cd1.showOpen(); }), 32755);
    FileOpenDialog::setScript(nullptr);
}

TEST(ListViewTest, ChecksHiddenColumnsAndSorting) {
    ListView lv("lvServer");
    ImageList icons("ImageList1");
    icons.add(QPixmap(16, 16), "file");
    icons.add(QPixmap(16, 16), "pdf");
    lv.setSmallIcons(&icons);
    lv.setCheckboxes(true);
    EXPECT_EQ(lv.addColumn("Filename", 2880), 1);
    lv.addColumn("Size (bytes)", 1440, Qt::AlignRight);
    lv.addColumn("Hidden", 0);
    EXPECT_EQ(lv.columnWidth(0), 192);
    EXPECT_TRUE(lv.isColumnHidden(2));

    std::vector<int> checks;
    lv.onItemCheck([&](int index) { checks.push_back(index); });
    const int b = lv.addItem("beta.doc", 1);
    lv.setSubItem(b, 1, "10");
    const int a = lv.addItem("Alpha.pdf", 2);
    lv.setSubItem(a, 2, "secret");
    EXPECT_TRUE(checks.empty());  // filling the list is no check by the user
    EXPECT_EQ(lv.itemCount(), 2);
    EXPECT_FALSE(lv.checked(1));
    lv.setChecked(2, true);
    EXPECT_TRUE(lv.checked(2));
    EXPECT_EQ(lv.smallIcon(1), 1);

    lv.setSortKey(0);
    lv.setSorted(true);
    EXPECT_EQ(lv.text(1), "Alpha.pdf");  // without regard to case
    EXPECT_EQ(lv.subItem(1, 2), "secret");
    EXPECT_TRUE(lv.checked(1));           // the check moved with its row
    lv.setSortOrder(1);
    EXPECT_EQ(lv.text(1), "beta.doc");
    lv.topLevelItem(0)->setCheckState(0, Qt::Checked);  // as a click on the box does
    EXPECT_EQ(checks, std::vector<int>({1}));
    EXPECT_EQ(raisedNumber([&] { lv.text(3); }), 35600);
}

TEST(ProgressBarTest, ValueStaysBetweenMinAndMax) {
    ProgressBar pb1("pb1");
    pb1.setMax(10);
    pb1.setValue(10);
    EXPECT_EQ(pb1.value(), 10);
    EXPECT_EQ(raisedNumber([&] { pb1.setValue(11); }), 380);
    pb1.setMax(5);  // the value follows a lower Max
    EXPECT_EQ(pb1.value(), 5);
    EXPECT_EQ(raisedNumber([&] { pb1.setMin(5); }), 380);
}

TEST(ToolbarTest, ButtonsByIndexAndKey) {
    Toolbar bar("Toolbar1");
    ImageList pictures("ImageList2");
    bar.setImageList(&pictures);
    bar.addButton("Copy &Up", "copyup", "Copy Up (Alt + U)");
    bar.addButton("  &View Local  ", "", "View Local Files (Alt + V)");
    EXPECT_EQ(bar.caption(2), "  &View Local  ");
    EXPECT_EQ(bar.button(1)->shortcut(), QKeySequence("Alt+U"));
    EXPECT_EQ(bar.indexOf("COPYUP"), 1);
    std::vector<std::pair<int, QString>> clicks;
    bar.onButtonClick([&](int index, const QString& key) { clicks.emplace_back(index, key); });
    bar.click(1);
    bar.setButtonEnabled(2, false);
    bar.click(2);  // a disabled button does nothing
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].second, "copyup");
}
