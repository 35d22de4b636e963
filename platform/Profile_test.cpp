#include "Environment.h"
#include "LockedFile.h"
#include "Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Each test gets an environment root of its own.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vellumo-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ::setenv("VELLUMO_ROOT", root_.c_str(), 1);
        prepareEnvironment();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string windowsFile(const std::string& name) const { return root_ + "/drive_c/Windows/" + name; }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void writeBytes(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads as the settings store does: 255 offered, default one blank.
    static std::string read(const std::string& section, const std::string& key) {
        return GetPrivateProfileString(section, key, " ", 255, "Vellumo.ini");
    }

    std::string root_;
};

TEST_F(ProfileTest, BareNameLivesInTheWindowsFolderWithCrLfLines) {
    ASSERT_TRUE(WritePrivateProfileString("Vellumo", "course0", "HISTORY", "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Vellumo", "numClasses", "1", "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("HISTORY", "school", "North", "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")),
              "[Vellumo]\r\ncourse0=HISTORY\r\nnumClasses=1\r\n\r\n[HISTORY]\r\nschool=North\r\n");
    EXPECT_EQ(profileHostPath("Vellumo.ini"), windowsFile("Vellumo.ini"));
    // A full Windows path is mapped like any path, matching the folder's spelling.
    EXPECT_EQ(GetPrivateProfileString("vellumo", "COURSE0", "", 255, "c:\\WINDOWS\\vellumo.INI"), "HISTORY");
}

TEST_F(ProfileTest, MissingEntriesGiveTheDefaultWithoutTrailingBlanks) {
    EXPECT_EQ(read("Vellumo", "course0"), "");  // no file at all
    EXPECT_EQ(GetPrivateProfileString("Mardelvo", "ie", "-----", 255, "mv.ini"), "-----");
    ASSERT_TRUE(WritePrivateProfileString("Vellumo", "course0", "A", "Vellumo.ini"));
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    } cases[] = {
        {"Vellumo", "course1", " ", ""},
        {"Other", "course0", " ", ""},
        {"Vellumo", "missing", "x  ", "x"},
        {"Vellumo", "missing", "  x", "  x"},
        {"Vellumo", "course0", "zzz", "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.defaultValue, 255, "Vellumo.ini"), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(ProfileTest, BufferSizeCutsCharactersNotBytes) {
    const std::string longValue(300, 'x');
    ASSERT_TRUE(WritePrivateProfileString("S", "long", longValue, "Vellumo.ini"));
    EXPECT_EQ(read("S", "long"), std::string(254, 'x'));
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", 256, "Vellumo.ini").size(), 255u);
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", 0, "Vellumo.ini"), "");
    // "é" is one character in the file (and one byte), two in UTF-8.
    ASSERT_TRUE(WritePrivateProfileString("S", "accents", "éééé", "Vellumo.ini"));
    EXPECT_EQ(GetPrivateProfileString("S", "accents", "", 4, "Vellumo.ini"), "ééé");
    EXPECT_EQ(GetPrivateProfileString("S", "none", "abcdef", 4, "Vellumo.ini"), "abc");
}

TEST_F(ProfileTest, ValuesReadTrimmedAndUnquoted) {
    writeBytes(windowsFile("Vellumo.ini"),
               "; settings\r\n[S]\r\na =  spaced  \r\nb=\"quoted \"\r\nc='single'\r\nd=\"mixed'\r\n"
               "e=\"\r\nf=\t\"tab\"\t\r\nno equals sign\r\ng=x=y\r\n");
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {{"a", "spaced"}, {"b", "quoted "}, {"c", "single"}, {"d", "\"mixed'"},
                 {"e", "\""},     {"f", "tab"},     {"g", "x=y"},    {"no equals sign", ""}};
    for (const auto& c : cases) EXPECT_EQ(read("S", c.key), c.expected) << c.key;
    EXPECT_EQ(profileKeyNames("S", "Vellumo.ini"), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST_F(ProfileTest, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    writeBytes(windowsFile("Vellumo.ini"), "; keep me\r\n[History]\r\nftpSite=old\r\n; and me\r\n\r\n[Art]\r\nx=1\r\n");
    ASSERT_TRUE(WritePrivateProfileString("HISTORY", "FTPSITE", "new", "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("history", "lldir", "C:\\", "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")),
              "; keep me\r\n[History]\r\nftpSite=new\r\nlldir=C:\\\r\n; and me\r\n\r\n[Art]\r\nx=1\r\n");
    EXPECT_EQ(read("hiStory", "FtpSite"), "new");
    EXPECT_EQ(profileSectionNames("Vellumo.ini"), (std::vector<std::string>{"History", "Art"}));
}

TEST_F(ProfileTest, BlankingRemovingKeysAndSections) {
    for (const char* key : {"course0", "numClasses", "popup"})
        ASSERT_TRUE(WritePrivateProfileString("Vellumo", key, "1", "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("HISTORY", "ftpPwd", "secret", "Vellumo.ini"));

    // Blanking keeps the key with no value.
    ASSERT_TRUE(WritePrivateProfileString("Vellumo", "course0", "", "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Vellumo", "popup", std::nullopt, "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")),
              "[Vellumo]\r\ncourse0=\r\nnumClasses=1\r\n\r\n[HISTORY]\r\nftpPwd=secret\r\n");
    EXPECT_EQ(profileKeyNames("Vellumo", "Vellumo.ini"), (std::vector<std::string>{"course0", "numClasses"}));

    ASSERT_TRUE(WritePrivateProfileString("vellumo", std::nullopt, std::nullopt, "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")), "[HISTORY]\r\nftpPwd=secret\r\n");
    EXPECT_EQ(read("Vellumo", "numClasses"), "");

    // Removing what is not there changes nothing and makes no file.
    ASSERT_TRUE(WritePrivateProfileString("Nope", std::nullopt, std::nullopt, "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Nope", "k", std::nullopt, "other.ini"));
    EXPECT_FALSE(fs::exists(windowsFile("other.ini")));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")), "[HISTORY]\r\nftpPwd=secret\r\n");
}

TEST_F(ProfileTest, TextIsWindows1252OnDisk) {
    ASSERT_TRUE(WritePrivateProfileString("S", "school", "École", "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")), "[S]\r\nschool=\xC9" "cole\r\n");
    writeBytes(windowsFile("mv.ini"), "[Mardelvo]\r\nie=C:\\Caf\xE9\\b.exe\r\n");
    EXPECT_EQ(GetPrivateProfileString("Mardelvo", "ie", "-----", 255, "mv.ini"), "C:\\Café\\b.exe");
    // A character without a code is written as "?".
    ASSERT_TRUE(WritePrivateProfileString("S", "tName", "Erdős", "Vellumo.ini"));
    EXPECT_EQ(read("S", "tName"), "Erd?s");
}

TEST_F(ProfileTest, LineBreaksAndBadKeysAreRefusedAndLoseNothing) {
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "1", "Vellumo.ini"));
    const std::string before = bytesOf(windowsFile("Vellumo.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "a", "x\r\n[Evil]", "Vellumo.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "b=c", "x", "Vellumo.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S\n", "b", "x", "Vellumo.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "[T]", "x", "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")), before);
}

TEST_F(ProfileTest, MalformedUtf8NeverBreaksALine) {
    // Overlong forms of CR and LF are no characters: they are stored as "?", in one line.
    const std::string forged = "x\xC0\x8D\xC0\x8A[evil]\xC0\x8D\xC0\x8Apwd=1";
    ASSERT_TRUE(WritePrivateProfileString("S", "a", forged, "Vellumo.ini"));
    ASSERT_TRUE(WritePrivateProfileString("S", "k\xE0\x80\x8A[evil]", "v", "Vellumo.ini"));
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")), "[S]\r\na=x????[evil]????pwd=1\r\nk???[evil]=v\r\n");
    EXPECT_EQ(profileSectionNames("Vellumo.ini"), (std::vector<std::string>{"S"}));
    EXPECT_EQ(read("S", "a"), "x????[evil]????pwd=1");
}

TEST_F(ProfileTest, SectionNamesTheFileCannotHoldAreRefused) {
    ASSERT_TRUE(WritePrivateProfileString("Übung €", "a", "1", "Vellumo.ini"));
    EXPECT_EQ(read("Übung €", "a"), "1");
    const std::string before = bytesOf(windowsFile("Vellumo.ini"));
    for (const char* section : {"Ωmega", "Erdős", "\xC0\x8D\xC0\x8A[evil]", "S\xED\xA0\x80"}) {
        EXPECT_FALSE(WritePrivateProfileString(section, "a", "1", "Vellumo.ini")) << section;
        EXPECT_FALSE(WritePrivateProfileString(section, std::nullopt, std::nullopt, "Vellumo.ini")) << section;
    }
    EXPECT_EQ(bytesOf(windowsFile("Vellumo.ini")), before);
}

TEST_F(ProfileTest, IntReadsLeadingDigits) {
    writeBytes(windowsFile("Vellumo.ini"), "[S]\r\nbatch=12abc\r\nempty=\r\nword=yes\r\nq=\" 7\"\r\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "batch", 5, "Vellumo.ini"), 12u);
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", 5, "Vellumo.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileInt("S", "empty", 5, "Vellumo.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileInt("S", "word", 5, "Vellumo.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("S", "q", 5, "Vellumo.ini"), 0u);
}

TEST_F(ProfileTest, NewFileModeAppliesOnlyToANewFile) {
    setNewProfileMode("Vellumo.ini", 0600);
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "1", "Vellumo.ini"));
    EXPECT_EQ(fs::status(windowsFile("Vellumo.ini")).permissions() & fs::perms::all, fs::perms(0600));
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "1", "other.ini"));
    ASSERT_EQ(::chmod(windowsFile("other.ini").c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "b", "2", "other.ini"));
    EXPECT_EQ(fs::status(windowsFile("other.ini")).permissions() & fs::perms::all, fs::perms(0640));
}

TEST_F(ProfileTest, LockedFileCreatesFoldersAndLeavesNoTemporaryFiles) {
    const std::string path = root_ + "/a/b/data.txt";
    EXPECT_FALSE(readLockedFile(path));
    EXPECT_FALSE(fs::exists(root_ + "/a"));  // reading makes nothing
    ASSERT_TRUE(updateLockedFile(path, [](const auto&) { return std::optional<std::string>(); }));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(updateLockedFile(path, [](const auto& current) {
        EXPECT_FALSE(current);
        return std::optional<std::string>("one");
    }));
    ASSERT_TRUE(updateLockedFile(path, [](const auto& current) { return std::optional<std::string>(*current + "+two"); }));
    EXPECT_EQ(readLockedFile(path), "one+two");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ + "/a/b")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.txt"}));  // no temporary file, no lock file beside it
}

