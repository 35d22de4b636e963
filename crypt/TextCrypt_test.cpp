/*
 * Checks the text encryption from the outside, by round trips, cipher text sizes and error
 * numbers, and from the inside, by decrypting or forging single blocks with the block functions.
 * Failing calls go through errorOf, which turns an exception into a number that can be compared.
 * The error cases matter for their order as much as for their numbers, since callers see the first
 * failing step. One test pins a literal cipher text, which guards the stored format against a
 * change that encryption and decryption share.
 */
#include "TextCrypt.h"

#include "AnsiText.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace mvcrypt;

namespace {

const std::string kPassword = "settings key";  // 12 characters: cut to "settings"

// The error number that the call raises, or 0 when it returns.
int errorOf(const std::function<void()>& call) {
    // Only RuntimeError is turned into a number. Another exception, such as std::invalid_argument
    // from SetupKey, passes through and fails the test instead of looking like an expected error.
    try {
        call();
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A cipher text of one block whose length prefix is the given value, under kPassword.
std::string blockWithLength(std::uint32_t length) {
    // The first four bytes are overwritten by the prefix, which leaves twelve letters as the text.
    std::string block(16, 'a');
    for (int j = 0; j < 4; ++j) block[j] = static_cast<char>(length >> (8 * j));
    std::string key = kPassword;
    TextCrypt::NormalizeKey(key);
    // Encrypts the block directly because EncryptText writes the true length and could not produce
    // a false one. The key is normalized first, as SetupKey rejects the 12 bytes of kPassword.
    EncryptBlock(block, 0, SetupKey(key));
    return TextCrypt::BytesToHex(block);
}

class TextCryptTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so no key carries over between tests.
    TextCrypt crypt;

    void expectRoundTrip(const std::string& text, const std::string& pwd = kPassword) {
        EXPECT_EQ(crypt.DecryptText(crypt.EncryptText(text, pwd), pwd), text);
    }
};

}  // namespace

TEST_F(TextCryptTest, EmptyTextNeedsNoPassword) {
    EXPECT_EQ(crypt.EncryptText("", ""), "");
    EXPECT_EQ(crypt.DecryptText("", ""), "");
    // This password has no ANSI code and would raise 6 if it were looked at.
    EXPECT_EQ(crypt.DecryptText("", "\xCE\xA9"), "");
}

TEST_F(TextCryptTest, CipherTextIsWholeBlocksOfUpperCaseDigits) {
    struct Case {
        std::size_t chars, digits;
    } cases[] = {{1, 32}, {12, 32}, {13, 64}, {28, 64}, {29, 96}};
    // The sizes lie on both sides of a block edge: 12 + 4 bytes fill one block, 13 + 4 need two,
    // 28 + 4 fill two and 29 + 4 need three.
    for (const auto& c : cases) {
        const std::string cipher = crypt.EncryptText(std::string(c.chars, 'x'), kPassword);
        EXPECT_EQ(cipher.size(), c.digits) << c.chars << " characters";
        EXPECT_EQ(cipher.find_first_not_of("0123456789ABCDEF"), std::string::npos) << cipher;
    }
}

// The plain buffer: length little-endian, the ANSI bytes, zeros to the block's end.
TEST_F(TextCryptTest, BufferLayout) {
    // The last character is two bytes in UTF-8 but one in ANSI, so the prefix must be 4 and not 5.
    // The password has exactly 8 bytes and serves as the key uncut.
    std::string buffer = TextCrypt::HexToBytes(crypt.EncryptText("caf\xC3\xA9", "password"));
    ASSERT_EQ(buffer.size(), 16u);
    DecryptBlock(buffer, 0, SetupKey("password"));
    // The explicit count of 8 keeps the zero bytes, at which a plain literal conversion would
    // stop.
    EXPECT_EQ(buffer, std::string("\x04\0\0\0caf\xE9", 8) + std::string(8, '\0'));
}

TEST_F(TextCryptTest, DecryptsLowerCaseAndIgnoresAppendedBlocks) {
    const std::string cipher = crypt.EncryptText("ftp.example.org/site", kPassword);
    std::string lower = cipher;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(crypt.DecryptText(lower, kPassword), "ftp.example.org/site");
    // The text has 20 bytes, so the cipher text is two blocks or 64 digits. The prefix in the
    // first block still says 20, whatever the appended blocks decrypt to.
    EXPECT_EQ(crypt.DecryptText(cipher + std::string(32, 'F'), kPassword), "ftp.example.org/site");
    EXPECT_EQ(crypt.DecryptText(cipher + cipher.substr(0, 64), kPassword), "ftp.example.org/site");
    // Three ways to reach error 9: 65 and 63 digits fail on the odd count, while 62 digits decode
    // to 31 bytes, which are not whole blocks.
    EXPECT_EQ(errorOf([&] { crypt.DecryptText(cipher + "0", kPassword); }), 9);
    EXPECT_EQ(errorOf([&] { crypt.DecryptText(cipher.substr(1), kPassword); }), 9);
    EXPECT_EQ(errorOf([&] { crypt.DecryptText(cipher.substr(2), kPassword); }), 9);
}

TEST_F(TextCryptTest, NormalizeKeyCutsToTheKeyLengths) {
    const std::string long40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    struct Case {
        std::size_t length, kept;
    } cases[] = {{8, 8}, {9, 8}, {15, 8}, {16, 16}, {17, 16}, {23, 16}, {24, 24}, {31, 24}, {32, 32}, {33, 32}, {40, 32}};
    const std::string text = "same text";
    for (const auto& c : cases) {
        std::string key = long40.substr(0, c.length);
        TextCrypt::NormalizeKey(key);
        EXPECT_EQ(key, long40.substr(0, c.kept));
        // The full password and its cut form must encrypt alike, which shows that EncryptText
        // applies the same cut as the direct call.
        EXPECT_EQ(crypt.EncryptText(text, long40.substr(0, c.length)), crypt.EncryptText(text, long40.substr(0, c.kept)));
    }
    EXPECT_NE(crypt.EncryptText(text, long40.substr(0, 16)), crypt.EncryptText(text, long40.substr(0, 8)));
}

// Passwords of 1 to 7 characters are padded to one 64-bit key word with the pad length.
TEST_F(TextCryptTest, ShortPasswords) {
    std::string key = "abc";
    TextCrypt::NormalizeKey(key);
    EXPECT_EQ(key, "abc\x05\x05\x05\x05\x05");

    // The explicit counts keep the trailing zero characters. "ab" is padded with six bytes of
    // value 6, but "ab" and a zero with five bytes of value 5, so their keys differ.
    const std::vector<std::string> passwords = {"a", "b", "ab", std::string("ab\0", 3), std::string("a\0", 2), "abcdefg"};
    std::set<std::string> ciphers;
    for (const auto& pwd : passwords) {
        expectRoundTrip("short password", pwd);
        ciphers.insert(crypt.EncryptText("short password", pwd));
    }
    // A set drops duplicates, so equal sizes mean that no two passwords gave the same cipher text.
    EXPECT_EQ(ciphers.size(), passwords.size());
}

TEST_F(TextCryptTest, RoundTripsEveryCode) {
    std::string allBytes;
    // Counting down puts the zero byte last, next to the zero padding. It survives because the
    // prefix, not the padding, marks the end of the text.
    for (int b = 255; b >= 0; --b) allBytes += static_cast<char>(b);
    const std::string text = platform::ansiToUtf8(allBytes);
    expectRoundTrip(text);
    expectRoundTrip(std::string(1, '\0'));
    expectRoundTrip(platform::ansiToUtf8("\x80\x81\x9F\xFF"), platform::ansiToUtf8("p\xE4sswort\x80"));
}

TEST_F(TextCryptTest, LengthLimits) {
    const std::string longest(TextCrypt::kMaxTextChars, 'q');
    const std::string cipher = crypt.EncryptText(longest, kPassword);
    // 32748 + 4 bytes are exactly 2047 blocks, or 65504 digits.
    EXPECT_EQ(cipher.size(), 65504u);
    EXPECT_EQ(crypt.DecryptText(cipher, kPassword), longest);
    // Texts past 16 364 characters once encrypted without ever decrypting.
    expectRoundTrip(std::string(16365, 'r'));
    EXPECT_EQ(errorOf([&] { crypt.EncryptText(longest + "q", kPassword); }), 6);
    // 34 more digits make 65538, two above the limit, so the size check fails before the digits
    // are decoded.
    EXPECT_EQ(errorOf([&] { crypt.DecryptText(cipher + std::string(34, '0'), kPassword); }), 6);
    EXPECT_EQ(crypt.DecryptText(cipher + std::string(32, '0'), kPassword), longest);  // 65 536 digits

    const std::string longestPassword(TextCrypt::kMaxPasswordChars, 'p');
    // A password of the greatest length is accepted and then cut to 32 bytes.
    expectRoundTrip("text", longestPassword);
    EXPECT_EQ(errorOf([&] { crypt.EncryptText("text", longestPassword + "p"); }), 6);
}

// The checks run in the order of the steps: text or digits, password, blocks, length.
TEST_F(TextCryptTest, ErrorsInStepOrder) {
    const std::string omega = "\xCE\xA9";  // no code in the ANSI code page
    const std::string valid = crypt.EncryptText("value", kPassword);
    // Thirty digits are 15 bytes, one short of a block; with two characters in front the count is
    // right, so that only the characters can fail.
    const std::string zeros30(30, '0');
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"empty password", [&] { crypt.EncryptText("abc", ""); }, 9},
        {"password without code", [&] { crypt.EncryptText("abc", omega); }, 6},
        {"text without code before password", [&] { crypt.EncryptText("a" + omega, ""); }, 6},
        {"long text before password", [&] { crypt.EncryptText(std::string(32749, 'a'), ""); }, 6},
        {"decrypt, empty password", [&] { crypt.DecryptText(valid, ""); }, 9},
        {"decrypt, password without code", [&] { crypt.DecryptText(valid, omega); }, 6},
        {"digits without code", [&] { crypt.DecryptText(valid + omega, kPassword); }, 6},
        {"too many digits before password", [&] { crypt.DecryptText(std::string(65537, '0'), ""); }, 6},
        {"not hexadecimal, before password", [&] { crypt.DecryptText("zz" + zeros30, ""); }, 13},
        {"not hexadecimal, blank", [&] { crypt.DecryptText("0 " + zeros30, kPassword); }, 13},
        {"odd lone digit not hexadecimal", [&] { crypt.DecryptText(valid + "g", kPassword); }, 13},
        {"odd count", [&] { crypt.DecryptText(valid + "A", kPassword); }, 9},
        {"password before whole blocks", [&] { crypt.DecryptText(zeros30, omega); }, 6},
        {"not whole blocks", [&] { crypt.DecryptText(zeros30, kPassword); }, 9},
        {"wrong password", [&] { crypt.DecryptText(valid, "other password"); }, 9},
        {"length 0", [&] { crypt.DecryptText(blockWithLength(0), kPassword); }, 9},
        {"length above the bytes", [&] { crypt.DecryptText(blockWithLength(13), kPassword); }, 9},
        {"negative length", [&] { crypt.DecryptText(blockWithLength(0xFFFFFFFFu), kPassword); }, 9},
        {"largest length", [&] { crypt.DecryptText(blockWithLength(12), kPassword); }, 0},
    };
    // The calls run here and not while the table is built, and a failing case is named by its
    // description.
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    // The object stays usable after any failure.
    EXPECT_EQ(crypt.DecryptText(valid, kPassword), "value");
    // Length 12 is the most that one block can hold after its four prefix bytes.
    EXPECT_EQ(crypt.DecryptText(blockWithLength(12), kPassword), "aaaaaaaaaaaa");
}

// Cipher texts are stored in settings files: this one must read back forever.
TEST_F(TextCryptTest, StoredCipherTextStaysReadable) {
    const std::string stored = crypt.EncryptText("ftp.example.org/teacher", kPassword);
    // Compared with a literal because a round trip would still pass if both directions changed in
    // the same way.
    EXPECT_EQ(stored, "DBF4FC53EC59DE9E12F02340C8757A511FB5451D96DDE66A745AACA12FF66672");
    EXPECT_EQ(crypt.DecryptText(stored, kPassword), "ftp.example.org/teacher");
}
