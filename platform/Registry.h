#pragma once
// The registry: one text file under the environment root ("registry.ini") holding keys
// and their string values. Key paths begin with a root key; "HKLM", "HKCU" and "HKCR"
// stand for HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT. Keys and
// value names are matched without regard to case; the value name "" is the key's default.
// Writes are atomic and serialised between processes.
#include <optional>
#include <string>
#include <vector>

namespace platform::registry {

std::optional<std::string> getValue(const std::string& key, const std::string& name = "");
// Creates the key and its parents when missing.
bool setValue(const std::string& key, const std::string& name, const std::string& value);
bool deleteValue(const std::string& key, const std::string& name);
// Removes the key with all its values and subkeys; false when it did not exist.
bool deleteKey(const std::string& key);
bool keyExists(const std::string& key);
// Direct subkey names and value names, in the order they were created.
std::vector<std::string> subKeys(const std::string& key);
std::vector<std::string> valueNames(const std::string& key);
// Host path of the registry file.
std::string registryFilePath();

}  // namespace platform::registry
