#pragma once
// The text encryption shared by CMVCrypt and CMVWebCrypt: Twofish in electronic-codebook
// mode over the text's ANSI bytes with its length in front and zero bytes behind, written
// as upper-case hexadecimal digits, 32 per 16-byte block. Failures are raised as
// platform::RuntimeError (6 overflow, 9 subscript out of range, 13 type mismatch).
#include "Twofish.h"

#include <cstddef>
#include <string>

namespace mvcrypt {

class TextCrypt {
public:
    static constexpr std::size_t kMaxTextChars = 32748;
    // Every cipher text EncryptText makes (at most 65 504 digits) is accepted, with room
    // for appended whole blocks up to 2048 blocks in all.
    static constexpr std::size_t kMaxCipherDigits = 65536;
    static constexpr std::size_t kMaxPasswordChars = 32766;

    TextCrypt();

    // Texts are UTF-8; each character must have a code in the ANSI code page.
    // An empty txt gives "" without looking at pwd.
    std::string EncryptText(const std::string& txt, const std::string& pwd);
    std::string DecryptText(const std::string& txt, const std::string& pwd);

    // The steps, open for the tests.
    static void NormalizeKey(std::string& key);
    std::string EncryptBuffer(const std::string& data) const;
    std::string DecryptBuffer(std::string data) const;
    static std::string TextToBytes(const std::string& text);
    static std::string BytesToText(const std::string& bytes);
    static std::string HexToBytes(const std::string& digits);
    static std::string BytesToHex(const std::string& bytes);

private:
    void setKey(const std::string& pwd);

    CKey key_;
};

}  // namespace mvcrypt
