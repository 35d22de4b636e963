#pragma once
// Windows-1252, the ANSI code page of the emulated system, at the boundaries where
// settings files, pages, FTP names and cipher text input are bytes.
#include <optional>
#include <string>

namespace platform {

// UTF-8 text as Windows-1252 bytes; nothing when a character has no single-byte code.
// The five unassigned codes 0x81, 0x8D, 0x8F, 0x90, 0x9D stand for U+0081 etc., as Windows maps them.
std::optional<std::string> utf8ToAnsi(const std::string& utf8);
// Windows-1252 bytes as UTF-8; every byte converts, NUL included.
std::string ansiToUtf8(const std::string& ansi);
// The same with characters that have no code replaced by "?", as the system's conversions do.
std::string utf8ToAnsiLossy(const std::string& utf8);

}  // namespace platform
