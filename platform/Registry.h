#pragma once
// The registry: one text file under the environment root ("registry.ini") holding keys
// and their string values. Key paths begin with a root key; "HKLM", "HKCU" and "HKCR"
// stand for HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT. Keys and
// value names are matched without regard to case; the value name "" is the key's default.
// Writes are atomic and serialised between processes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::registry {

// The value as text: a string value as stored, a DWORD value as its decimal number.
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
// Value types beyond plain strings, for the few readers that tell them apart. A value
// written by setValue is a String value.
enum class ValueType : unsigned { String = 1, ExpandString = 2, DWord = 4 };
struct TypedValue {
    ValueType type = ValueType::String;
    std::string text;          // String and ExpandString
    std::uint32_t number = 0;  // DWord
};
std::optional<TypedValue> getTypedValue(const std::string& key, const std::string& name = "");
bool setExpandStringValue(const std::string& key, const std::string& name, const std::string& value);
bool setDWordValue(const std::string& key, const std::string& name, std::uint32_t value);

// Host path of the registry file.
std::string registryFilePath();

}  // namespace platform::registry
