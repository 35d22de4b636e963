#include "FtpConnection.h"

#include "CurlSession.h"
#include "FtpErrors.h"
#include "FtpFile.h"
#include "FtpFind.h"
#include "FtpListingParser.h"
#include "InternetSession.h"
#include "PathMapper.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace platform::ftp {

namespace {

bool validHost(const std::string& host) {
    if (host.empty()) return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '_') return false;
    return true;
}

// Splits "host:port" (not an IPv6 address without brackets); port stays as given otherwise.
void splitPort(std::string& host, int& port) {
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string::npos) return;
        if (port == 0 && close + 2 < host.size() && host[close + 1] == ':') port = std::atoi(host.c_str() + close + 2);
        host = host.substr(1, close - 1);
        return;
    }
    const auto colon = host.find(':');
    if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) return;
    if (port == 0) port = std::atoi(host.c_str() + colon + 1);
    host.resize(colon);
}

// The folder part of a filter ("" for the current folder) and its name pattern.
void splitFilter(const std::string& filter, std::string& folder, std::string& pattern) {
    const auto slash = filter.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        pattern = filter;
    } else {
        folder = slash == 0 ? "/" : filter.substr(0, slash);
        pattern = filter.substr(slash + 1);
    }
}

bool refused(const FtpReply& reply) {
    if (reply.positive()) return false;
    // The failing reply is the one the caller asks for afterwards.
    setLastResponseInfo(reply.text);
    SetLastError(ERROR_INTERNET_EXTENDED_ERROR);
    return true;
}

std::string partName(const std::string& hostFile) {
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::filesystem::path target(hostFile);
    return (target.parent_path() / ("~" + target.filename().string() + "." + suffix + ".part")).string();
}

}  // namespace

FtpConnection::FtpConnection(std::unique_ptr<CurlSession> curl) : curl_(std::move(curl)) {}

FtpConnection::~FtpConnection() = default;

std::unique_ptr<FtpConnection> FtpConnection::InternetConnect(InternetSession&, const std::string& server, int port,
                                                              const std::string& user, const std::string& password,
                                                              std::uint32_t flags) {
    std::string host = server;
    splitPort(host, port);
    if (port <= 0) port = INTERNET_DEFAULT_FTP_PORT;
    if (!validHost(host) || port > 65535) {
        SetLastError(ERROR_INTERNET_NAME_NOT_RESOLVED);
        return nullptr;
    }
    auto curl = std::make_unique<CurlSession>(host, port, user, password, (flags & INTERNET_FLAG_PASSIVE) != 0);
    if (!curl->validName(user) || !curl->validName(password)) return nullptr;
    if (!curl->login()) return nullptr;
    return std::unique_ptr<FtpConnection>(new FtpConnection(std::move(curl)));
}

bool FtpConnection::connected() const { return !curl_->lost; }
bool FtpConnection::passive() const { return curl_->passive; }
bool FtpConnection::offersMlsd() const { return curl_->mlsd; }

// The session's folder is the one the server named in its last PWD reply (after login and
// after every change of folder), and nothing else moves it: no need to ask again.
bool FtpConnection::FtpGetCurrentDirectory(std::string& directory) {
    if (!curl_->checkUsable()) return false;
    directory = curl_->currentFolder;
    return true;
}

