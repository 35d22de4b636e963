#pragma once
// Windows-1252, the ANSI code page of the emulated system, at the boundaries where
// settings files, pages, FTP names and cipher text input are bytes.
#include <optional>
#include <string>

namespace platform {

// The next character of a UTF-8 text from position i, which moves past what was read.
// Malformed UTF-8 (an overlong form, a surrogate, a value above U+10FFFF, a stray or
// truncated sequence) is never a character: it gives nothing, one for each malformed
// part (as Unicode counts them), and i moves past that part only.
std::optional<char32_t> nextCodePoint(const std::string& s, std::size_t& i);

// UTF-8 text as Windows-1252 bytes; nothing when a character has no single-byte code or
// the text is not well-formed UTF-8.
// The five unassigned codes 0x81, 0x8D, 0x8F, 0x90, 0x9D stand for U+0081 etc., as Windows maps them.
std::optional<std::string> utf8ToAnsi(const std::string& utf8);
// Windows-1252 bytes as UTF-8; every byte converts, NUL included.
std::string ansiToUtf8(const std::string& ansi);
// The same with characters that have no code, and each malformed part, replaced by "?",
// as the system's conversions do.
std::string utf8ToAnsiLossy(const std::string& utf8);

}  // namespace platform
