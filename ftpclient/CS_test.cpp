#include "CS.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ftpclient::CS;
using ftpclient::kSettingsKeyCode;

std::string code(int c) { return std::string(1, static_cast<char>(c)); }

TEST(CS, ScrambleFollowsTheKeyFromItsSecondCharacter) {
    CS cs;
    struct Case { std::string text, key, scrambled; } cases[] = {
        {"any text", "", "any text"},
        {"", "key", ""},
        {"AB", "xy", code('A' + 'y') + code('B' + 'x')},
        {"ABC", "\x01", "BCD"},  // a one-character key serves every position
    };
    for (auto& c : cases) {
        std::string text = c.text;
        const std::string scrambled = cs.ScrambleText(text, c.key);
        // High codes come back as UTF-8, one character per code.
        std::string expected;
        for (unsigned char b : c.scrambled) {
            if (b < 0x80) expected += static_cast<char>(b);
            else { expected += static_cast<char>(0xC0 | (b >> 6)); expected += static_cast<char>(0x80 | (b & 0x3F)); }
        }
        EXPECT_EQ(scrambled, expected) << c.text << " / " << c.key;
        std::string back = scrambled;
        EXPECT_EQ(cs.UnscrambleText(back, c.key), c.text);
    }
}

TEST(CS, CodesWrapModulo256) {
    CS cs;
    std::string text = "\xC3\xBA";  // U+00FA, code 250
    const std::string scrambled = cs.ScrambleText(text, code(10));
    EXPECT_EQ(scrambled, code(4));
    std::string back = scrambled;
    EXPECT_EQ(cs.UnscrambleText(back, code(10)), "\xC3\xBA");
}

TEST(CS, RoundTripsAnsiTexts) {
    CS cs;
    for (std::string text : {"ftp.school.example/public_html", "Caf\xC3\xA9 \xE2\x82\xAC 100", "~!@#$%^&*()"}) {
        for (std::string key : {"x", "secret", "\xC3\xBF\xC3\xBF\xC3\xBF"}) {
            std::string copy = text;
            std::string scrambled = cs.ScrambleText(copy, key);
            EXPECT_NE(scrambled, text);
            EXPECT_EQ(cs.UnscrambleText(scrambled, key), text);
        }
    }
}

TEST(CS, TooLongTextOverflows) {
    CS cs;
    std::string longest(32767, 'a'), tooLong(32768, 'a');
    EXPECT_NO_THROW(cs.ScrambleText(longest, "k"));
    try {
        cs.ScrambleText(tooLong, "k");
        FAIL() << "no overflow";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_THROW(cs.UnscrambleText(tooLong, "k"), platform::RuntimeError);
}

class SettingsKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vellumo-cs-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("VELLUMO_ROOT", root_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    static unsigned mode(const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string root_;
};

TEST_F(SettingsKeyTest, IsMadeOnceReadableByItsOwnerOnlyAndStable) {
    const std::string path = ftpclient::settingsKeyFilePath();
    EXPECT_EQ(path, root_ + "/settings.key");
    EXPECT_FALSE(std::filesystem::exists(path));

    CS cs;
    const std::string key = cs.GetHiddenValue(kSettingsKeyCode, "", "");
    ASSERT_EQ(key.size(), 24u);
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    EXPECT_EQ(mode(path), 0600u);
    const std::string stored = contents(path);
    EXPECT_EQ(stored.find(key), std::string::npos) << "the key is kept scrambled";

    EXPECT_EQ(CS().GetHiddenValue(kSettingsKeyCode), key);
    EXPECT_EQ(contents(path), stored);
    // Nothing but the key file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), std::filesystem::directory_iterator()), 1);
}

TEST_F(SettingsKeyTest, EveryProcessGetsTheSameKeyEvenWhenThemAllMakeItAtOnce) {
    constexpr int kChildren = 8;
    int pipes[kChildren][2];
    pid_t children[kChildren];
    for (int i = 0; i < kChildren; ++i) {
        ASSERT_EQ(pipe(pipes[i]), 0);
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            std::string key;
            try {
                key = CS().GetHiddenValue(kSettingsKeyCode);
            } catch (...) {
                key = "error";
            }
            (void)!write(pipes[i][1], key.data(), key.size());
            _exit(0);
        }
        close(pipes[i][1]);
    }
    std::vector<std::string> keys;
    for (int i = 0; i < kChildren; ++i) {
        char buffer[64] = {};
        const ssize_t n = read(pipes[i][0], buffer, sizeof buffer);
        close(pipes[i][0]);
        waitpid(children[i], nullptr, 0);
        keys.emplace_back(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    const std::string mine = CS().GetHiddenValue(kSettingsKeyCode);
    for (const auto& key : keys) EXPECT_EQ(key, mine);
}

TEST_F(SettingsKeyTest, WrongCodesGiveBadData) {
    CS cs;
    EXPECT_EQ(cs.GetHiddenValue("k4"), "BAD DATA");
    EXPECT_EQ(cs.GetHiddenValue(" K4"), "BAD DATA");
    EXPECT_EQ(cs.GetHiddenValue(""), "BAD DATA");
    EXPECT_FALSE(std::filesystem::exists(ftpclient::settingsKeyFilePath()));
}

TEST_F(SettingsKeyTest, ADamagedKeyFileIsReportedAndKept) {
    const std::string path = ftpclient::settingsKeyFilePath();
    std::ofstream(path) << "not a key\n";
    chmod(path.c_str(), 0644);
    try {
        CS().GetHiddenValue(kSettingsKeyCode);
        FAIL() << "a damaged key was handed out";
    } catch (const platform::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos);
    }
    EXPECT_EQ(contents(path), "not a key\n");
    EXPECT_EQ(mode(path), 0600u) << "rights of others are taken away";
}

}  // namespace
