#include "IniDocument.h"
#include "Strings.h"

#include <algorithm>

namespace platform {

namespace {

std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The name of a "[name]" line. The last ']' closes it, so a name may itself hold ']'
// (registry key names can); a header without ']' runs to the end of the line.
std::optional<std::string> sectionOf(const std::string& line) {
    const std::string t = trimBlanks(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const auto close = t.rfind(']');
    return trimBlanks(close == 0 ? t.substr(1) : t.substr(1, close - 1));
}

struct KeyLine {
    std::string key;
    std::size_t equals;  // position of the '=' in the line
};

// A "key=value" line; comments (';'), headers and lines without '=' are none.
std::optional<KeyLine> keyOf(const std::string& line) {
    const std::string t = trimBlanks(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    return KeyLine{trimBlanks(line.substr(0, equals)), equals};
}

void addUnique(std::vector<std::string>& names, const std::string& name) {
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return equalsNoCase(n, name); });
    if (!known) names.push_back(name);
}

}  // namespace

IniDocument IniDocument::parse(const std::string& text) {
    IniDocument document;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        document.lines_.push_back(std::move(line));
        start = end + 1;
    }
    return document;
}

std::string IniDocument::text() const {
    std::string out;
    for (const auto& line : lines_) out += line + "\r\n";
    return out;
}

std::size_t IniDocument::findSection(const std::string& section) const {
    const std::string wanted = trimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionOf(lines_[i]);
        if (name && equalsNoCase(*name, wanted)) return i;
    }
    return npos;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i)
        if (sectionOf(lines_[i])) return i;
    return lines_.size();
}

std::size_t IniDocument::findKey(std::size_t header, const std::string& key) const {
    const std::string wanted = trimBlanks(key);
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto line = keyOf(lines_[i]);
        if (line && equalsNoCase(line->key, wanted)) return i;
    }
    return npos;
}

bool IniDocument::hasSection(const std::string& section) const { return findSection(section) != npos; }

std::optional<std::string> IniDocument::value(const std::string& section, const std::string& key) const {
    const std::size_t header = findSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t at = findKey(header, key);
    if (at == npos) return std::nullopt;
    return lines_[at].substr(keyOf(lines_[at])->equals + 1);
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : lines_)
        if (const auto name = sectionOf(line)) addUnique(names, *name);
    return names;
}

std::vector<std::string> IniDocument::keyNames(const std::string& section) const {
    std::vector<std::string> names;
    const std::size_t header = findSection(section);
    if (header == npos) return names;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (const auto line = keyOf(lines_[i])) addUnique(names, line->key);
    return names;
}

void IniDocument::setValue(const std::string& section, const std::string& key, const std::string& value) {
    const std::size_t header = findSection(section);
    if (header == npos) {
        if (!lines_.empty() && !trimBlanks(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + trimBlanks(section) + "]");
        lines_.push_back(trimBlanks(key) + "=" + value);
        return;
    }
    const std::size_t at = findKey(header, key);
    if (at != npos) {
        // The text before '=' stays as it was: the file keeps its own spelling of the name.
        std::string& line = lines_[at];
        line = line.substr(0, keyOf(line)->equals + 1) + value;
        return;
    }
    std::size_t insertAt = header + 1;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (keyOf(lines_[i])) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), trimBlanks(key) + "=" + value);
}

bool IniDocument::removeKey(const std::string& section, const std::string& key) {
    const std::size_t header = findSection(section);
    if (header == npos) return false;
    bool removed = false;
    for (std::size_t at; (at = findKey(header, key)) != npos; removed = true)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return removed;
}

bool IniDocument::removeSection(const std::string& section) {
    bool removed = false;
    for (std::size_t header; (header = findSection(section)) != npos; removed = true)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
    return removed;
}

bool IniDocument::isStorableKey(const std::string& key) {
    if (hasLineBreak(key) || key.find('=') != std::string::npos) return false;
    const std::string t = trimBlanks(key);
    return t.empty() || (t[0] != ';' && t[0] != '[');
}

bool IniDocument::isStorableSection(const std::string& section) { return !hasLineBreak(section); }

}  // namespace platform
