#pragma once
// Text and number helpers with the semantics the Basic-style code relies on.
// Texts are UTF-8; comparisons without regard to case fold ASCII and Latin-1 letters.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

std::string lowerCase(const std::string& text);
std::string upperCase(const std::string& text);
bool equalsNoCase(const std::string& a, const std::string& b);
// < 0, 0 or > 0, comparing without regard to case.
int compareNoCase(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& text, const std::string& prefix);

// Blanks (spaces only) cut from the left, the right or both ends.
std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trim(const std::string& text);
// The text up to its first NUL character.
std::string cutAtNul(const std::string& text);
// True when the text holds CR, LF or NUL, which would split or cut a line of a command or
// a script written from it.
bool hasLineBreakOrNul(const std::string& text);

// 1-based position of what in text from start, 0 when absent; optionally without case.
std::size_t inStr(std::size_t start, const std::string& text, const std::string& what, bool noCase = false);
// Every occurrence of what replaced by with.
std::string replaceAll(const std::string& text, const std::string& what, const std::string& with);
// Parts between separators; an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, const std::string& separator);

// Numeric value of a text as Val does it: leading blanks skipped, digits read as far as they go,
// blanks inside the number ignored, "&H" and "&O" prefixes understood as signed 16- or 32-bit
// numbers ("&HFFFF" is -1; more than 32 bits wrap), 0 when nothing is a number.
double val(const std::string& text);
// Integer value of a text with Val's reading, truncated toward zero and clamped to 64 bits.
std::int64_t valInt(const std::string& text);
// Number as decimal text without grouping ("12", "-3", "2.5").
std::string str(double value);
// Integer with thousands grouping: 1234567 -> "1,234,567".
std::string formatGrouped(std::int64_t value);
// Number with a fixed count of decimals and thousands grouping: (1234.5, 2) -> "1,234.50".
std::string formatFixed(double value, int decimals);

}  // namespace platform