namespace {
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(ProfileTest, TheNextWriterRemovesCopiesLeftByAKilledWriter) {
    const std::string file = "C:\\Settings\\Vellumo.ini", folder = root_ + "/drive_c/Settings";
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "1", file));
    const std::string before = bytesOf(folder + "/Vellumo.ini");
    // A writer dies in the middle of writing its copy: past its file size limit the kernel
    // kills it with SIGXFSZ, at a point as abrupt as a kill -9.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit small{4096, 4096}, noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGXFSZ, SIG_DFL);
        WritePrivateProfileString("S", "big", std::string(60000, 'x'), file);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const auto left = namesIn(folder);
    ASSERT_EQ(left.size(), 2u);  // the file and the killed writer's copy
    EXPECT_EQ(left[0].rfind(".Vellumo.ini.", 0), 0u);
    EXPECT_EQ(bytesOf(folder + "/Vellumo.ini"), before);

    // Copies of other files or of another kind are not the writer's own and stay.
    const std::vector<std::string> others{".Vellumo.ini.abc12", ".Vellumo.ini.abc1234", ".mv.ini.Ab12Cd",
                                          "Vellumo.ini.Ab12Cd", ".Vellumo.ini.Ab12Cd.part", ".Vellumo.ini.Ab-2Cd"};
    for (const auto& name : others) writeBytes(folder + "/" + name, "keep");
    writeBytes(folder + "/.Vellumo.ini.Zz9Yy8", "stale");
    ASSERT_TRUE(WritePrivateProfileString("S", "b", "2", file));
    std::vector<std::string> expected = others;
    expected.push_back("Vellumo.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder), expected);
    EXPECT_EQ(bytesOf(folder + "/Vellumo.ini"), "[S]\r\na=1\r\nb=2\r\n");
}

TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNoKeys) {
    constexpr int kWrites = 200;
    ASSERT_TRUE(WritePrivateProfileString("Shared", "start", "1", "Vellumo.ini"));
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            bool ok = true;
            for (int i = 0; i < kWrites; ++i) {
                const std::string key = "p" + std::to_string(p) + "k" + std::to_string(i);
                ok = WritePrivateProfileString("Shared", key, std::to_string(i), "Vellumo.ini") && ok;
                // Overwriting a key the other process also writes must leave one whole value.
                ok = WritePrivateProfileString("Shared", "both", std::to_string(p), "Vellumo.ini") && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = "p" + std::to_string(p) + "k" + std::to_string(i);
            ASSERT_EQ(read("Shared", key), std::to_string(i)) << key;
        }
    EXPECT_EQ(profileKeyNames("Shared", "Vellumo.ini").size(), 2u * kWrites + 2);
    const std::string both = read("Shared", "both");
    EXPECT_TRUE(both == "0" || both == "1") << both;
}

}  // namespace
