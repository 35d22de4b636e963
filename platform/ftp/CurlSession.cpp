#include "CurlSession.h"

#include "AnsiText.h"
#include "FtpErrors.h"
#include "Strings.h"

#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::ftp {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kReplyTimeoutSeconds = 60;
constexpr long kReceiveBufferBytes = 128 * 1024;
// An upload keeps at most this much of the caller's data before handing it to libcurl.
constexpr std::size_t kUploadHighWater = 256 * 1024;
constexpr std::size_t kUploadLowWater = 64 * 1024;
constexpr std::size_t kListingLimit = 64 * 1024 * 1024;
// The longest wait for a socket; a lost peer is noticed by the reply timeout anyway.
constexpr long kPollMillis = 100;
// Steps taken at once while libcurl has no socket to wait on (see wait()).
constexpr int kSocketlessSteps = 3;

bool isReplyStart(const std::string& line) {
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
           (line[3] == ' ' || line[3] == '-');
}

std::string percentEncode(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

CurlSession::CurlSession(std::string host, int port, std::string user, std::string password, bool passiveMode)
    : passive(passiveMode), host_(std::move(host)), user_(std::move(user)), password_(std::move(password)), port_(port) {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
}

CurlSession::~CurlSession() {
    if (mode_ != Mode::Idle && !done_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(freshQuote_);
    if (multi_) curl_multi_cleanup(multi_);  // closes the cached connection (sends QUIT)
}

void CurlSession::fail(std::uint32_t code) { SetLastError(code); }

bool CurlSession::validName(const std::string& name) {
    if (name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos || !encodeName(name, names.encoding())) {
        fail(ERROR_INVALID_NAME);
        return false;
    }
    return true;
}

std::string CurlSession::wirePath(const std::string& absolutePath) const {
    return names.wirePath(absolutePath).value_or("");
}

std::string CurlSession::command(const std::string& verb, const std::string& absolutePath) const {
    return verb + " " + wirePath(absolutePath);
}

std::string CurlSession::absolutePath(const std::string& name) const {
    std::string joined = !name.empty() && name[0] == '/' ? name : currentFolder + "/" + name;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string path;
    for (const auto& part : parts) path += "/" + part;
    return path.empty() ? "/" : path;
}

std::string CurlSession::url(const std::string& absolutePath, bool folder) const {
    std::string hostPart = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    std::string result = "ftp://" + hostPart + ":" + std::to_string(port_) + "/%2F";
    const std::string wire = wirePath(absolutePath);
    std::string segments;
    std::size_t start = 1;
    while (start < wire.size()) {
        std::size_t end = wire.find('/', start);
        if (end == std::string::npos) end = wire.size();
        if (!segments.empty()) segments += "/";
        segments += percentEncode(wire.substr(start, end - start));
        start = end + 1;
    }
    result += segments;
    if (folder && !segments.empty()) result += "/";
    return result;
}

void CurlSession::setCommonOptions(const std::string& address) {
    curl_easy_reset(easy_);
    curl_easy_setopt(easy_, CURLOPT_URL, address.c_str());
    // The login comes before the server's features are known: Windows-1252.
    curl_easy_setopt(easy_, CURLOPT_USERNAME, utf8ToAnsi(user_).value_or("").c_str());
    curl_easy_setopt(easy_, CURLOPT_PASSWORD, utf8ToAnsi(password_).value_or("").c_str());
    curl_easy_setopt(easy_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy_, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutSeconds);
    // A stalled data connection counts as lost after the reply timeout.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, kReplyTimeoutSeconds);
    // libcurl must not quietly retire our control connection: its loss is ours to report.
    curl_easy_setopt(easy_, CURLOPT_MAXAGE_CONN, 365L * 24 * 3600);
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(easy_, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy_, CURLOPT_DEBUGFUNCTION, &CurlSession::debugCallback);
    curl_easy_setopt(easy_, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlSession::writeCallback);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (!passive) curl_easy_setopt(easy_, CURLOPT_FTPPORT, "-");
}

// --- replies ------------------------------------------------------------------------

int CurlSession::debugCallback(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
    auto* session = static_cast<CurlSession*>(self);
    if (type == CURLINFO_HEADER_OUT) {
        std::string line(data, size);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        session->commandSent(line);
    } else if (type == CURLINFO_HEADER_IN) {
        session->inbound_.append(data, size);
        std::size_t end;
        while ((end = session->inbound_.find('\n')) != std::string::npos) {
            std::string line = session->inbound_.substr(0, end);
            session->inbound_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            session->replyLine(line);
        }
    }
    return 0;
}

void CurlSession::commandSent(const std::string& line) {
    target_ = SIZE_MAX;
    // A login where the kept connection should have served means that one is gone.
    if (line.rfind("USER ", 0) == 0 && loggedIn_ && !expectFresh_) lost = true;
    if (nextExpected_ < expected_.size() && line == expected_[nextExpected_]) target_ = nextExpected_++;
}

void CurlSession::replyLine(const std::string& line) {
    const std::string text = decodeName(line, names.encoding());
    if (partial_.empty()) {
        if (!isReplyStart(line)) return;
        partialCode_ = std::stoi(line.substr(0, 3));
        partial_ = text;
        partialRaw_ = line;
    } else {
        partial_ += "\r\n" + text;
        partialRaw_ += "\r\n" + line;
    }
    const bool last = isReplyStart(line) && line[3] == ' ' && std::stoi(line.substr(0, 3)) == partialCode_;
    if (!last) return;
    lastReply_ = {partialCode_, partial_, partialRaw_};
    setLastResponseInfo(partial_);
    partial_.clear();
    partialRaw_.clear();
    if (replies_ && target_ != SIZE_MAX && target_ < replies_->size()) (*replies_)[target_] = lastReply_;
    target_ = SIZE_MAX;
}

// --- running an operation ---------------------------------------------------------------

bool CurlSession::socketAlive() {
    if (socket_ == CURL_SOCKET_BAD) return expectFresh_;
    pollfd probe{socket_, POLLIN, 0};
    if (::poll(&probe, 1, 0) <= 0) return true;
    if (probe.revents & (POLLERR | POLLNVAL)) return false;
    char peek[512];
    const ssize_t got = ::recv(socket_, peek, sizeof peek, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) {
        // A server never speaks unasked except to say goodbye (421).
        std::string said(peek, static_cast<std::size_t>(got));
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
        setLastResponseInfo(decodeName(said, names.encoding()));
        return false;
    }
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

bool CurlSession::checkUsable() {
    if (mode_ != Mode::Idle) {
        fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
        return false;
    }
    if (lost || (loggedIn_ && !socketAlive())) {
        lost = true;
        fail(ERROR_INTERNET_CONNECTION_ABORTED);
        return false;
    }
    return true;
}

bool CurlSession::start() {
    done_ = false;
    result_ = CURLE_OK;
    partial_.clear();
    partialRaw_.clear();
    inbound_.clear();
    target_ = SIZE_MAX;
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        fail(ERROR_INTERNET_INTERNAL_ERROR);
        return false;
    }
    return true;
}

void CurlSession::step() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != easy_) continue;
        result_ = message->data.result;
        done_ = true;
        // The control connection's socket, while the handle still knows its connection.
        curl_socket_t active = CURL_SOCKET_BAD;
        curl_easy_getinfo(easy_, CURLINFO_ACTIVESOCKET, &active);
        socket_ = active;
        curl_multi_remove_handle(multi_, easy_);
    }
}

