#include "RegistryHelpers.h"

#include "Registry.h"

namespace ftpclient {

namespace {
// The value buffer holds 1024 characters including the terminating NUL.
constexpr std::size_t kValueBufferSize = 1024;

std::string rootName(std::uint32_t root) {
    switch (root) {
    case HKEY_CLASSES_ROOT: return "HKCR";
    case HKEY_CURRENT_USER: return "HKCU";
    case HKEY_LOCAL_MACHINE: return "HKLM";
    default: return "";
    }
}
}  // namespace

bool ReadRegValue(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                  std::string& KeyVal) {
    const std::string root = rootName(KeyRoot);
    const std::string key = KeyName.empty() ? root : root + "\\" + KeyName;
    if (root.empty() || !platform::registry::keyExists(key)) {
        KeyVal.clear();
        return false;
    }
    auto value = platform::registry::getValue(key, SubKeyRef);
    if (!value || value->size() + 1 > kValueBufferSize) {
        KeyVal.clear();
        return false;
    }
    // The store holds string values only; the data ends at its first NUL as stored text does.
    KeyVal = value->substr(0, value->find('\0'));
    return true;
}

std::string GetRegValueFolder(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef) {
    std::string value;
    if (!ReadRegValue(KeyRoot, KeyName, SubKeyRef, value)) return "";
    if (!value.empty() && value.back() == '\\') return value;
    const auto slash = value.rfind('\\');
    return slash == std::string::npos ? value : value.substr(0, slash + 1);
}

}  // namespace ftpclient
