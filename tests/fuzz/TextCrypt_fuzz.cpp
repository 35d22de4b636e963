// Cipher text and password (a NUL between them) for DecryptText: it gives a text or raises
// one of its run-time errors, nothing else. The same two as a text and a password for
// EncryptText: what it encrypts decrypts to the text again.
#include "FuzzSupport.h"
#include "RuntimeError.h"
#include "TextCrypt.h"

using fuzzsupport::check;

namespace {

bool isItsError(const platform::RuntimeError& error) {
    return error.number() == 6 || error.number() == 9 || error.number() == 13;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static mvcrypt::TextCrypt crypt;
    const std::string input = fuzzsupport::text(data, size);
    const auto nul = input.find('\0');
    const std::string first = input.substr(0, nul), pwd = nul == std::string::npos ? "key" : input.substr(nul + 1);
    try {
        crypt.DecryptText(first, pwd);
    } catch (const platform::RuntimeError& error) {
        check(isItsError(error), "DecryptText raises overflow, subscript or type mismatch only");
    }
    std::string cipher;
    try {
        cipher = crypt.EncryptText(first, pwd);
    } catch (const platform::RuntimeError& error) {
        check(isItsError(error), "EncryptText raises overflow, subscript or type mismatch only");
        return 0;
    }
    if (first.empty()) return 0;
    check(crypt.DecryptText(cipher, pwd) == first, "what EncryptText gives decrypts to the text");
    return 0;
}
