// A keyword (first byte) and operands (NUL between them, as no name that is sent holds
// NUL). Composed and parsed, the operands come back as they were; composed, converted to
// Windows-1252 for the library and parsed there, each comes back as its converted form,
// never split or merged with another. Any text at all must parse without harm.
#include "AnsiText.h"
#include "CommandText.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <array>

using fuzzsupport::check;

namespace {

constexpr std::array<const char*, 11> kKeywords = {"ren ", "mkdir ", "rmdir ", "del ", "del -h ", "put ",
                                                   "put -h ", "get ", "get -h ", "cd ", "dir "};

std::string libraryForm(const std::string& text) { return platform::ansiToUtf8(platform::utf8ToAnsiLossy(text)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string input = fuzzsupport::text(data + 1, size - 1);
    sftp::parseCommand(input);
    const std::string keyword = kKeywords[data[0] % kKeywords.size()];
    const auto operands = fuzzsupport::parts(input, '\0');

    const auto parsed = sftp::parseCommand(sftp::composeCommand(keyword, operands));
    check(parsed.has_value(), "a composed command parses");
    check(parsed->operands == operands, "the operands come back as composed");
    check(parsed->hasOption("-h") == (keyword.find("-h") != std::string::npos), "the options come back");

    const auto received = sftp::parseCommand(libraryForm(sftp::composeCommand(keyword, operands)));
    std::vector<std::string> converted(operands.size());
    std::transform(operands.begin(), operands.end(), converted.begin(), libraryForm);
    check(received.has_value() && received->operands == converted, "the library reads the operands that were sent");
    return 0;
}
