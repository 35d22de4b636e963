#pragma once
// File names as bytes on the wire. Both roads send names as UTF-8 where the server
// offers it (plain FTP: UTF8 among its features; SFTP: always), else as Windows-1252, and
// read listings the same way. A listed name whose bytes do not come back from its text
// (a Windows-1252 name on a UTF-8 server, say) is remembered, so that a later command on
// that entry names exactly the bytes the server listed.
#include <map>
#include <optional>
#include <string>

namespace platform {

enum class NameEncoding { Utf8, Windows1252 };

// Whether a text is well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF, no cut sequence).
bool isWellFormedUtf8(const std::string& bytes);
// A name's bytes as text: valid UTF-8 as it is on a UTF-8 road, anything else as
// Windows-1252 (every byte has a character there).
std::string decodeName(const std::string& bytes, NameEncoding encoding);
// A text's bytes on the road; nothing when Windows-1252 has no code for a character.
std::optional<std::string> encodeName(const std::string& text, NameEncoding encoding);

// The names one session has listed whose bytes differ from their text's encoding.
class ListedNames {
public:
    explicit ListedNames(NameEncoding encoding = NameEncoding::Windows1252) : encoding_(encoding) {}

    NameEncoding encoding() const { return encoding_; }
    // A new road forgets what the old one listed.
    void setEncoding(NameEncoding encoding);
    void clear() { bytes_.clear(); }

    // One listed entry of an absolute folder (as text): its shown text and its bytes.
    void remember(const std::string& folder, const std::string& shown, const std::string& bytes);
    // The bytes of an absolute path (as text, "/" between its parts): each part as listed,
    // else encoded; nothing when a part cannot be encoded.
    std::optional<std::string> wirePath(const std::string& absolutePath) const;

private:
    NameEncoding encoding_;
    std::map<std::string, std::string> bytes_;  // absolute path as text -> bytes of its last part
};

}  // namespace platform
