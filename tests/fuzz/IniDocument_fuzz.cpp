// An INI text, and after a \x01 an entry "section\x02key\x02value" to set. Writing the text
// and reading it again gives the same entries; a storable entry set reads back as set,
// also after writing and reading again, and the other sections keep their entries.
#include "FuzzSupport.h"
#include "IniDocument.h"
#include "Strings.h"

using fuzzsupport::check;
using platform::IniDocument;

namespace {

using Entries = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Entries entriesOf(const IniDocument& document) {
    Entries entries;
    for (const auto& section : document.sectionNames()) {
        entries.push_back({section, {}});
        for (const auto& key : document.keyNames(section))
            entries.back().second.push_back({key, document.value(section, key).value_or("\x01missing")});
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzzsupport::text(data, size);
    const auto cut = input.find('\x01');
    IniDocument document = IniDocument::parse(input.substr(0, cut));
    const Entries before = entriesOf(document);
    check(entriesOf(IniDocument::parse(document.text())) == before, "written and read again, the same entries");
    if (cut == std::string::npos) return 0;

    const auto entry = fuzzsupport::parts(input.substr(cut + 1), '\x02');
    if (entry.size() != 3) return 0;
    const std::string &section = entry[0], &key = entry[1], &value = entry[2];
    if (!IniDocument::isStorableSection(section) || !IniDocument::isStorableKey(key) ||
        value.find_first_of("\r\n") != std::string::npos)
        return 0;
    document.setValue(section, key, value);
    check(document.value(section, key) == value, "a value set reads back");
    const IniDocument again = IniDocument::parse(document.text());
    check(again.value(section, key) == value, "a value set reads back from the written text");
    check(entriesOf(again) == entriesOf(document), "written and read again after a change, the same entries");
    for (const auto& [name, keys] : before) {
        if (platform::equalsNoCase(IniDocument::parse("[" + section + "]").sectionNames().front(), name)) continue;
        for (const auto& [k, v] : keys) check(again.value(name, k) == v, "other sections keep their values");
    }
    return 0;
}
