#include "Twofish.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using namespace mvcrypt;

namespace {

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::string encryptOnce(const std::string& key, const std::string& block, Addition addition) {
    std::string buffer = block;
    EncryptBlock(buffer, 0, SetupKey(key, addition), addition);
    return buffer;
}

std::string randomBytes(std::mt19937& rng, std::size_t n) {
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() & 0xFF);
    return bytes;
}

}  // namespace

TEST(Twofish, PermutationsStartAsPublished) {
    EXPECT_EQ((std::vector<int>{Q0()[0], Q0()[1], Q0()[2], Q0()[3]}), (std::vector<int>{0xA9, 0x67, 0xB3, 0xE8}));
    EXPECT_EQ((std::vector<int>{Q1()[0], Q1()[1], Q1()[2], Q1()[3]}), (std::vector<int>{0x75, 0xF3, 0xC6, 0xF4}));
}

// With wrap-around addition the cipher is the published one.
TEST(Twofish, PublishedKnownAnswersWithWrapAround) {
    struct Case {
        std::string key, plain, cipher;
    } cases[] = {
        {std::string(32, '0'), std::string(32, '0'), "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {std::string(32, '0'), "9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419"},
        {"9F589F5CF6122C32B6BFEC2F2AE8C35A", "D491DB16E7B1C39E86CB086B789F5419", "019F9809DE1711858FAAC3A3BA20FBC3"},
        {"0123456789ABCDEFFEDCBA98765432100011223344556677", std::string(32, '0'), "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", std::string(32, '0'),
         "37527BE0052334B89F0CFCCAE87CFA20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const CKey key = SetupKey(fromHex(c.key), Addition::WrapAround);
        std::string buffer = fromHex(c.plain);
        EncryptBlock(buffer, 0, key, Addition::WrapAround);
        EXPECT_EQ(toHex(buffer), c.cipher);
        DecryptBlock(buffer, 0, key, Addition::WrapAround);
        EXPECT_EQ(toHex(buffer), c.plain);
    }
}

// The published iteration over 49 blocks: each plain text becomes the next key, each cipher text the next plain text.
TEST(Twofish, PublishedIteratedVectorWithWrapAround) {
    std::string key(16, '\0'), plain(16, '\0');
    for (int i = 0; i < 49; ++i) {
        const std::string cipher = encryptOnce(key, plain, Addition::WrapAround);
        key = plain;
        plain = cipher;
    }
    EXPECT_EQ(toHex(plain), "5D9D4EEFFA9151575524F115815A12E0");
}

TEST(Twofish, SystemAdditionGivesOtherCipherText) {
    const std::string zero(16, '\0');
    EXPECT_NE(toHex(encryptOnce(zero, zero, Addition::System)), "9F589F5CF6122C32B6BFEC2F2AE8C35A");
}

TEST(Twofish, AddWords) {
    struct Case {
        Word a, b, sum;
    } cases[] = {
        {1, 2, 3},
        {-1, -1, -2},
        {INT_MAX, 1, 0},                  // above the range: 0
        {INT_MAX, INT_MAX, 0},
        {INT_MIN, INT_MIN, 1},            // below: one more than wrap-around
        {INT_MIN + 5, -10, INT_MAX - 3},  // wrap-around gives INT_MAX - 4
        {INT_MIN, -2, INT_MAX},
        {INT_MIN, -1, INT_MIN},           // 2^31 does not fit; taken modulo 2^32
        {-1, INT_MIN, INT_MIN},
        {INT_MIN, 0, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(AddWords(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Twofish, WordOperations) {
    for (Word x : {Word{0x12345678}, Word{INT_MIN}, Word{-2}, Word{1}}) EXPECT_EQ(RotateRight(x, 31), RotateLeft(x, 1));
    EXPECT_EQ(ShiftRightLogical(INT_MIN, 24), 0x00000080);
    EXPECT_EQ(ShiftRightArithmetic(INT_MIN, 24), static_cast<Word>(0xFFFFFF80u));
    EXPECT_EQ(ShiftLeft(static_cast<Word>(0xC0000001u), 2), 4);  // bits above 31 are lost
    EXPECT_EQ(RotateLeft(static_cast<Word>(0x80000001u), 8), 0x00000180);
}

TEST(Twofish, DecryptInvertsEncryptWithSystemAddition) {
    std::mt19937 rng(20240601);
    for (std::size_t keyLength : {8u, 16u, 24u, 32u})
        for (int trial = 0; trial < 50; ++trial) {
            const CKey key = SetupKey(randomBytes(rng, keyLength));
            const std::string plain = randomBytes(rng, 48);
            std::string buffer = plain;
            for (std::size_t offset : {0u, 16u, 32u}) EncryptBlock(buffer, offset, key);
            ASSERT_NE(buffer, plain);
            for (std::size_t offset : {0u, 16u, 32u}) DecryptBlock(buffer, offset, key);
            ASSERT_EQ(buffer, plain) << "key of " << keyLength << " bytes, trial " << trial;
        }
}

TEST(Twofish, EightByteKeyIsNotPaddedToSixteen) {
    const std::string key8 = "\x01\x23\x45\x67\x89\xAB\xCD\xEF";
    const std::string key16 = key8 + std::string(8, '\0');
    const CKey short8 = SetupKey(key8), padded = SetupKey(key16);
    EXPECT_NE(short8.subKeys, padded.subKeys);
    const std::string block(16, 'x');
    EXPECT_NE(encryptOnce(key8, block, Addition::System), encryptOnce(key16, block, Addition::System));
}

TEST(Twofish, RefusesOtherKeyLengths) {
    EXPECT_THROW(SetupKey(std::string(7, 'k')), std::invalid_argument);
    EXPECT_THROW(SetupKey(std::string(12, 'k')), std::invalid_argument);
    EXPECT_THROW(SetupKey(std::string(33, 'k')), std::invalid_argument);
}
