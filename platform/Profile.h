#pragma once
// The private-profile (INI file) functions with Windows semantics:
// - sections and keys are matched without regard to case;
// - a bare file name (no folder) lies in the Windows folder;
// - a value is cut to bufferSize - 1 characters, as the caller's buffer would cut it;
// - values read back trimmed of surrounding blanks, one pair of enclosing quotes removed;
// - the default's trailing blanks are trimmed;
// - files are Windows-1252 text with CR LF line ends; texts here are UTF-8.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The value of key in section, or defaultValue when section or key is missing.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName);
// The value read as an unsigned number (leading digits), or defaultValue when missing.
unsigned GetPrivateProfileInt(const std::string& section, const std::string& key, unsigned defaultValue,
                              const std::string& fileName);
// Writes value under key; no key removes the whole section, no value removes the key.
// An empty value keeps the key with an empty value. Creates the file when missing.
bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& fileName);
// Section names in file order; key names of a section in file order.
std::vector<std::string> profileSectionNames(const std::string& fileName);
std::vector<std::string> profileKeyNames(const std::string& section, const std::string& fileName);
// Host path of a profile file name (a bare name lies in the Windows folder).
std::string profileHostPath(const std::string& fileName);
// Permissions that a profile file gets when it is created (default 0644).
void setNewProfileMode(const std::string& fileName, unsigned mode);

}  // namespace platform