bool FtpConnection::FtpSetCurrentDirectory(const std::string& directory) {
    if (!curl_->checkUsable() || !curl_->validName(directory)) return false;
    if (directory.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<FtpReply> replies;
    // Relative to our folder on the server, whatever folder libcurl left it in.
    if (!curl_->runCommands({curl_->command("CWD", curl_->currentFolder),
                             curl_->command("CWD", curl_->absolutePath(directory)), "PWD"},
                            replies))
        return false;
    if (refused(replies[0]) || refused(replies[1]) || refused(replies[2])) return false;
    const std::string folder = CurlSession::quotedFolder(replies[2]);
    curl_->currentFolder = folder.empty() ? curl_->absolutePath(directory) : folder;
    return true;
}

namespace {
bool oneCommand(CurlSession& curl, const std::string& verb, const std::string& name) {
    if (!curl.checkUsable() || !curl.validName(name)) return false;
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<FtpReply> replies;
    return curl.runCommands({curl.command(verb, curl.absolutePath(name))}, replies) && !refused(replies[0]);
}
}  // namespace

bool FtpConnection::FtpCreateDirectory(const std::string& directory) { return oneCommand(*curl_, "MKD", directory); }
bool FtpConnection::FtpRemoveDirectory(const std::string& directory) { return oneCommand(*curl_, "RMD", directory); }
bool FtpConnection::FtpDeleteFile(const std::string& name) { return oneCommand(*curl_, "DELE", name); }

bool FtpConnection::FtpRenameFile(const std::string& existing, const std::string& newName) {
    if (!curl_->checkUsable() || !curl_->validName(existing) || !curl_->validName(newName)) return false;
    if (existing.empty() || newName.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<FtpReply> replies;
    if (!curl_->runCommands({curl_->command("RNFR", curl_->absolutePath(existing)),
                             curl_->command("RNTO", curl_->absolutePath(newName))},
                            replies))
        return false;
    return !refused(replies[0]) && !refused(replies[1]);
}

namespace {

bool hasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

// The facts line of an MLST reply ("250-...", " type=file;size=5; /a/b.txt", "250 End"),
// rewritten as the MLSD line of the entry's own name; "" when the reply holds none.
std::string mlstEntryLine(const FtpReply& reply) {
    std::size_t start = 0;
    while (start < reply.raw.size()) {
        std::size_t end = reply.raw.find("\r\n", start);
        if (end == std::string::npos) end = reply.raw.size();
        const std::string line = reply.raw.substr(start, end - start);
        start = end + 2;
        if (line.empty() || line[0] != ' ') continue;
        const auto blank = line.find(' ', 1);
        if (blank == std::string::npos) return "";
        std::string facts = line.substr(1, blank - 1);
        // The object itself may come as "cdir" when it is a folder.
        for (auto at = facts.find("type=cdir"); at != std::string::npos; at = facts.find("type=cdir"))
            facts.replace(at, 9, "type=dir");
        std::string path = line.substr(blank + 1);
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) path = path.substr(slash + 1);
        return facts + " " + path;
    }
    return "";
}

}  // namespace

// A filter naming one file is answered by the server's facts of that name (one command on
// the control connection) where it offers MLST and knows the name as written; otherwise,
// and for wildcards, the folder is listed and matched here.
bool FtpConnection::findOne(const std::string& filter, std::vector<FtpFindData>& found) {
    std::vector<FtpReply> replies;
    const std::string path = curl_->absolutePath(filter);
    if (!curl_->runCommands({curl_->command("MLST", path)}, replies)) return false;
    if (replies[0].code != 250) return true;
    const std::string line = mlstEntryLine(replies[0]);
    if (line.empty()) return true;
    found = FtpListingParser::parse(line, true, std::time(nullptr), curl_->names.encoding());
    std::string folder, name;
    splitFilter(path, folder, name);
    for (const auto& entry : found) curl_->names.remember(folder, entry.name, entry.wireName);
    return true;
}

std::unique_ptr<FtpFind> FtpConnection::FtpFindFirstFile(const std::string& filter, FtpFindData& first) {
    if (!curl_->checkUsable() || !curl_->validName(filter)) return nullptr;
    std::string folder, pattern;
    splitFilter(filter, folder, pattern);
    std::vector<FtpFindData> found;
    if (curl_->mlsd && !pattern.empty() && !hasWildcard(pattern) && !findOne(filter, found)) return nullptr;
    if (found.empty()) {
        std::string body;
        const std::string listed = curl_->absolutePath(folder);
        if (!curl_->listFolder(listed, body)) return nullptr;
        for (auto& entry : FtpListingParser::parse(body, curl_->mlsd, std::time(nullptr), curl_->names.encoding())) {
            // Later commands on this entry name the bytes the server listed.
            curl_->names.remember(listed, entry.name, entry.wireName);
            if (FtpListingParser::matches(pattern, entry.name)) found.push_back(std::move(entry));
        }
    }
    if (found.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return nullptr;
    }
    first = found.front();
    found.erase(found.begin());
    return std::make_unique<FtpFind>(std::move(found));
}

std::unique_ptr<FtpFile> FtpConnection::FtpOpenFile(const std::string& name, std::uint32_t access,
                                                    std::uint32_t flags) {
    if (!curl_->checkUsable() || !curl_->validName(name)) return nullptr;
    const bool writing = (access & GENERIC_WRITE) != 0;
    if (name.empty() || writing == ((access & GENERIC_READ) != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool binary = (flags & 3) != FTP_TRANSFER_TYPE_ASCII;
    if (!curl_->beginTransfer(curl_->absolutePath(name), writing, binary)) return nullptr;
    return std::unique_ptr<FtpFile>(new FtpFile(*curl_, writing));
}

bool FtpConnection::FtpGetFile(const std::string& remote, const std::string& local, bool failIfExists,
                               std::uint32_t flags) {
    const std::string target = hostPath(local);
    std::error_code error;
    if (failIfExists && std::filesystem::exists(target, error)) {
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    auto file = FtpOpenFile(remote, GENERIC_READ, flags);
    if (!file) return false;
    const std::string part = partName(target);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
        file->InternetCloseHandle();
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::vector<char> block(64 * 1024);
    std::size_t got = 0;
    bool ok = true;
    while ((ok = file->InternetReadFile(block.data(), block.size(), got)) && got > 0) {
        if (!out.write(block.data(), static_cast<std::streamsize>(got))) {
            SetLastError(ERROR_ACCESS_DENIED);
            ok = false;
            break;
        }
    }
    const bool closed = file->InternetCloseHandle();
    out.close();
    if (!ok || !closed || !out) {
        std::filesystem::remove(part, error);
        return false;
    }
    std::filesystem::rename(part, target, error);
    if (error) {
        std::filesystem::remove(part, error);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    rememberHostName(target);
    return true;
}

bool FtpConnection::FtpPutFile(const std::string& local, const std::string& remote, std::uint32_t flags) {
    std::ifstream in(hostPath(local), std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    auto file = FtpOpenFile(remote, GENERIC_WRITE, flags);
    if (!file) return false;
    std::vector<char> block(64 * 1024);
    std::size_t written = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && !file->InternetWriteFile(block.data(), got, written)) {
            file->InternetCloseHandle();
            return false;
        }
    }
    if (in.bad()) {
        file->InternetCloseHandle();
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return file->InternetCloseHandle();
}

}  // namespace platform::ftp
