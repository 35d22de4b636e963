/*
 * Builds the cipher's fixed tables from small constants, expands a key into subkeys and lookup
 * tables, and runs 16 rounds over one block in place. Key setup folds the key-dependent layers and
 * the matrix into sBox, so a round needs lookups, additions, XORs and rotations but no field
 * arithmetic. The addition is a template parameter shared by key setup, encryption and decryption.
 * A block decrypts correctly only with the same key state and the same addition that encrypted it.
 */
#include "Twofish.h"

#include <limits>
#include <stdexcept>

namespace mvcrypt {

Word AddWords(Word a, Word b) {
    // The 64-bit sum is exact for any two words, so the range tests below see the true value.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    // The largest word plus 1 gives 0. Grouping therefore matters: (2147483647 + 1) + -1 is -1,
    // but 2147483647 + (1 + -1) is 2147483647. Sums must not be regrouped in the key schedule or
    // the rounds.
    if (sum > std::numeric_limits<Word>::max()) return 0;
    if (sum >= std::numeric_limits<Word>::min()) return static_cast<Word>(sum);
    // Below the smallest word the result is sum + 2^32 + 1, from 1 up to 2^31. The one sum
    // -2^31 + -1 would give 2^31, which no word holds; it is taken modulo 2^32, the smallest
    // word, so that every sum below the range gives one more than wrap-around, without exception.
    return static_cast<Word>(static_cast<std::uint32_t>(sum + 0x100000001LL));
}

namespace {

using Table = std::array<std::uint8_t, 256>;

// The four 4-bit tables of each permutation, t0 to t3.
constexpr std::uint8_t kQ0Nibbles[4][16] = {
    {0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
    {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
    {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
    {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}};
constexpr std::uint8_t kQ1Nibbles[4][16] = {
    {0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
    {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
    {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
    {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}};

// The MDS matrix, row by row, and the Reed-Solomon matrix of the key schedule.
constexpr std::uint8_t kMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};
constexpr std::uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};
// This modulus and the next have bit 8 set, which gfMultiply needs to bring a shifted value back
// into one byte.
constexpr unsigned kMdsModulus = 0x169;
constexpr unsigned kRsModulus = 0x14D;

// Rotates within four bits, so 1 becomes 8; x must be at most 0xF.
std::uint8_t rotateNibbleRight(std::uint8_t x) { return static_cast<std::uint8_t>(((x >> 1) | (x << 3)) & 0xF); }

// The published construction of q from its nibble tables.
Table buildPermutation(const std::uint8_t (&t)[4][16]) {
    Table q{};
    for (unsigned x = 0; x < 256; ++x) {
        std::uint8_t a = static_cast<std::uint8_t>(x >> 4), b = static_cast<std::uint8_t>(x & 0xF);
        // For q0 and x = 0, the first round gives a = 0x8 and b = 0xE; the second looks up indexes
        // 0x6 and 0xF and gives a = 0x9 and b = 0xA, so q0[0] is 0xA9.
        for (int round = 0; round < 2; ++round) {
            const std::uint8_t a1 = a ^ b;
            const std::uint8_t b1 = static_cast<std::uint8_t>((a ^ rotateNibbleRight(b) ^ (a << 3)) & 0xF);
            a = t[2 * round][a1];
            b = t[2 * round + 1][b1];
        }
        q[x] = static_cast<std::uint8_t>((b << 4) | a);
    }
    return q;
}

// Multiplies by shifting and XORing, reducing after each doubling so that x stays below 0x100.
// With modulus 0x169, 0x80 times 2 doubles to 0x100 and reduces to 0x69.
std::uint8_t gfMultiply(std::uint8_t a, std::uint8_t b, unsigned modulus) {
    unsigned product = 0, x = a;
    for (; b; b >>= 1) {
        if (b & 1) product ^= x;
        x <<= 1;
        if (x & 0x100) x ^= modulus;
    }
    return static_cast<std::uint8_t>(product);
}

// Byte 0 becomes the lowest: {4, 3, 2, 1} gives 0x01020304. byteOf is the inverse.
Word packBytes(const std::uint8_t (&bytes)[4]) {
    return static_cast<Word>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint8_t byteOf(Word w, int j) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * j)); }

// The permutations must stay declared before they are used: their initializers run ahead of the
// constructor body, which reads both to fill mds.
struct FixedTables {
    Table q0 = buildPermutation(kQ0Nibbles);
    Table q1 = buildPermutation(kQ1Nibbles);
    std::array<std::array<Word, 256>, 4> mds{};

    FixedTables() {
        for (int column = 0; column < 4; ++column)
            for (unsigned x = 0; x < 256; ++x) {
                // Columns 0 and 2 take q1, columns 1 and 3 q0: the last q layer of h.
                const std::uint8_t y = (column % 2 == 0) ? q1[x] : q0[x];
                std::uint8_t products[4];
                for (int row = 0; row < 4; ++row) products[row] = gfMultiply(kMds[row][column], y, kMdsModulus);
                mds[column][x] = packBytes(products);
            }
    }
};

const FixedTables& tables() {
    // Built once at the first call, even if several threads arrive together, and constant
    // afterwards.
    static const FixedTables fixed;
    return fixed;
}

// The q layers of h, from the outermost key word L3 down to L0; true selects q1.
constexpr bool kLayerUsesQ1[4][4] = {
    {false, false, true, true},   // L0
    {false, true, false, true},   // L1
    {true, true, false, false},   // L2
    {true, false, false, true}};  // L3

// Runs the q layers of h over z with the key words list[0..k-1].
void applyLayers(std::uint8_t (&z)[4], const Word* list, int k) {
    const FixedTables& t = tables();
    for (int layer = k - 1; layer >= 0; --layer)
        for (int j = 0; j < 4; ++j) {
            // A key of k words runs the layers k - 1 down to 0, so an 8-byte key uses row L0
            // alone. Each layer substitutes first and then XORs the key byte; the substitution
            // after the last XOR is already inside mds.
            const Table& q = kLayerUsesQ1[layer][j] ? t.q1 : t.q0;
            z[j] = q[z[j]] ^ byteOf(list[layer], j);
        }
}

Word h(Word x, const Word* list, int k) {
    std::uint8_t z[4] = {byteOf(x, 0), byteOf(x, 1), byteOf(x, 2), byteOf(x, 3)};
    applyLayers(z, list, k);
    const auto& m = tables().mds;
    // Each table entry is a whole matrix column times its byte, so XORing four entries completes
    // the matrix product.
    return m[0][z[0]] ^ m[1][z[1]] ^ m[2][z[2]] ^ m[3][z[3]];
}

// Does no bounds check; four bytes from offset must exist.
Word readWord(const std::string& buffer, std::size_t offset) {
    std::uint8_t bytes[4];
    for (int j = 0; j < 4; ++j) bytes[j] = static_cast<std::uint8_t>(buffer[offset + j]);
    return packBytes(bytes);
}

void writeWord(std::string& buffer, std::size_t offset, Word w) {
    for (int j = 0; j < 4; ++j) buffer[offset + j] = static_cast<char>(byteOf(w, j));
}

// The Reed-Solomon code word of the eight key bytes from offset.
Word reedSolomon(const std::string& key, std::size_t offset) {
    std::uint8_t result[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            result[row] ^= gfMultiply(kRs[row][column], static_cast<std::uint8_t>(key[offset + column]), kRsModulus);
    return packBytes(result);
}

// The tables for bytes 0 and 1 alternate in the lower half of sBox and those for bytes 2 and 3 in
// the upper half. The largest index is 512 + 2 * 255 + 1 = 1023.
Word g(const CKey& key, Word x) {
    const auto& s = key.sBox;
    return s[2 * byteOf(x, 0)] ^ s[2 * byteOf(x, 1) + 1] ^ s[512 + 2 * byteOf(x, 2)] ^ s[512 + 2 * byteOf(x, 3) + 1];
}

// g of ROL(x, 8): the same lookup with the bytes taken as x3, x0, x1, x2.
Word gRotated(const CKey& key, Word x) {
    const auto& s = key.sBox;
    return s[2 * byteOf(x, 3)] ^ s[2 * byteOf(x, 0) + 1] ^ s[512 + 2 * byteOf(x, 1)] ^ s[512 + 2 * byteOf(x, 2) + 1];
}

// Derives the subkeys from the key words themselves and the sBox tables from their Reed-Solomon
// words. The key size must already be checked, because the local arrays hold at most four entries.
template <Word (*add)(Word, Word)>
CKey setupKeyWith(const std::string& keyBytes) {
    const int k = static_cast<int>(keyBytes.size() / 8);
    Word even[4], odd[4], sList[4];
    for (int i = 0; i < k; ++i) {
        even[i] = readWord(keyBytes, 8 * i);
        odd[i] = readWord(keyBytes, 8 * i + 4);
        // Stored in reverse: with a 16-byte key, bytes 0 to 7 go to sList[1] and bytes 8 to 15 to
        // sList[0].
        sList[k - 1 - i] = reedSolomon(keyBytes, 8 * i);
    }
    CKey key;
    for (int i = 0; i < 20; ++i) {
        // The multiplication repeats one value in all four bytes: i = 3 gives 0x06060606 here and
        // 0x07070707 for b.
        const Word a = h(static_cast<Word>(i * 0x02020202u), even, k);
        const Word b = RotateLeft(h(static_cast<Word>(i * 0x02020202u + 0x01010101u), odd, k), 8);
        key.subKeys[2 * i] = add(a, b);
        // Adds b to the sum just stored, in two separate additions; adding a doubled b could give
        // another result under AddWords.
        key.subKeys[2 * i + 1] = RotateLeft(add(key.subKeys[2 * i], b), 9);
    }
    const auto& m = tables().mds;
    for (unsigned x = 0; x < 256; ++x) {
        // With x in all four positions, one pass through the layers yields the entry of each of
        // the four tables.
        std::uint8_t z[4] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x),
                             static_cast<std::uint8_t>(x)};
        applyLayers(z, sList, k);
        key.sBox[2 * x] = m[0][z[0]];
        key.sBox[2 * x + 1] = m[1][z[1]];
        key.sBox[512 + 2 * x] = m[2][z[2]];
        key.sBox[512 + 2 * x + 1] = m[3][z[3]];
    }
    return key;
}

// Each loop pass does two rounds, the second with the halves in exchanged roles, so no words are
// swapped. The round subkeys run upwards from k[8] to k[39]. The additions feed XORs only, so
// decryption can undo a round although AddWords maps different sums to 0.
template <Word (*add)(Word, Word)>
void encryptWith(std::string& buffer, std::size_t offset, const CKey& key) {
    const auto& k = key.subKeys;
    Word r0 = readWord(buffer, offset) ^ k[0], r1 = readWord(buffer, offset + 4) ^ k[1];
    Word r2 = readWord(buffer, offset + 8) ^ k[2], r3 = readWord(buffer, offset + 12) ^ k[3];
    for (int r = 0; r < 8; ++r) {
        const int c = 8 + 4 * r;
        Word t0 = g(key, r0), t1 = gRotated(key, r1), u = add(t0, t1);
        r2 = RotateRight(r2 ^ add(u, k[c]), 1);
        // r3 is rotated before the XOR and r2 after it; decryption mirrors this difference.
        r3 = RotateLeft(r3, 1) ^ add(add(u, t1), k[c + 1]);
        t0 = g(key, r2);
        t1 = gRotated(key, r3);
        u = add(t0, t1);
        r0 = RotateRight(r0 ^ add(u, k[c + 2]), 1);
        r1 = RotateLeft(r1, 1) ^ add(add(u, t1), k[c + 3]);
    }
    // The half r2, r3 is written first, and decryption loads the words in this same order.
    writeWord(buffer, offset, r2 ^ k[4]);
    writeWord(buffer, offset + 4, r3 ^ k[5]);
    writeWord(buffer, offset + 8, r0 ^ k[6]);
    writeWord(buffer, offset + 12, r1 ^ k[7]);
}

// Undoes encryptWith from the end: output whitening first, then the round subkeys from k[39] down
// to k[8], then input whitening.
template <Word (*add)(Word, Word)>
void decryptWith(std::string& buffer, std::size_t offset, const CKey& key) {
    const auto& k = key.subKeys;
    Word r2 = readWord(buffer, offset) ^ k[4], r3 = readWord(buffer, offset + 4) ^ k[5];
    Word r0 = readWord(buffer, offset + 8) ^ k[6], r1 = readWord(buffer, offset + 12) ^ k[7];
    for (int r = 0; r < 8; ++r) {
        const int c = 39 - 4 * r;
        Word t0 = g(key, r2), t1 = gRotated(key, r3), u = add(t0, t1);
        // Encryption rotated r1 left and then XORed, so here the XOR comes first and the rotation
        // right after it. The sum must be grouped exactly as in encryption to give the same value.
        r1 = RotateRight(r1 ^ add(add(u, t1), k[c]), 1);
        r0 = RotateLeft(r0, 1) ^ add(u, k[c - 1]);
        t0 = g(key, r0);
        t1 = gRotated(key, r1);
        u = add(t0, t1);
        r3 = RotateRight(r3 ^ add(add(u, t1), k[c - 2]), 1);
        r2 = RotateLeft(r2, 1) ^ add(u, k[c - 3]);
    }
    writeWord(buffer, offset, r0 ^ k[0]);
    writeWord(buffer, offset + 4, r1 ^ k[1]);
    writeWord(buffer, offset + 8, r2 ^ k[2]);
    writeWord(buffer, offset + 12, r3 ^ k[3]);
}

}  // namespace

const std::array<std::uint8_t, 256>& Q0() { return tables().q0; }
const std::array<std::uint8_t, 256>& Q1() { return tables().q1; }
const std::array<std::array<Word, 256>, 4>& MdsColumns() { return tables().mds; }
void PrepareTables() { tables(); }

CKey SetupKey(const std::string& key, Addition addition) {
    const auto size = key.size();
    // These sizes give 1 to 4 key words, the range that the arrays and layers of the setup can
    // take.
    if (size != 8 && size != 16 && size != 24 && size != 32)
        throw std::invalid_argument("Twofish key of " + std::to_string(size) + " bytes");
    return addition == Addition::System ? setupKeyWith<AddWords>(key) : setupKeyWith<AddWrapped>(key);
}

// The key does not record which addition built it, so the caller must pass the same choice here as
// to SetupKey.
void EncryptBlock(std::string& buffer, std::size_t offset, const CKey& key, Addition addition) {
    addition == Addition::System ? encryptWith<AddWords>(buffer, offset, key)
                                 : encryptWith<AddWrapped>(buffer, offset, key);
}

// The addition must also match the one used to encrypt; a mismatch raises no error and can yield
// wrong bytes.
void DecryptBlock(std::string& buffer, std::size_t offset, const CKey& key, Addition addition) {
    addition == Addition::System ? decryptWith<AddWords>(buffer, offset, key)
                                 : decryptWith<AddWrapped>(buffer, offset, key);
}

}  // namespace mvcrypt
