// Server file names (NUL between them, as a folder's entries never hold NUL) that the
// secure-FTP library lists become its listing text, which the client's parser reads back.
// The client must see exactly the names whose converted form fits a listing line, in
// order, and nothing else: no name may forge an entry. Then the raw input, as a reply of any shape, must
// neither crash the parser nor make the library's cut listing end inside a line.
#include "FuzzSupport.h"
#include "SecureListing.h"
#include "SftpCommands.h"

#include "AnsiText.h"

#include <algorithm>

using fuzzsupport::check;

namespace {

struct Entry {
    std::int32_t attributes;
    std::int32_t size;
    std::string name;
};

// The client's directory list as the parser needs it.
struct Entries {
    std::vector<Entry> items;
    void Clear() { items.clear(); }
    void Add(std::int32_t attributes, double, double, double, std::int32_t size, const std::string& name) {
        items.push_back({attributes, size, name});
    }
};

bool fitsALine(const std::string& name) {
    return name != "." && name != ".." && name.find_first_of("|\r\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzzsupport::text(data, size);
    std::string listing;
    std::vector<Entry> expected;
    std::int32_t n = 0;
    for (const std::string& name : fuzzsupport::parts(input, '\0')) {
        if (!fitsALine(name)) continue;  // the library lists no such name
        const bool folder = ++n % 3 == 0;
        listing += sftp::detail::listingLine(name, static_cast<std::uint64_t>(n) * 1000, static_cast<std::uint32_t>(n), folder);
        const std::string shown = platform::ansiToUtf8(platform::utf8ToAnsiLossy(name));
        if (fitsALine(shown)) expected.push_back({folder ? 16 : 128, n * 1000, shown});
    }
    std::vector<char> buffer(listing.size() * 2 + 2);
    sftp::detail::putListing(listing, buffer.data(), buffer.size());
    Entries entries;
    ftpclient::ParseListing(platform::ansiToUtf8(std::string(buffer.data())), entries);
    check(entries.items.size() == expected.size(), "one entry for each name that fits a line");
    for (std::size_t i = 0; i < expected.size() && i < entries.items.size(); ++i) {
        check(entries.items[i].name == expected[i].name, "the entry's name is the server's name");
        check(entries.items[i].size == expected[i].size && entries.items[i].attributes == expected[i].attributes,
              "size and type stay with their name");
    }

    // The input as a reply of any shape, cut to a small buffer.
    Entries any;
    ftpclient::ParseListing(input, any);
    const std::size_t room = 1 + static_cast<std::size_t>(size ? data[0] : 0);
    std::vector<char> small(room);
    sftp::detail::putListing(input, small.data(), small.size());
    const std::string cut(small.data());
    check(cut.size() < room, "the listing fits its buffer");
    check(cut.empty() || (cut.size() >= 2 && cut.compare(cut.size() - 2, 2, "\r\n") == 0), "cut at a whole line");
    return 0;
}
