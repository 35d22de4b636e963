#include "Registry.h"
#include "Environment.h"
#include "IniDocument.h"
#include "LockedFile.h"
#include "Strings.h"

#include <utility>

// The file holds one section per key, named by the key's full path, and one line per
// value; the default value (name "") is stored under the name "@". The text is UTF-8,
// so any value the program stores reads back as it was. A value of another type than
// String, or a string that itself begins with the type mark, is stored as the mark (SOH),
// its type word, ":" and its data ("\x01dword:31", "\x01expand:%TEMP%"); every value
// written before types existed reads back unchanged.

namespace platform::registry {

namespace {

const char* const kDefaultValueName = "@";

std::string fullRootName(const std::string& root) {
    static const std::pair<const char*, const char*> kAbbreviations[] = {
        {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCU", "HKEY_CURRENT_USER"}, {"HKCR", "HKEY_CLASSES_ROOT"},
        {"HKU", "HKEY_USERS"},          {"HKCC", "HKEY_CURRENT_CONFIG"}};
    for (const auto& [shortName, longName] : kAbbreviations)
        if (equalsNoCase(root, shortName)) return longName;
    return upperCase(root);
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The key path with its root written out and empty parts ("\\" doubled, at either end)
// dropped; "" for a path that names no key.
std::string normalisedKey(const std::string& key) {
    if (hasLineBreak(key)) return {};
    std::string result;
    for (const auto& part : split(key, "\\")) {
        if (part.empty()) continue;
        result += result.empty() ? fullRootName(part) : "\\" + part;
    }
    return result;
}

bool isRootOnly(const std::string& normalised) { return normalised.find('\\') == std::string::npos; }

bool isAtOrBelow(const std::string& section, const std::string& key) {
    return equalsNoCase(section, key) || startsWithNoCase(section, key + "\\");
}

const char kTypeMark = '\x01';

std::string storedText(ValueType type, const std::string& data) {
    switch (type) {
        case ValueType::ExpandString: return std::string(1, kTypeMark) + "expand:" + data;
        case ValueType::DWord: return std::string(1, kTypeMark) + "dword:" + data;
        case ValueType::String: break;
    }
    if (!data.empty() && data[0] == kTypeMark) return std::string(1, kTypeMark) + "sz:" + data;
    return data;
}

std::optional<TypedValue> typedValue(const std::string& stored) {
    TypedValue value;
    if (stored.empty() || stored[0] != kTypeMark) {
        value.text = stored;
        return value;
    }
    const auto colon = stored.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string type = stored.substr(1, colon - 1);
    const std::string data = stored.substr(colon + 1);
    if (type == "sz") {
        value.text = data;
    } else if (type == "expand") {
        value.type = ValueType::ExpandString;
        value.text = data;
    } else if (type == "dword") {
        if (data.empty() || data.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        const unsigned long long number = std::stoull(data);
        if (number > 0xFFFFFFFFull) return std::nullopt;
        value.type = ValueType::DWord;
        value.number = static_cast<std::uint32_t>(number);
        value.text = data;
    } else {
        return std::nullopt;
    }
    return value;
}

std::string storedName(const std::string& name) { return name.empty() ? kDefaultValueName : name; }

bool isStorableName(const std::string& name) {
    return name != kDefaultValueName && IniDocument::isStorableKey(name);
}

IniDocument readDocument() {
    const auto bytes = readLockedFile(registryFilePath());
    return IniDocument::parse(bytes ? *bytes : std::string());
}

// Applies edit under the file's lock; edit returns whether it changed the document.
// False when nothing changed or the file could not be written.
template <typename Edit>
bool updateDocument(Edit edit) {
    bool changed = false;
    const bool written = updateLockedFile(
        registryFilePath(), [&](const std::optional<std::string>& current) -> std::optional<std::string> {
            IniDocument document = IniDocument::parse(current ? *current : std::string());
            changed = edit(document);
            if (!changed) return std::nullopt;
            return document.text();
        });
    return written && changed;
}

}  // namespace

std::string registryFilePath() { return environmentRoot() + "/registry.ini"; }

std::optional<TypedValue> getTypedValue(const std::string& key, const std::string& name) {
    const std::string section = normalisedKey(key);
    if (section.empty() || !isStorableName(name)) return std::nullopt;
    const auto stored = readDocument().value(section, storedName(name));
    if (!stored) return std::nullopt;
    return typedValue(*stored);
}

std::optional<std::string> getValue(const std::string& key, const std::string& name) {
    const auto value = getTypedValue(key, name);
    if (!value) return std::nullopt;
    return value->text;
}

namespace {

bool setTyped(const std::string& key, const std::string& name, ValueType type, const std::string& data) {
    const std::string section = normalisedKey(key);
    if (section.empty() || !isStorableName(name) || hasLineBreak(data)) return false;
    return updateDocument([&](IniDocument& document) {
        document.setValue(section, storedName(name), storedText(type, data));
        return true;
    });
}

}  // namespace

bool setValue(const std::string& key, const std::string& name, const std::string& value) {
    return setTyped(key, name, ValueType::String, value);
}

bool setExpandStringValue(const std::string& key, const std::string& name, const std::string& value) {
    return setTyped(key, name, ValueType::ExpandString, value);
}

bool setDWordValue(const std::string& key, const std::string& name, std::uint32_t value) {
    return setTyped(key, name, ValueType::DWord, std::to_string(value));
}

bool deleteValue(const std::string& key, const std::string& name) {
    const std::string section = normalisedKey(key);
    if (section.empty() || !isStorableName(name)) return false;
    return updateDocument([&](IniDocument& document) { return document.removeKey(section, storedName(name)); });
}

bool deleteKey(const std::string& key) {
    const std::string section = normalisedKey(key);
    // A root key cannot be deleted, as on Windows.
    if (section.empty() || isRootOnly(section)) return false;
    return updateDocument([&](IniDocument& document) {
        bool removed = false;
        for (const auto& name : document.sectionNames())
            if (isAtOrBelow(name, section)) removed = document.removeSection(name) || removed;
        return removed;
    });
}

bool keyExists(const std::string& key) {
    const std::string section = normalisedKey(key);
    if (section.empty()) return false;
    if (isRootOnly(section)) return true;
    for (const auto& name : readDocument().sectionNames())
        if (isAtOrBelow(name, section)) return true;
    return false;
}

std::vector<std::string> subKeys(const std::string& key) {
    std::vector<std::string> children;
    const std::string section = normalisedKey(key);
    if (section.empty()) return children;
    const std::string prefix = section + "\\";
    for (const auto& name : readDocument().sectionNames()) {
        if (!startsWithNoCase(name, prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        const std::string child = rest.substr(0, rest.find('\\'));
        bool known = false;
        for (const auto& c : children) known = known || equalsNoCase(c, child);
        if (!known && !child.empty()) children.push_back(child);
    }
    return children;
}

std::vector<std::string> valueNames(const std::string& key) {
    std::vector<std::string> names;
    const std::string section = normalisedKey(key);
    if (section.empty()) return names;
    for (const auto& name : readDocument().keyNames(section))
        names.push_back(name == kDefaultValueName ? std::string() : name);
    return names;
}

}  // namespace platform::registry
