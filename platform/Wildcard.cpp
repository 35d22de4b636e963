#include "Wildcard.h"

#include "Strings.h"

namespace platform {

namespace {

// The characters of a UTF-8 text as code points; a byte that starts no whole sequence
// stands for itself, so "?" takes one character and never half of one.
std::u32string characters(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        std::size_t j = 1;
        for (; extra && j <= extra && i + j < utf8.size(); ++j) {
            const auto next = static_cast<unsigned char>(utf8[i + j]);
            if ((next & 0xC0) != 0x80) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (extra && j != extra + 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += j;
    }
    return out;
}

// Greedy match that goes back to the last "*" on a mismatch; the pattern's wildcards are
// looked at before any comparison, so a name's own "*" is never taken for one.
bool match(const std::u32string& pattern, const std::u32string& name) {
    std::size_t p = 0, n = 0, star = std::u32string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    if (pattern.empty() || pattern == "*" || pattern == "*.*") return true;
    return match(characters(lowerCase(pattern)), characters(lowerCase(name)));
}

}  // namespace platform
