#pragma once
// Reading registry values as text, and the folder of a value that holds a path.
#include <cstdint>
#include <string>

namespace ftpclient {

constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000;
constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001;
constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002;

// True when the value was read into KeyVal; otherwise KeyVal is emptied. SubKeyRef ""
// reads the key's default value. Values longer than 1023 characters cannot be read.
bool ReadRegValue(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                  std::string& KeyVal);
// The value's folder part with its final "\" (the whole value when it holds none), or "".
std::string GetRegValueFolder(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef);

}  // namespace ftpclient