// Sleeps until one of libcurl's sockets is ready or its next timer falls due, never
// longer than the poll bound; when libcurl has work to do at once it returns at once.
// Between two states (after the passive reply, before the data connection exists) libcurl
// may have no socket to wait on and no timer set although it can go on at once: then the
// next step comes without sleeping, and only when that repeats does the wait sleep, briefly.
void CurlSession::wait() {
    long due = -1;
    curl_multi_timeout(multi_, &due);
    if (due == 0) return;
    if (due < 0 || due > kPollMillis) due = kPollMillis;
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    int highest = -1;
    curl_multi_fdset(multi_, &readable, &writable, &failed, &highest);
    if (highest < 0) {
        if (socketlessSteps_++ < kSocketlessSteps) return;
        due = std::min(due, 1L);
    } else {
        socketlessSteps_ = 0;
    }
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(due), nullptr);
}

std::uint32_t CurlSession::mapResult(CURLcode code) const {
    switch (code) {
    case CURLE_OK: return ERROR_SUCCESS;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_LOGIN_FAILURE;
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS: return ERROR_INTERNET_EXTENDED_ERROR;
    default: return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

bool CurlSession::finish() {
    mode_ = Mode::Idle;
    if (result_ == CURLE_OK && !lost) {
        loggedIn_ = true;
        expectFresh_ = false;
        return true;
    }
    const std::uint32_t code = lost && result_ == CURLE_OK ? ERROR_INTERNET_CONNECTION_ABORTED : mapResult(result_);
    // A refused command or file leaves the control connection usable; anything else ends it.
    if (code != ERROR_INTERNET_EXTENDED_ERROR && (loggedIn_ || code != ERROR_INTERNET_LOGIN_FAILURE)) lost = true;
    if (!loggedIn_) lost = true;
    fail(code);
    return false;
}

bool CurlSession::perform() {
    if (!start()) return false;
    while (!done_) {
        step();
        if (!done_) wait();
    }
    return finish();
}

// --- operations -----------------------------------------------------------------------

bool CurlSession::login() {
    std::vector<FtpReply> replies;
    expectFresh_ = true;
    names = ListedNames(NameEncoding::Windows1252);
    if (!runCommands({"FEAT", "PWD"}, replies)) return false;
    mlsd = replies[0].code == 211 && (replies[0].text.find(" MLST") != std::string::npos ||
                                      replies[0].text.find(" MLSD") != std::string::npos);
    if (offersFeature(replies[0], "UTF8")) {
        // Servers that list UTF8 take UTF-8 names; some want to be told (OPTS), others
        // refuse the option while using UTF-8 all the same, so its answer decides nothing.
        std::vector<FtpReply> option;
        if (!runCommands({"OPTS UTF8 ON"}, option)) return false;
        names.setEncoding(NameEncoding::Utf8);
        // The folder as the server spells it in UTF-8.
        if (!runCommands({"PWD"}, replies)) return false;
    } else {
        replies[0] = replies[1];
    }
    const std::string folder = quotedFolder(replies[0]);
    currentFolder = folder.empty() ? "/" : folder;
    return true;
}

bool CurlSession::offersFeature(const FtpReply& feat, const std::string& name) {
    if (feat.code != 211) return false;
    for (std::size_t start = 0; start < feat.text.size();) {
        std::size_t end = feat.text.find("\r\n", start);
        if (end == std::string::npos) end = feat.text.size();
        std::string line = feat.text.substr(start, end - start);
        start = end + 2;
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || first == 0) continue;  // feature lines begin with a blank
        line = line.substr(first);
        const auto blank = line.find(' ');
        if (upperCase(line.substr(0, blank)) == name) return true;
    }
    return false;
}

std::string CurlSession::quotedFolder(const FtpReply& reply) {
    const auto first = reply.text.find('"');
    if (reply.code != 257 || first == std::string::npos) return "";
    std::string folder;
    for (std::size_t i = first + 1; i < reply.text.size(); ++i) {
        if (reply.text[i] == '"') {
            if (i + 1 < reply.text.size() && reply.text[i + 1] == '"') {
                folder += '"';
                ++i;
                continue;
            }
            break;
        }
        folder += reply.text[i];
    }
    return folder;
}

void CurlSession::quit() {
    // Cleaning up the multi handle closes the cached connection with QUIT.
}

bool CurlSession::runCommands(const std::vector<std::string>& commands, std::vector<FtpReply>& replies) {
    setCommonOptions(url("/", true));
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    // "*" keeps libcurl going (and the connection open) when the server refuses one.
    std::vector<std::string> wire;
    curl_slist* quote = nullptr;
    appendUtf8Option(quote);
    for (const auto& command : commands) {
        wire.push_back(command);
        quote = curl_slist_append(quote, ("*" + wire.back()).c_str());
    }
    curl_easy_setopt(easy_, CURLOPT_QUOTE, quote);
    replies.assign(commands.size(), FtpReply{});
    expected_ = wire;
    nextExpected_ = 0;
    replies_ = &replies;
    mode_ = Mode::Command;
    const bool ok = perform();
    replies_ = nullptr;
    expected_.clear();
    curl_easy_setopt(easy_, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    return ok;
}

void CurlSession::appendUtf8Option(curl_slist*& quote) const {
    // A kept connection stays in UTF-8 mode; one that libcurl opens afresh must be told again.
    if (utf8() && loggedIn_ && expectFresh_) quote = curl_slist_append(quote, "*OPTS UTF8 ON");
}

void CurlSession::setFreshQuote() {
    curl_slist_free_all(freshQuote_);
    freshQuote_ = nullptr;
    appendUtf8Option(freshQuote_);
    if (freshQuote_) curl_easy_setopt(easy_, CURLOPT_QUOTE, freshQuote_);
}

bool CurlSession::listFolder(const std::string& folder, std::string& body) {
    setCommonOptions(url(folder, true));
    setFreshQuote();
    if (mlsd) curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "MLSD");
    body.clear();
    sink_ = &body;
    mode_ = Mode::Command;
    const bool ok = perform();
    sink_ = nullptr;
    return ok;
}

std::size_t CurlSession::writeCallback(char* data, std::size_t size, std::size_t count, void* self) {
    auto* session = static_cast<CurlSession*>(self);
    const std::size_t bytes = size * count;
    if (session->sink_) {
        if (session->sink_->size() + bytes > kListingLimit) return 0;
        session->sink_->append(data, bytes);
        return bytes;
    }
    session->dataPhase_ = true;
    if (session->offset_ == session->buffer_.size()) {
        session->buffer_.clear();
        session->offset_ = 0;
    } else if (session->offset_ > kReceiveBufferBytes) {
        session->buffer_.erase(0, session->offset_);
        session->offset_ = 0;
    }
    session->buffer_.append(data, bytes);
    return bytes;
}

std::size_t CurlSession::readCallback(char* data, std::size_t size, std::size_t count, void* self) {
    auto* session = static_cast<CurlSession*>(self);
    session->dataPhase_ = true;
    const std::size_t room = size * count;
    const std::size_t available = session->pending();
    if (available > 0) {
        const std::size_t take = std::min(room, available);
        std::memcpy(data, session->buffer_.data() + session->offset_, take);
        session->offset_ += take;
        if (session->offset_ == session->buffer_.size()) {
            session->buffer_.clear();
            session->offset_ = 0;
        }
        return take;
    }
    if (session->endOfData_) return 0;
    session->paused_ = true;
    return CURL_READFUNC_PAUSE;
}

bool CurlSession::beginTransfer(const std::string& path, bool upload, bool binary) {
    setCommonOptions(url(path, false));
    setFreshQuote();
    curl_easy_setopt(easy_, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
    // The caller learnt the size before opening the file: libcurl need not ask again.
    if (!upload) curl_easy_setopt(easy_, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    if (upload) {
        curl_easy_setopt(easy_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy_, CURLOPT_READFUNCTION, &CurlSession::readCallback);
        curl_easy_setopt(easy_, CURLOPT_READDATA, this);
    }
    buffer_.clear();
    offset_ = 0;
    endOfData_ = false;
    paused_ = false;
    dataPhase_ = false;
    mode_ = upload ? Mode::Upload : Mode::Download;
    if (!start()) {
        mode_ = Mode::Idle;
        return false;
    }
    // Open means the server accepted the file: run until the data flows or it ends.
    while (!done_ && !dataPhase_) {
        step();
        if (!done_ && !dataPhase_) wait();
    }
    if (done_ && result_ != CURLE_OK) return finish();
    return true;
}

bool CurlSession::readSome(char* buffer, std::size_t size, std::size_t& read) {
    read = 0;
    while (!done_ && pending() < size) {
        step();
        if (!done_ && pending() < size) wait();
    }
    if (done_ && (result_ != CURLE_OK || lost)) {
        finish();
        mode_ = Mode::Download;  // stays open until the caller closes it
        return false;
    }
    read = std::min(size, pending());
    std::memcpy(buffer, buffer_.data() + offset_, read);
    offset_ += read;
    return true;
}

bool CurlSession::writeSome(const char* data, std::size_t size) {
    if (done_) {
        // The server ended the transfer before we did.
        if (result_ == CURLE_OK) result_ = CURLE_SEND_ERROR;
        finish();
        mode_ = Mode::Upload;
        return false;
    }
    // Drop what libcurl has taken, so the buffer stays small however long the file.
    if (offset_ >= kUploadHighWater) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(data, size);
    if (pending() < kUploadHighWater) return true;
    while (!done_ && pending() > kUploadLowWater) {
        if (paused_) {
            paused_ = false;
            curl_easy_pause(easy_, CURLPAUSE_CONT);
        }
        step();
        if (!done_ && pending() > kUploadLowWater) wait();
    }
    if (done_) {
        if (result_ == CURLE_OK) result_ = CURLE_SEND_ERROR;
        finish();
        mode_ = Mode::Upload;
        return false;
    }
    return true;
}

bool CurlSession::finishTransfer() {
    if (mode_ == Mode::Idle) return true;
    if (mode_ == Mode::Download) {
        if (!done_) {
            abortTransfer();
            return true;
        }
        const bool ok = result_ == CURLE_OK && !lost;
        if (!ok) {
            mode_ = Mode::Idle;
            return false;
        }
        return finish();
    }
    endOfData_ = true;
    while (!done_) {
        if (paused_) {
            paused_ = false;
            curl_easy_pause(easy_, CURLPAUSE_CONT);
        }
        step();
        if (!done_) wait();
    }
    if (result_ == CURLE_OK && pending() > 0) result_ = CURLE_SEND_ERROR;
    return finish();
}

void CurlSession::abortTransfer() {
    if (mode_ == Mode::Idle) return;
    if (!done_) {
        // Stopping a download early makes libcurl drop that connection; the next
        // operation logs in afresh, which is our doing and not a lost session.
        curl_multi_remove_handle(multi_, easy_);
        socket_ = CURL_SOCKET_BAD;
        expectFresh_ = true;
    }
    mode_ = Mode::Idle;
    buffer_.clear();
    offset_ = 0;
}

}  // namespace platform::ftp
