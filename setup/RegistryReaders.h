#pragma once
// Reading one registry value as text, for the installer and the removal tool.
#include <cstdint>
#include <string>

namespace setup {

// The predefined root key handles.
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr std::uint32_t HKEY_USERS = 0x80000003u;

// True when the value was found. output gets the value (a DWORD value as "&h" and its hex
// digits), or "" when the key or the value is missing; a value of another type is reported
// as found and leaves output as it was. A value longer than 1024 bytes counts as missing.
// An empty valueName reads the key's default value.
bool QueryRegValue(std::uint32_t rootKey, const std::string& subKey, const std::string& valueName,
                   std::string& output);
// The value, or "" when it was not found.
std::string GetRegValue(std::uint32_t rootKey, const std::string& subKey, const std::string& valueName);
// The value cut after its last backslash (kept); a value without one whole; "" when not found.
std::string FolderOfRegValue(std::uint32_t rootKey, const std::string& subKey, const std::string& valueName);

}  // namespace setup
