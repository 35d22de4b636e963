#pragma once
// The Twofish block cipher (128-bit block, 16 rounds) as the text encryption class runs it:
// an 8-byte key is used as one 64-bit key word, and every 32-bit addition of the key
// schedule and the round function is the system word addition AddWords. Stored cipher
// texts depend on both, so neither may change. With wrap-around addition selected the
// block function is the published cipher, which is how its tables are checked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mvcrypt {

// A word is a signed 32-bit integer; bytes and words convert little-endian.
using Word = std::int32_t;

// The word operations of modCrypt, for shift counts 1 to 31.
inline Word ShiftLeft(Word x, int n) { return static_cast<Word>(static_cast<std::uint32_t>(x) << n); }
inline Word ShiftRightArithmetic(Word x, int n) { return x >> n; }  // C++20: arithmetic for signed
inline Word ShiftRightLogical(Word x, int n) { return static_cast<Word>(static_cast<std::uint32_t>(x) >> n); }
inline Word RotateRight(Word x, int n) {
    const auto u = static_cast<std::uint32_t>(x);
    return static_cast<Word>((u >> n) | (u << (32 - n)));
}
// Rotating right by 32 - n rotates left by n.
inline Word RotateLeft(Word x, int n) { return RotateRight(x, 32 - n); }

// The system word addition: the exact sum when it fits a word, 0 above the largest word,
// and one more than the wrap-around sum below the smallest word.
Word AddWords(Word a, Word b);

// Ordinary wrap-around addition, for checking against the published cipher.
inline Word AddWrapped(Word a, Word b) {
    return static_cast<Word>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

enum class Addition {
    System,     // AddWords: the only form that reads the system's cipher texts
    WrapAround  // the published cipher
};

// The fixed byte permutations of the published cipher.
const std::array<std::uint8_t, 256>& Q0();
const std::array<std::uint8_t, 256>& Q1();
// The MDS column tables with the final q layer folded in (column j, byte x).
const std::array<std::array<Word, 256>, 4>& MdsColumns();
// Builds the fixed tables now, so that later use only reads them.
void PrepareTables();

// The key-dependent state of one key.
struct CKey {
    std::array<Word, 1024> sBox{};  // 2x: column 0, 2x+1: column 1, 512+2x: column 2, 512+2x+1: column 3
    std::array<Word, 40> subKeys{};  // K0-K3 input whitening, K4-K7 output whitening, K8-K39 rounds
};

// Key of exactly 8, 16, 24 or 32 bytes; anything else throws std::invalid_argument.
CKey SetupKey(const std::string& key, Addition addition = Addition::System);

// Encrypt or decrypt in place the 16 bytes of buffer at offset; the caller guarantees
// that they are inside the buffer.
void EncryptBlock(std::string& buffer, std::size_t offset, const CKey& key, Addition addition = Addition::System);
void DecryptBlock(std::string& buffer, std::size_t offset, const CKey& key, Addition addition = Addition::System);

}  // namespace mvcrypt
