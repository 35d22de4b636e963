#include "CryptClient.h"
#include "ClassRegistry.h"
#include "Environment.h"
#include "ModuleState.h"
#include "Profile.h"
#include "MessageBox.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace archivectl;
namespace fs = std::filesystem;

// Records the message boxes shown and answers each with OK.
struct Box {
    std::string prompt;
    int style;
    std::string title;
};
class RecordingDialogs : public platform::DialogService {
public:
    int messageBox(const std::string& prompt, int style, const std::string& title) override {
        boxes.push_back({prompt, style, title});
        return platform::vbOK;
    }
    bool inputBox(const std::string&, const std::string&, const std::string&, std::string&) override { return false; }
    std::vector<Box> boxes;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vellumo-settings-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("VELLUMO_ROOT", root_.c_str(), 1);
        platform::prepareEnvironment();
        ASSERT_TRUE(platform::registerLibrary(std::string(std::getenv("VELLUMO_BIN")) + "/libCindral.so"));
        dialogs_ = std::make_shared<RecordingDialogs>();
        previousDialogs_ = platform::setDialogService(dialogs_);
        resetModuleState();
        moduleState().hooks = ModuleHooks{};
        moduleState().remoteRoot = "/home/t1/VL";
        ModuleHooks& hooks = moduleState().hooks;
        hooks.remoteDirExists = [this](const std::string& folder) { return existing_.count(folder) > 0; };
        hooks.genMainMenu = [this](const std::string& h, const std::string& i) {
            calls_.push_back("main[" + h + "|" + i + "]");
            return true;
        };
        hooks.genCourseMenu = [this](const std::string& s, const std::string& h, const std::string& i, int marks) {
            calls_.push_back("course " + s + "[" + h + "|" + i + "|" + std::to_string(marks) + "]");
            return true;
        };
        hooks.disableWizardOk = [this] { calls_.push_back("disable cmdOK"); };
        hooks.moveOrDeleteRemote = [this](const std::string& f, const std::string& l, const std::string& m,
                                          const std::string& level) {
            calls_.push_back("remove " + f + "|" + l + "|" + m + "|" + level);
            existing_.erase(f);
        };
    }
    void TearDown() override {
        resetModuleState();
        moduleState().hooks = ModuleHooks{};
        platform::setDialogService(previousDialogs_);
        fs::remove_all(root_);
    }

    static std::string iniPath() { return platform::profileHostPath(kSettingsFile); }
    static void writeIni(const std::string& text) {
        std::ofstream out(iniPath(), std::ios::binary);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) out << line << "\r\n";
    }
    static std::string value(const std::string& section, const std::string& key) {
        return platform::GetPrivateProfileString(section, key, "<missing>", 1024, kSettingsFile);
    }
    static std::string encrypt(const std::string& text) {
        return mvcrypt::createCMVCrypt()->EncryptText(text, settingsKey());
    }

    std::string root_;
    std::set<std::string> existing_;
    std::vector<std::string> calls_;
    std::shared_ptr<RecordingDialogs> dialogs_;
    std::shared_ptr<platform::DialogService> previousDialogs_;
};

TEST_F(SettingsStoreTest, FindIniEntrySkipsHolesAndIgnoresCase) {
    writeIni("[Vellumo]\nnumClasses=1\ncourse0=\ncourse1=HISTORY\n[MATH]\ndir0=grade9\n");
    EXPECT_EQ(FindIniEntry("Vellumo", "course", "history", "numClasses"), 1);
    EXPECT_EQ(FindIniEntry("Vellumo", "course", "", "numClasses"), 0);  // the first empty entry
    EXPECT_EQ(FindIniEntry("Vellumo", "course", "MATH", "numClasses"), -1);
    EXPECT_EQ(FindIniEntry("MATH", "dir", "grade9", "numDirs"), -1);  // no count, no entry
    EXPECT_EQ(FindIniEntry("NOSUCH", "dir", "grade9", "numDirs"), -1);
    fs::remove(iniPath());
    EXPECT_EQ(FindIniEntry("Vellumo", "course", "history", "numClasses"), -1);
}

