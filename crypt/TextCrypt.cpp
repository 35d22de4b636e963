/*
 * Turns a text into hexadecimal cipher text and back. Encryption goes from text to ANSI bytes, to
 * a length-prefixed buffer, to encrypted blocks, to digits; decryption takes the steps backwards.
 * Both directions check the text before the password, so a call with two faults reports the one in
 * the text. The key made from the password stays in key_ until a later call replaces it, and the
 * buffer steps read it from there, so setKey has to run before them.
 */
#include "TextCrypt.h"

#include "AnsiText.h"
#include "RuntimeError.h"

#include <cstdint>

namespace mvcrypt {

namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kLengthBytes = 4;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Builds the fixed cipher tables here, so that no later encryption has to.
TextCrypt::TextCrypt() { PrepareTables(); }

std::string TextCrypt::TextToBytes(const std::string& text) {
    if (text.empty()) throw platform::RuntimeError::subscriptOutOfRange();
    auto bytes = platform::utf8ToAnsi(text);
    if (!bytes) throw platform::RuntimeError::overflow();
    return *bytes;
}

std::string TextCrypt::BytesToText(const std::string& bytes) { return platform::ansiToUtf8(bytes); }

std::string TextCrypt::BytesToHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

// Every pair must be a hexadecimal number (a lone last digit counts as one); only then
// does an odd count fail, as the pairs are read before the byte count is.
std::string TextCrypt::HexToBytes(const std::string& digits) {
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int value = 0;
        // The second bound lets a lone last digit through: "0FA" gives 0x0F and 0x0A before the
        // odd count fails below.
        for (std::size_t j = i; j < i + 2 && j < digits.size(); ++j) {
            const int digit = hexValue(digits[j]);
            if (digit < 0) throw platform::RuntimeError::typeMismatch();
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    if (digits.size() % 2 != 0) throw platform::RuntimeError::subscriptOutOfRange();
    return bytes;
}

// Cuts the key to the longest of 32, 24, 16 or 8 bytes that it reaches. A key of 1 to 7
// bytes (a short password) is padded to 8 bytes with bytes of the value 8 - length, so
// that distinct short passwords always give distinct keys, "ab" and "ab" & Chr(0) included.
void TextCrypt::NormalizeKey(std::string& key) {
    const std::size_t length = key.size();
    if (length >= 32) key.resize(32);
    else if (length >= 24) key.resize(24);
    else if (length >= 16) key.resize(16);
    else if (length >= 8) key.resize(8);
    else key.append(8 - length, static_cast<char>(8 - length));
}

void TextCrypt::setKey(const std::string& pwd) {
    std::string key = TextToBytes(pwd);
    // Checked before the cut, which leaves at most 32 bytes and would hide the length.
    if (key.size() > kMaxPasswordChars) throw platform::RuntimeError::overflow();
    NormalizeKey(key);
    // Assigned last, so a rejected password leaves the previous key in place.
    key_ = SetupKey(key);
}

std::string TextCrypt::EncryptBuffer(const std::string& data) const {
    const std::size_t n = data.size();
    // Rounds data plus prefix up to whole blocks: 12 bytes give 31 / 16 * 16 = 16, while 13 bytes
    // give 32 / 16 * 16 = 32.
    const std::size_t size = (n + kLengthBytes + kBlock - 1) / kBlock * kBlock;
    std::string buffer(size, '\0');
    for (std::size_t j = 0; j < kLengthBytes; ++j) buffer[j] = static_cast<char>((n >> (8 * j)) & 0xFF);
    buffer.replace(kLengthBytes, n, data);
    for (std::size_t offset = 0; offset < size; offset += kBlock) EncryptBlock(buffer, offset, key_);
    return buffer;
}

std::string TextCrypt::DecryptBuffer(std::string data) const {
    // Refusing empty data also ensures that the four prefix bytes read below exist and that size
    // minus 4 cannot drop below zero.
    if (data.empty() || data.size() % kBlock != 0) throw platform::RuntimeError::subscriptOutOfRange();
    for (std::size_t offset = 0; offset < data.size(); offset += kBlock) DecryptBlock(data, offset, key_);
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < kLengthBytes; ++j)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[j])) << (8 * j);
    const auto length = static_cast<std::int32_t>(bits);
    // One block holds lengths 1 to 12. A prefix with its top bit set becomes negative and fails
    // the first test. Bytes after the stated length are neither checked nor returned.
    if (length < 1 || static_cast<std::size_t>(length) > data.size() - kLengthBytes)
        throw platform::RuntimeError::subscriptOutOfRange();
    return data.substr(kLengthBytes, static_cast<std::size_t>(length));
}

std::string TextCrypt::EncryptText(const std::string& txt, const std::string& pwd) {
    if (txt.empty()) return {};
    const std::string data = TextToBytes(txt);
    if (data.size() > kMaxTextChars) throw platform::RuntimeError::overflow();
    setKey(pwd);
    return BytesToHex(EncryptBuffer(data));
}

std::string TextCrypt::DecryptText(const std::string& txt, const std::string& pwd) {
    if (txt.empty()) return {};
    const std::string digits = TextToBytes(txt);
    if (digits.size() > kMaxCipherDigits) throw platform::RuntimeError::overflow();
    // Digits are decoded before the password is looked at, so a bad digit raises 13 even when the
    // password is empty.
    std::string data = HexToBytes(digits);
    setKey(pwd);
    return BytesToText(DecryptBuffer(std::move(data)));
}

}  // namespace mvcrypt
