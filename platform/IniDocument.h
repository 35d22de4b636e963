#pragma once
// An INI text held as its lines, so that a change touches only the lines it must and
// keeps comments, order and the spelling of names. Shared by the profile functions and
// the registry file. Names are matched without regard to case and trimmed of blanks
// and tabs; the first of duplicate sections or keys is the one that counts.
// The text's encoding is the caller's business; lines are written with CR LF.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class IniDocument {
public:
    static IniDocument parse(const std::string& text);
    std::string text() const;

    bool hasSection(const std::string& section) const;
    // The text after the key's first '=', untrimmed; nothing when section or key is missing.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(const std::string& section) const;

    // Replaces the key's value in place, or adds the key after the section's last key,
    // or adds the section at the end.
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    // True when something was removed.
    bool removeKey(const std::string& section, const std::string& key);
    // Removes every section of that name with all its lines.
    bool removeSection(const std::string& section);

    // Whether a name can be stored as a key ("[x" or ";x" would read back as something else).
    static bool isStorableKey(const std::string& key);
    static bool isStorableSection(const std::string& section);

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t findSection(const std::string& section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(std::size_t header, const std::string& key) const;

    std::vector<std::string> lines_;
};

}  // namespace platform