TEST_F(SettingsStoreTest, ReadingCutsAtTwoHundredFiftyFourCharacters) {
    writeIni("[S]\nlong=" + std::string(300, 'x') + "\nblank=   \n");
    EXPECT_EQ(ReadSetting("S", "long"), std::string(254, 'x'));
    EXPECT_EQ(ReadSetting("S", "blank"), "");
    EXPECT_EQ(ReadSetting("S", "missing"), "");
}

TEST_F(SettingsStoreTest, RemoveCourseEntryDropsOnlyVanishedSubjects) {
    writeIni("[Vellumo]\nnumClasses=2\ncourse0=MATH\ncourse1=HISTORY\nburl0=http://a\npopup=1\n"
             "[MATH]\nnumDirs=1\ndir0=grade9\n[HISTORY]\nnumDirs=1\ndir0=ww2\n");
    existing_ = {"/home/t1/VL/MATH"};
    EXPECT_TRUE(RemoveCourseEntry("MATH"));
    EXPECT_EQ(value("MATH", "dir0"), "grade9");
    EXPECT_EQ(value("Vellumo", "numClasses"), "2");

    EXPECT_TRUE(RemoveCourseEntry("history"));
    EXPECT_EQ(value("HISTORY", "dir0"), "<missing>");
    EXPECT_EQ(value("Vellumo", "course1"), "");
    EXPECT_EQ(value("Vellumo", "numClasses"), "1");
    EXPECT_EQ(value("Vellumo", "burl0"), "http://a");

    existing_.clear();
    EXPECT_TRUE(RemoveCourseEntry("MATH"));  // the last subject takes the whole section along
    EXPECT_EQ(platform::profileSectionNames(kSettingsFile), std::vector<std::string>{});
    EXPECT_EQ(calls_, (std::vector<std::string>{"main[ | ]", "main[ | ]", "main[ | ]"}));
}

TEST_F(SettingsStoreTest, RemoveDirEntry) {
    writeIni("[MATH]\nnumDirs=2\ndir0=grade8\ndir1=grade9\n");
    existing_ = {"/home/t1/VL/MATH", "/home/t1/VL/MATH/grade9"};
    EXPECT_TRUE(RemoveDirEntry("GRADE8", "MATH"));
    EXPECT_EQ(value("MATH", "dir0"), "");
    EXPECT_EQ(value("MATH", "numDirs"), "1");
    EXPECT_EQ(calls_, (std::vector<std::string>{"main[ | ]", "course MATH[ | |0]"}));

    // An archive that still exists stays.
    calls_.clear();
    EXPECT_TRUE(RemoveDirEntry("grade9", "MATH"));
    EXPECT_EQ(value("MATH", "dir1"), "grade9");
    EXPECT_EQ(calls_, (std::vector<std::string>{"main[ | ]", "course MATH[ | |0]"}));

    // The last archive: the subject's folder goes through the wizard's remover; numDirs stays.
    calls_.clear();
    existing_.erase("/home/t1/VL/MATH/grade9");
    EXPECT_TRUE(RemoveDirEntry("grade9", "MATH"));
    EXPECT_EQ(value("MATH", "dir1"), "");
    EXPECT_EQ(value("MATH", "numDirs"), "1");
    EXPECT_EQ(calls_, (std::vector<std::string>{"disable cmdOK", "remove /home/t1/VL/MATH||fr|C", "main[ | ]"}));

    // An archive without an entry rebuilds the main menu only.
    calls_.clear();
    EXPECT_TRUE(RemoveDirEntry("grade7", "MATH"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"main[ | ]"}));
}

TEST_F(SettingsStoreTest, TheLastListedArchiveLeavesASubjectThatHoldsAnUnlistedOne) {
    writeIni("[MATH]\nnumDirs=1\ndir0=grade9\n");
    existing_ = {"/home/t1/VL/MATH"};
    moduleState().hooks.remoteFolderHoldsFolders = [](const std::string& folder) {
        return folder == "/home/t1/VL/MATH";  // an archive made by Copy Up, never listed
    };
    EXPECT_TRUE(RemoveDirEntry("grade9", "MATH"));
    EXPECT_EQ(value("MATH", "dir0"), "");
    EXPECT_EQ(value("MATH", "numDirs"), "0");
    EXPECT_EQ(calls_, (std::vector<std::string>{"main[ | ]", "course MATH[ | |0]"}));  // nothing removed
}

