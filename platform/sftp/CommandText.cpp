#include "CommandText.h"

#include <algorithm>
#include <cctype>

namespace sftp {

std::string quoteOperand(const std::string& operand) {
    std::string quoted = "\"";
    for (const char c : operand) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string composeCommand(const std::string& keyword, const std::vector<std::string>& operands) {
    std::string text = keyword;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i > 0) text += ' ';
        text += quoteOperand(operands[i]);
    }
    return text;
}

bool ParsedCommand::hasOption(const std::string& option) const {
    return std::find(options.begin(), options.end(), option) != options.end();
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a quoted operand starting at the opening quote; pos ends after the closing quote.
std::optional<std::string> readQuoted(const std::string& text, std::size_t& pos) {
    std::string operand;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            if (pos < text.size() && !isBlank(text[pos])) return std::nullopt;
            return operand;
        }
        if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '"' || text[pos + 1] == '\\')) ++pos;
        operand += text[pos];
    }
    return std::nullopt;  // no closing quote
}

std::string readWord(const std::string& text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

}  // namespace

std::optional<ParsedCommand> parseCommand(const std::string& text) {
    ParsedCommand command;
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    command.verb = readWord(text, pos);
    if (command.verb.empty() || command.verb.find('"') != std::string::npos) return std::nullopt;
    std::transform(command.verb.begin(), command.verb.end(), command.verb.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (;;) {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        if (pos >= text.size()) break;
        if (text[pos] == '"') {
            auto operand = readQuoted(text, pos);
            if (!operand) return std::nullopt;
            command.operands.push_back(std::move(*operand));
            continue;
        }
        std::string word = readWord(text, pos);
        if (word.find('"') != std::string::npos) return std::nullopt;
        if (word.size() > 1 && word[0] == '-' && command.operands.empty())
            command.options.push_back(word);
        else
            command.operands.push_back(word);
    }
    return command;
}

}  // namespace sftp
