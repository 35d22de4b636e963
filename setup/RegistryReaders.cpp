#include "RegistryReaders.h"

#include "AnsiText.h"
#include "Registry.h"

#include <cstdio>

namespace setup {

namespace {

// The size of the value buffer the readers offer.
constexpr std::size_t kValueBufferSize = 1024;

std::string rootName(std::uint32_t rootKey) {
    switch (rootKey) {
        case HKEY_CLASSES_ROOT: return "HKCR";
        case HKEY_CURRENT_USER: return "HKCU";
        case HKEY_LOCAL_MACHINE: return "HKLM";
        case HKEY_USERS: return "HKU";
        default: return {};
    }
}

// Bytes a string value takes in the ANSI registry: its Windows-1252 text and the closing NUL.
std::size_t ansiSize(const std::string& text) { return platform::utf8ToAnsiLossy(text).size() + 1; }

std::string hexText(std::uint32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", number);
    return std::string("&h") + digits;
}

}  // namespace

bool QueryRegValue(std::uint32_t rootKey, const std::string& subKey, const std::string& valueName,
                   std::string& output) {
    namespace registry = platform::registry;
    const std::string root = rootName(rootKey);
    const std::string key = root + "\\" + subKey;
    if (root.empty() || subKey.empty() || !registry::keyExists(key)) {
        output.clear();
        return false;
    }
    const auto value = registry::getTypedValue(key, valueName);
    const std::size_t size = !value ? 0 : value->type == registry::ValueType::DWord ? 4 : ansiSize(value->text);
    if (size == 0 || size > kValueBufferSize) {
        output.clear();
        return false;
    }
    switch (value->type) {
        case registry::ValueType::String: output = value->text; break;
        case registry::ValueType::DWord: output = hexText(value->number); break;
        default: break;  // other types leave the caller's text
    }
    return true;
}

std::string GetRegValue(std::uint32_t rootKey, const std::string& subKey, const std::string& valueName) {
    std::string value;
    return QueryRegValue(rootKey, subKey, valueName, value) ? value : std::string();
}

std::string FolderOfRegValue(std::uint32_t rootKey, const std::string& subKey, const std::string& valueName) {
    std::string value;
    if (!QueryRegValue(rootKey, subKey, valueName, value)) return {};
    const auto slash = value.rfind('\\');
    return slash == std::string::npos ? value : value.substr(0, slash + 1);
}

}  // namespace setup