TEST_F(SettingsStoreTest, RemovalKeepsEntriesWhenTheExistenceCheckFails) {
    writeIni("[Vellumo]\nnumClasses=1\ncourse0=MATH\n[MATH]\nnumDirs=1\ndir0=grade9\n");
    moduleState().hooks.remoteDirExists = [](const std::string&) -> bool { throw std::runtime_error("lost"); };
    RemoveDirEntry("grade9", "MATH");
    RemoveCourseEntry("MATH");
    EXPECT_EQ(value("MATH", "dir0"), "grade9");
    EXPECT_EQ(value("Vellumo", "course0"), "MATH");
}

CreateFormFields formWithLists() {
    CreateFormFields form;
    std::vector<std::string> months = {"September", "October", "November", "December", "January", "February",
                                       "March",     "April",   "May",      "June",     "July",    "August"};
    form.cbStartMonth = ComboList(months);
    form.cbEndMonth = ComboList(months);
    form.cbStartYear = ComboList({"2006", "2007", "2008"});
    form.cbEndYear = ComboList({"2006", "2007", "2008"});
    return form;
}

TEST_F(SettingsStoreTest, LoadCourseSettingsDecryptsTheLoginWithTheSettingsKey) {
    writeIni("[Vellumo]\nnumClasses=2\ncourse0=HISTORY\ncourse1=MATH\nburl0=http://h\nburl1=https://school.example\n"
             "[MATH]\nftpSite=" + encrypt("ftp.school.example/public_html") + "\nftpUsid=" + encrypt("teacher") +
             "\nftpPwd=" + encrypt("p@ss word") + "\nsecure=" + encrypt("1") +
             "\nstartMonth=9\nstartYear=2006\nendMonth=12\nendYear=2007\nschool=Hill School\ndept=Science\ntName=Ms Lee\n");
    CreateFormFields form = formWithLists();
    moduleState().courseName = "HISTORY";  // a stale choice does not decide whose address is shown
    ASSERT_TRUE(LoadCourseSettings("MATH", form));

    const ModuleState& state = moduleState();
    EXPECT_EQ(state.siteText, "ftp.school.example/public_html");
    EXPECT_EQ(state.ftpHost, state.siteText);
    EXPECT_EQ(state.ftpUser, "teacher");
    EXPECT_EQ(state.ftpPassword, "p@ss word");
    EXPECT_TRUE(state.secureFtp);
    EXPECT_EQ(state.courseSettings.school, "Hill School");
    EXPECT_EQ(state.courseSettings.endMonth, "12");
    EXPECT_EQ(form.txtBurl, "https://school.example");
    EXPECT_EQ(form.txtFtp, "ftp.school.example/public_html");
    EXPECT_EQ(form.txtUserid, "teacher");
    EXPECT_EQ(form.txtPwd, "p@ss word");
    EXPECT_EQ(form.txtTid, "Hill School");
    EXPECT_EQ(form.txtDept, "Science");
    EXPECT_EQ(form.txtInstr, "Ms Lee");
    EXPECT_EQ(form.chkSecure, 1);
    EXPECT_TRUE(form.imglockVisible);
    EXPECT_EQ(form.cbStartMonth.listIndex(), 0);  // September
    EXPECT_EQ(form.cbStartYear.listIndex(), 0);
    EXPECT_EQ(form.cbEndMonth.listIndex(), 3);  // December
    EXPECT_EQ(form.cbEndYear.listIndex(), 1);
    EXPECT_TRUE(dialogs_->boxes.empty());
}

TEST_F(SettingsStoreTest, LoadCourseSettingsSkipsValuesThatDoNotDecrypt) {
    writeIni("[MATH]\nftpSite=" + encrypt("ftp.example") + "\nftpUsid=" + encrypt("t") +
             "\nftpPwd=NOT CIPHER TEXT\nstartYear=2031\n");
    moduleState().ftpPassword = "old";
    moduleState().secureFtp = true;
    CreateFormFields form = formWithLists();
    ASSERT_TRUE(LoadCourseSettings("MATH", form));
    EXPECT_EQ(moduleState().ftpPassword, "");
    EXPECT_EQ(moduleState().ftpUser, "t");
    EXPECT_FALSE(moduleState().secureFtp);  // no secure value is plain FTP
    EXPECT_EQ(form.cbStartMonth.listIndex(), 3);  // a missing month reads as December
    EXPECT_EQ(form.cbStartYear.listIndex(), -1);  // a year not in the list selects nothing
    EXPECT_EQ(form.txtBurl, "");
}

