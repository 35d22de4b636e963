#include "SftpCommands.h"

#include "AnsiText.h"
#include "PageFolder.h"
#include "PathMapper.h"
#include "SftpSession.h"
#include "ServerNames.h"
#include "SftpTransfer.h"
#include "Strings.h"
#include "Wildcard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sftp::detail {

namespace {

CommandReply success(std::string text = "OK") { return CommandReply{true, std::move(text), false}; }
CommandReply failure(std::string text) { return CommandReply{false, std::move(text), false}; }

CommandReply fromTransfer(const TransferOutcome& outcome) {
    switch (outcome.result) {
    case TransferResult::Done: return success("Transfer complete");
    case TransferResult::Stopped: return failure("Stopped");
    case TransferResult::Failed: break;
    }
    return failure(outcome.message);
}

// The last part of a local path, Windows or host form.
std::string localName(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool hasOperands(const ParsedCommand& command, std::size_t least, std::size_t most) {
    return command.operands.size() >= least && command.operands.size() <= most &&
           std::none_of(command.operands.begin(), command.operands.end(),
                        [](const std::string& operand) { return operand.empty(); });
}

CommandReply wrongOperands(const ParsedCommand& command) {
    return failure("Wrong operands for " + command.verb + ".");
}

struct Attributes {
    sftp_attributes value = nullptr;
    explicit Attributes(sftp_attributes a) : value(a) {}
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    ~Attributes() {
        if (value) sftp_attributes_free(value);
    }
    bool isFolder() const { return value && value->type == SSH_FILEXFER_TYPE_DIRECTORY; }
};

Attributes statRemote(const std::string& path) { return Attributes(sftp_stat(session().sftp, path.c_str())); }

bool notFound() { return sftp_get_error(session().sftp) == SSH_FX_NO_SUCH_FILE; }

CommandReply rename(const ParsedCommand& command) {
    if (!hasOperands(command, 2, 2)) return wrongOperands(command);
    const std::string from = remotePath(command.operands[0]), to = remotePath(command.operands[1]);
    if (sftp_rename(session().sftp, from.c_str(), to.c_str()) != SSH_OK)
        return failure("Cannot rename " + from + " to " + to + ": " + lastError());
    return success();
}

CommandReply makeFolder(const ParsedCommand& command) {
    if (!hasOperands(command, 1, 1)) return wrongOperands(command);
    const std::string path = remotePath(command.operands[0]);
    if (sftp_mkdir(session().sftp, path.c_str(), 0755) != SSH_OK)
        return failure("Cannot create the folder " + path + ": " + lastError());
    return success();
}

CommandReply removeFolder(const ParsedCommand& command) {
    if (!hasOperands(command, 1, 1)) return wrongOperands(command);
    const std::string path = remotePath(command.operands[0]);
    if (sftp_rmdir(session().sftp, path.c_str()) != SSH_OK)
        return failure("Cannot remove the folder " + path + ": " + lastError());
    return success();
}

CommandReply deleteFile(const ParsedCommand& command) {
    if (!hasOperands(command, 1, 1)) return wrongOperands(command);
    const std::string path = remotePath(command.operands[0]);
    if (command.hasOption("-h")) return fromTransfer(deletePage(path));
    if (sftp_unlink(session().sftp, path.c_str()) != SSH_OK)
        return failure("Cannot delete " + path + ": " + lastError());
    return success();
}

CommandReply put(const ParsedCommand& command) {
    if (!hasOperands(command, 1, 2)) return wrongOperands(command);
    const std::string& local = command.operands[0];
    const std::string remote = remotePath(command.operands.size() == 2 ? command.operands[1] : localName(local));
    if (command.hasOption("-h")) return fromTransfer(putPage(local, remote));
    return fromTransfer(uploadFile(platform::hostPath(local), remote));
}

CommandReply get(const ParsedCommand& command) {
    if (!hasOperands(command, 1, 2)) return wrongOperands(command);
    const std::string remote = remotePath(command.operands[0]);
    const std::string local = command.operands.size() == 2 ? command.operands[1] : remoteName(shownPath(command.operands[0]));
    // A server's name becomes a local name only when it stays in its folder.
    if (command.operands.size() == 1 && !platform::localNameAllowed(local))
        return failure("The name " + local + " cannot be used for a local file.");
    if (command.hasOption("-h")) return fromTransfer(getPage(remote, local));
    return fromTransfer(downloadFile(remote, platform::hostPath(local)));
}

CommandReply printFolder(const ParsedCommand& command) {
    if (!command.operands.empty()) return wrongOperands(command);
    return success(session().folder);
}

CommandReply changeFolder(const ParsedCommand& command) {
    if (!hasOperands(command, 1, 1)) return wrongOperands(command);
    const std::string path = remotePath(command.operands[0]);
    char* canonical = sftp_canonicalize_path(session().sftp, path.c_str());
    if (!canonical) return failure("Cannot enter the folder " + path + ": " + lastError());
    const std::string folder = canonical;
    ssh_string_free_char(canonical);
    if (!statRemote(folder).isFolder()) return failure("Cannot enter the folder " + path + ": it is not a folder");
    session().folder = shownServerPath(folder);
    return success(session().folder);
}

// The entries of a remote folder (its bytes, and its path as the caller sees it) whose
// names match the pattern, as listing lines. Each entry is listed under its shown name and
// remembered, so that later commands name its bytes; a name holding "/" or NUL cannot be
// named in a path at all and is only shown. A shown name holding "\" is kept out of local
// paths by the callers.
bool listFolder(const std::string& folder, const std::string& shownFolder, const std::string& pattern,
                std::size_t limit, std::string& lines) {
    sftp_dir dir = sftp_opendir(session().sftp, folder.c_str());
    if (!dir) return false;
    while (sftp_attributes entry = sftp_readdir(session().sftp, dir)) {
        const std::string bytes = entry->name ? entry->name : "";
        const std::string name = shownName(bytes);
        if (bytes.find('/') == std::string::npos) session().names.remember(shownFolder, name, bytes);
        const bool usable = !bytes.empty() && bytes != "." && bytes != ".." && matchesPattern(name, pattern);
        if (usable && lines.size() <= limit)
            lines += listingLine(name, entry->size, entry->mtime, entry->type == SSH_FILEXFER_TYPE_DIRECTORY);
        sftp_attributes_free(entry);
    }
    const bool complete = sftp_dir_eof(dir);
    sftp_closedir(dir);
    return complete;
}

CommandReply list(const ParsedCommand& command, std::size_t replySize) {
    if (command.operands.size() > 1) return wrongOperands(command);
    const std::string operand = command.operands.empty() ? std::string() : command.operands[0];
    std::string shown = shownPath(operand), pattern = "*";
    const std::string last = remoteName(operand);
    if (last.find_first_of("*?") != std::string::npos) {
        pattern = last;
        shown = operand.find('/') == std::string::npos ? session().folder
                                                       : shownPath(operand.substr(0, operand.size() - last.size()));
    } else if (!operand.empty()) {
        const std::string path = remotePath(operand);
        Attributes attributes = statRemote(path);
        if (!attributes.value) {
            if (notFound()) return CommandReply{true, "", true};  // nothing of that name
            return failure("Cannot list " + shown + ": " + lastError());
        }
        if (!attributes.isFolder())
            return CommandReply{true, listingLine(remoteName(shown), attributes.value->size, attributes.value->mtime, false), true};
    }
    const std::string folder = session().names.wirePath(shown).value_or(shown);
    std::string lines;
    if (!listFolder(folder, shown, pattern, replySize, lines)) return failure("Cannot list " + shown + ": " + lastError());
    return CommandReply{true, lines, true};
}

}  // namespace

std::string listingLine(const std::string& name, std::uint64_t size, std::uint32_t seconds, bool folder) {
    return name + "|" + std::to_string(size) + "|" + std::to_string(seconds) + "|" + (folder ? "d" : "f") + "\r\n";
}

// The line format is checked on the converted bytes, which the caller reads: a line that
// does not come out as four fields on one line is left out.
void putListing(const std::string& utf8, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    std::string ansi;
    for (const std::string& line : platform::split(utf8, "\r\n")) {
        const std::string converted = platform::utf8ToAnsiLossy(line);
        const bool oneLine = converted.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
        if (oneLine && std::count(converted.begin(), converted.end(), '|') == 3) ansi += converted + "\r\n";
    }
    if (ansi.size() > size - 1) {
        const auto end = size >= 3 ? ansi.rfind("\r\n", size - 3) : std::string::npos;
        ansi.resize(end == std::string::npos ? 0 : end + 2);
    }
    std::memcpy(buffer, ansi.data(), ansi.size());
    buffer[ansi.size()] = '\0';
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    return platform::wildcardMatch(pattern, name);
}

CommandReply runCommand(const ParsedCommand& command, std::size_t replySize) {
    session().status.clear();
    const std::string& verb = command.verb;
    if (verb == "ren") return rename(command);
    if (verb == "mkdir") return makeFolder(command);
    if (verb == "rmdir") return removeFolder(command);
    if (verb == "del") return deleteFile(command);
    if (verb == "put") return put(command);
    if (verb == "get") return get(command);
    if (verb == "pwd") return printFolder(command);
    if (verb == "cd") return changeFolder(command);
    if (verb == "dir") return list(command, replySize);
    return failure("Unknown command " + verb + ".");
}

}  // namespace sftp::detail
