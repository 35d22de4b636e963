#pragma once
// The text form of a secure-FTP command: a keyword, options and operands, each operand
// enclosed in double quotes and separated by one blank. A double quote or backslash
// inside an operand is written with a backslash in front of it. The composer (the FTP
// client, the batch script writer) and the library's parser both live here, so the two
// sides can never disagree about where an operand ends.
#include <optional>
#include <string>
#include <vector>

namespace sftp {

// The operand in double quotes, with its double quotes and backslashes escaped.
std::string quoteOperand(const std::string& operand);

// The keyword as given ("ren ", "put -h ", "pwd") followed by the quoted operands,
// separated by one blank; nothing follows the last operand.
std::string composeCommand(const std::string& keyword, const std::vector<std::string>& operands);

struct ParsedCommand {
    std::string verb;                   // "put", lower-cased
    std::vector<std::string> options;   // unquoted words beginning with "-" ("-h")
    std::vector<std::string> operands;  // quoted operands, unescaped; or bare words
    bool hasOption(const std::string& option) const;
};

// Reads a command text. Inside quotes a backslash escapes the next double quote or
// backslash; before any other character it stands for itself, so a hand-written
// Windows path ("C:\docs\a.doc") reads as written. Bare words are operands too.
// Nothing on an empty text, an unterminated quote or text glued to a closing quote.
std::optional<ParsedCommand> parseCommand(const std::string& text);

}  // namespace sftp