TEST_F(SettingsStoreTest, LoadCourseSettingsWithoutASiteSaysSoAndChangesNothing) {
    writeIni("[MATH]\nftpUsid=" + encrypt("t") + "\n");
    moduleState().currentSubject = "MATH";
    moduleState().ftpUser = "before";
    CreateFormFields form = formWithLists();
    EXPECT_FALSE(LoadCourseSettings("MATH", form));
    ASSERT_EQ(dialogs_->boxes.size(), 1u);
    EXPECT_EQ(dialogs_->boxes[0].prompt, "Some Login Information is missing for course MATH.");
    EXPECT_EQ(dialogs_->boxes[0].title, "Data missing");
    EXPECT_EQ(dialogs_->boxes[0].style, platform::vbCritical);
    EXPECT_EQ(moduleState().ftpUser, "before");
}

TEST_F(SettingsStoreTest, LoadCourseDirs) {
    writeIni("[MATH]\nnumDirs=2\ndir0=\ndir1=grade8\ndir2=grade9\nb2=1\nb2_1=tests\nb2_3= labs \nb1=0\n");
    CreateFormFields form = formWithLists();
    LoadCourseDirs("MATH", "grade9", form);
    const ModuleState& state = moduleState();
    EXPECT_TRUE(state.useCustomFolders);
    EXPECT_EQ(form.lblCF, "On");
    EXPECT_FALSE(form.dateListsEnabled);
    EXPECT_EQ(state.customFolders[1], "tests");
    EXPECT_EQ(state.customFolders[2], "");
    EXPECT_EQ(state.customFolders[3], "labs");

    // Unlisted (and differently cased) archives start without the custom folders shown before.
    for (const char* unlisted : {"Grade9", "grade7"}) {
        LoadCourseDirs("MATH", "grade9", form);
        ASSERT_TRUE(state.useCustomFolders);
        LoadCourseDirs("MATH", unlisted, form);
        EXPECT_FALSE(state.useCustomFolders) << unlisted;
        EXPECT_EQ(form.lblCF, "Off");
        EXPECT_TRUE(form.dateListsEnabled);
        EXPECT_EQ(state.customFolders[1], "");
        EXPECT_EQ(state.customFolders[3], "");
    }

    LoadCourseDirs("MATH", "grade8", form);
    EXPECT_FALSE(state.useCustomFolders);
    EXPECT_EQ(form.lblCF, "Off");
    EXPECT_TRUE(form.dateListsEnabled);

    // With a count of one only the first live entry is looked at.
    writeIni("[MATH]\nnumDirs=1\ndir0=\ndir1=grade8\ndir2=grade9\nb2=1\n");
    LoadCourseDirs("MATH", "grade9", form);
    EXPECT_FALSE(state.useCustomFolders);
}

