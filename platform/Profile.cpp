#include "Profile.h"
#include "AnsiText.h"
#include "Environment.h"
#include "IniDocument.h"
#include "LockedFile.h"
#include "PathMapper.h"
#include "Strings.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex modesMutex;
std::map<std::string, unsigned>& newFileModes() {
    static std::map<std::string, unsigned> modes;
    return modes;
}

unsigned newFileMode(const std::string& hostFile) {
    std::lock_guard<std::mutex> guard(modesMutex);
    const auto found = newFileModes().find(lowerCase(hostFile));
    return found == newFileModes().end() ? 0644 : found->second;
}

// The file as text; nothing when it is missing or cannot be read, which reads as empty.
std::optional<IniDocument> readDocument(const std::string& fileName) {
    const std::string path = profileHostPath(fileName);
    if (path.empty()) return std::nullopt;
    const auto bytes = readLockedFile(path);
    if (!bytes) return std::nullopt;
    return IniDocument::parse(ansiToUtf8(*bytes));
}

std::string trimBlanksAndTabs(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One pair of matching quotes around the whole value goes, as Windows reads it.
std::string unquote(const std::string& text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// The first count characters (not bytes) of a UTF-8 text: each is one byte in the file.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A text as the file will hold it: characters without a Windows-1252 code, and malformed
// UTF-8, become "?", as the system's own conversion makes them.
std::string asStored(const std::string& text) { return ansiToUtf8(utf8ToAnsiLossy(text)); }

}  // namespace

std::string profileHostPath(const std::string& fileName) {
    if (fileName.empty()) return {};
    const bool bare = fileName.find_first_of("\\/:") == std::string::npos;
    return hostPath(bare ? windowsFolder() + fileName : fileName);
}

void setNewProfileMode(const std::string& fileName, unsigned mode) {
    std::lock_guard<std::mutex> guard(modesMutex);
    newFileModes()[lowerCase(profileHostPath(fileName))] = mode;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName) {
    if (bufferSize == 0) return {};
    const std::size_t room = bufferSize - 1;
    const auto document = readDocument(fileName);
    const auto value = document ? document->value(section, key) : std::nullopt;
    if (!value) return firstCharacters(trimRight(defaultValue), room);
    return firstCharacters(unquote(trimBlanksAndTabs(*value)), room);
}

unsigned GetPrivateProfileInt(const std::string& section, const std::string& key, unsigned defaultValue,
                              const std::string& fileName) {
    const std::string text = GetPrivateProfileString(section, key, "", 4096, fileName);
    if (text.empty()) return defaultValue;
    unsigned number = 0;  // wraps on overflow, as the 32-bit original does
    for (char c : text) {
        if (c < '0' || c > '9') break;
        number = number * 10u + static_cast<unsigned>(c - '0');
    }
    return number;
}

bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& fileName) {
    const std::string path = profileHostPath(fileName);
    // The checks run on the texts as they will stand in the file. A line break would split
    // the entry and corrupt the lines after it. A section name must be stored exactly: one
    // with "?" in place of a character would never be read back by its name.
    if (path.empty() || !utf8ToAnsi(section) || !IniDocument::isStorableSection(section)) return false;
    const auto storedKey = key ? std::optional<std::string>(asStored(*key)) : std::nullopt;
    const auto storedValue = value ? std::optional<std::string>(asStored(*value)) : std::nullopt;
    if (storedKey && !IniDocument::isStorableKey(*storedKey)) return false;
    if (storedValue && hasLineBreak(*storedValue)) return false;

    return updateLockedFile(
        path,
        [&](const std::optional<std::string>& current) -> std::optional<std::string> {
            const bool removing = !storedKey || !storedValue;
            if (!current && removing) return std::nullopt;  // nothing to remove, no file to make
            IniDocument document = IniDocument::parse(current ? ansiToUtf8(*current) : std::string());
            if (!storedKey) {
                if (!document.removeSection(section)) return std::nullopt;
            } else if (!storedValue) {
                if (!document.removeKey(section, *storedKey)) return std::nullopt;
            } else {
                document.setValue(section, *storedKey, *storedValue);
            }
            return utf8ToAnsiLossy(document.text());
        },
        newFileMode(path));
}

std::vector<std::string> profileSectionNames(const std::string& fileName) {
    const auto document = readDocument(fileName);
    return document ? document->sectionNames() : std::vector<std::string>{};
}

std::vector<std::string> profileKeyNames(const std::string& section, const std::string& fileName) {
    const auto document = readDocument(fileName);
    return document ? document->keyNames(section) : std::vector<std::string>{};
}

}  // namespace platform
