#pragma once
// Whole-file reads and writes for tests, byte for byte.
#include <filesystem>
#include <string>

namespace testsupport {

// The file's bytes; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Writes bytes to the file, creating its folder first when missing.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testsupport