TEST_F(SettingsStoreTest, SaveBucketsAddsANewSubjectAndArchive) {
    CreateFormFields form;
    form.cbDir = "MATH";
    form.cbarch = "grade 9";
    form.txtBurl = "http://school.example";
    BucketsFormFields buckets;
    buckets.chkBuckets = 1;
    buckets.txtFld[0] = "tests";
    buckets.txtFld[4] = "labs";
    EXPECT_TRUE(SaveBuckets("MATH", "grade_9", form, buckets));

    EXPECT_EQ(value("Vellumo", "numClasses"), "1");
    EXPECT_EQ(value("Vellumo", "course0"), "MATH");
    EXPECT_EQ(value("Vellumo", "burl0"), "http://school.example");
    EXPECT_EQ(value("MATH", "numDirs"), "1");
    EXPECT_EQ(value("MATH", "dir0"), "grade_9");
    EXPECT_EQ(form.cbarch, "grade_9");
    EXPECT_EQ(value("MATH", "b0"), "1");
    EXPECT_EQ(value("MATH", "b0_1"), "tests");
    EXPECT_EQ(value("MATH", "b0_5"), "labs");
    EXPECT_EQ(value("MATH", "b0_12"), "");
    EXPECT_TRUE(moduleState().useCustomFolders);
    EXPECT_EQ(moduleState().customFolders[5], "labs");

    // The settings file holds the login: it was made readable by its owner only.
    struct stat info {};
    ASSERT_EQ(stat(iniPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Saving again with the switch clear keeps the folder names.
    buckets.chkBuckets = 0;
    EXPECT_TRUE(SaveBuckets("MATH", "grade_9", form, buckets));
    EXPECT_EQ(value("MATH", "b0"), "0");
    EXPECT_EQ(value("MATH", "b0_1"), "tests");
    EXPECT_EQ(value("MATH", "numDirs"), "1");
    EXPECT_FALSE(moduleState().useCustomFolders);
    EXPECT_EQ(moduleState().customFolders[5], "labs");
}

TEST_F(SettingsStoreTest, NewEntriesNeverOverwriteLiveOnes) {
    // course0 was removed; the count now equals the index of a live entry.
    writeIni("[Vellumo]\nnumClasses=1\ncourse0=\ncourse1=HISTORY\nburl1=http://h\n"
             "[HISTORY]\nnumDirs=1\ndir0=\ndir1=ww2\nb1=1\n");
    CreateFormFields form;
    form.cbDir = "MATH";
    form.cbarch = "grade9";
    form.txtBurl = "http://m";
    SaveBuckets("MATH", "grade9", form, BucketsFormFields{});
    EXPECT_EQ(value("Vellumo", "course1"), "HISTORY");
    EXPECT_EQ(value("Vellumo", "burl1"), "http://h");
    EXPECT_EQ(value("Vellumo", "course0"), "MATH");
    EXPECT_EQ(value("Vellumo", "burl0"), "http://m");
    EXPECT_EQ(value("Vellumo", "numClasses"), "2");

    form.cbDir = "HISTORY";
    form.cbarch = "ww1";
    SaveBuckets("HISTORY", "ww1", form, BucketsFormFields{});
    EXPECT_EQ(value("HISTORY", "dir1"), "ww2");
    EXPECT_EQ(value("HISTORY", "b1"), "1");
    EXPECT_EQ(value("HISTORY", "dir0"), "ww1");
    EXPECT_EQ(value("HISTORY", "b0"), "0");
    EXPECT_EQ(value("HISTORY", "numDirs"), "2");
    EXPECT_EQ(FindIniEntry("HISTORY", "dir", "ww2", "numDirs"), 1);
    EXPECT_EQ(FindIniEntry("Vellumo", "course", "history", "numClasses"), 1);
}

TEST_F(SettingsStoreTest, ASubjectWithoutArchivesIsNotListedTwice) {
    writeIni("[Vellumo]\nnumClasses=1\ncourse0=MATH\nburl0=http://old\n[MATH]\nschool=Hill\n");
    CreateFormFields form;
    form.cbDir = "MATH";
    form.cbarch = "grade9";
    form.txtBurl = "http://new";
    SaveBuckets("MATH", "grade9", form, BucketsFormFields{});
    EXPECT_EQ(value("Vellumo", "numClasses"), "1");
    EXPECT_EQ(value("Vellumo", "course1"), "<missing>");
    EXPECT_EQ(value("Vellumo", "burl0"), "http://new");
    EXPECT_EQ(value("MATH", "dir0"), "grade9");
    EXPECT_EQ(value("MATH", "numDirs"), "1");
}

TEST_F(SettingsStoreTest, BrowserPathFromMvIni) {
    EXPECT_EQ(ReadBrowserPath(), std::nullopt);
    std::ofstream(platform::profileHostPath(kBrowserFile), std::ios::binary)
        << "[Mardelvo]\r\nie=C:\\Browsers\\web.exe\r\n";
    EXPECT_EQ(ReadBrowserPath(), std::optional<std::string>("C:\\Browsers\\web.exe"));
}

}  // namespace
