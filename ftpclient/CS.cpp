#include "CS.h"
#include "AnsiText.h"
#include "Environment.h"
#include "RuntimeError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ftpclient {

namespace {

constexpr std::size_t kMaxTextLength = 32767;
constexpr std::size_t kSettingsKeyLength = 24;
constexpr const char* kKeyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Walks text with key as the scrambler does; sign +1 scrambles, -1 unscrambles.
std::string walk(const std::string& text, const std::string& key, int sign) {
    const std::string codes = platform::utf8ToAnsiLossy(text);
    if (codes.size() > kMaxTextLength) throw platform::RuntimeError::overflow();
    if (key.empty()) return text;
    const std::string keyCodes = platform::utf8ToAnsiLossy(key);
    const std::size_t length = keyCodes.size();
    std::string result(codes.size(), '\0');
    for (std::size_t i = 1; i <= codes.size(); ++i) {
        const int c = static_cast<unsigned char>(codes[i - 1]);
        const int k = static_cast<unsigned char>(keyCodes[i % length]);  // key character (i mod L) + 1
        result[i - 1] = static_cast<char>((c + sign * k + 256) & 0xFF);
    }
    return platform::ansiToUtf8(result);
}

// The unscrambling key of the settings key file, formed from its codes on every call.
std::string fileKey() {
    static constexpr unsigned char codes[16] = {0x5A, 0x3B, 0x71, 0x2E, 0x64, 0x48, 0x39, 0x56,
                                                0x23, 0x6B, 0x50, 0x3D, 0x77, 0x41, 0x2A, 0x68};
    std::string key;
    for (unsigned char code : codes) key += static_cast<char>(code ^ 0x15);
    return key;
}

platform::RuntimeError keyFileError(const std::string& what) {
    return platform::RuntimeError(75, "The settings key file " + settingsKeyFilePath() + " " + what + ".");
}

bool secureRandom(unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = getrandom(buffer + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    if (done == size) return true;
    // Kernels without getrandom: the random device.
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return done == size;
}

// A new key of 24 letters and digits, each drawn without bias.
std::string newSettingsKey() {
    const std::size_t alphabet = std::strlen(kKeyAlphabet);
    const unsigned limit = 256 - 256 % alphabet;
    std::string key;
    while (key.size() < kSettingsKeyLength) {
        unsigned char bytes[32];
        if (!secureRandom(bytes, sizeof bytes)) throw keyFileError("cannot be made: no secure random source");
        for (unsigned char b : bytes)
            if (b < limit && key.size() < kSettingsKeyLength) key += kKeyAlphabet[b % alphabet];
    }
    return key;
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

std::optional<std::string> fromHex(const std::string& hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the key file unless another caller made it first: the key goes into a private
// temporary file, which is then linked to the final name; linking never replaces a file.
void createKeyFile(const std::string& path) {
    CS scrambler;
    std::string key = newSettingsKey();
    const std::string content = toHex(platform::utf8ToAnsiLossy(scrambler.ScrambleText(key, fileKey()))) + "\n";

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // created with mode 0600
    if (fd < 0) throw keyFileError("cannot be made: " + std::string(std::strerror(errno)));
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        throw keyFileError("cannot be written");
    }
    const int linked = ::link(temporary.c_str(), path.c_str());
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked != 0 && linkError != EEXIST) throw keyFileError("cannot be made: " + std::string(std::strerror(linkError)));
}

// The file's text, or nothing when it does not exist.
std::optional<std::string> readKeyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw keyFileError("cannot be read: " + std::string(std::strerror(errno)));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw keyFileError("is not a regular file");
    }
    // A key that others can read protects nothing: take their rights away.
    if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > 4096) break;
    }
    ::close(fd);
    return text;
}

std::string settingsKeyValue() {
    const std::string path = settingsKeyFilePath();
    auto text = readKeyFile(path);
    if (!text) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        createKeyFile(path);
        text = readKeyFile(path);
        if (!text) throw keyFileError("cannot be read after it was made");
    }
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    const auto scrambled = fromHex(*text);
    if (!scrambled || scrambled->size() != kSettingsKeyLength) throw keyFileError("is damaged");
    std::string scrambledText = platform::ansiToUtf8(*scrambled);
    std::string key = CS().UnscrambleText(scrambledText, fileKey());
    if (key.size() != kSettingsKeyLength || key.find_first_not_of(kKeyAlphabet) != std::string::npos)
        throw keyFileError("is damaged");
    return key;
}

}  // namespace

std::string CS::ScrambleText(std::string& text, std::string key) { return walk(text, key, +1); }

std::string CS::UnscrambleText(std::string& text, std::string key) { return walk(text, key, -1); }

std::string CS::GetHiddenValue(const std::string& code, const std::string&, const std::string&) {
    std::string result = "BAD DATA";
    if (code == kSettingsKeyCode) result = settingsKeyValue();
    return result;
}

std::string settingsKeyFilePath() { return platform::environmentRoot() + "/settings.key"; }

}  // namespace ftpclient
