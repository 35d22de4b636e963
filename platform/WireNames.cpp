#include "WireNames.h"

#include "AnsiText.h"

namespace platform {

bool isWellFormedUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t least;
        if (lead >= 0xC2 && lead <= 0xDF) extra = 1, least = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, least = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, least = 0x10000;
        else return false;
        if (i + extra >= bytes.size()) return false;
        char32_t cp = lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string decodeName(const std::string& bytes, NameEncoding encoding) {
    if (encoding == NameEncoding::Utf8 && isWellFormedUtf8(bytes)) return bytes;
    return ansiToUtf8(bytes);
}

std::optional<std::string> encodeName(const std::string& text, NameEncoding encoding) {
    if (encoding == NameEncoding::Utf8) return text;
    return utf8ToAnsi(text);
}

void ListedNames::setEncoding(NameEncoding encoding) {
    if (encoding != encoding_) bytes_.clear();
    encoding_ = encoding;
}

void ListedNames::remember(const std::string& folder, const std::string& shown, const std::string& bytes) {
    std::string path = folder.empty() || folder.back() != '/' ? folder + "/" + shown : folder + shown;
    if (encodeName(shown, encoding_) == bytes)
        bytes_.erase(path);  // an entry whose text gives its bytes needs no record
    else
        bytes_[std::move(path)] = bytes;
}

std::optional<std::string> ListedNames::wirePath(const std::string& absolutePath) const {
    std::string out, prefix;
    std::size_t start = 0;
    while (start <= absolutePath.size()) {
        std::size_t end = absolutePath.find('/', start);
        if (end == std::string::npos) end = absolutePath.size();
        const std::string part = absolutePath.substr(start, end - start);
        if (end > start) {
            prefix += "/" + part;
            const auto listed = bytes_.find(prefix);
            const auto encoded = listed != bytes_.end() ? std::optional<std::string>(listed->second)
                                                        : encodeName(part, encoding_);
            if (!encoded) return std::nullopt;
            out += *encoded;
        }
        if (end < absolutePath.size()) out += '/';
        start = end + 1;
    }
    return out;
}

}  // namespace platform
