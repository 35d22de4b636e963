#include "InternetUrl.h"

#include "AnsiText.h"
#include "FtpErrors.h"
#include "InternetSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::ftp {

namespace {

// The system's defaults: give up on a connection after a minute, and on a transfer
// that has stood still for a minute.
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kStalledSeconds = 60;
constexpr long kMaxRedirects = 10;

// The URL as the wire carries it: Windows-1252 bytes, with those outside printable ASCII
// percent-encoded (a "%" already there is left as it is).
std::string wireUrl(const std::string& url) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8ToAnsiLossy(url)) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

curl_slist* headerList(const std::string& headers, std::uint32_t flags) {
    curl_slist* list = nullptr;
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find_first_of("\r\n", start);
        if (end == std::string::npos) end = headers.size();
        if (end > start) list = curl_slist_append(list, headers.substr(start, end - start).c_str());
        start = end + 1;
    }
    // No cache of ours keeps pages; a reload also tells caches on the way to revalidate.
    if (flags & INTERNET_FLAG_RELOAD) {
        list = curl_slist_append(list, "Cache-Control: no-cache");
        list = curl_slist_append(list, "Pragma: no-cache");
    }
    return list;
}

}  // namespace

struct InternetUrl::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool secure = false;  // an https URL
    bool done = false;
    CURLcode result = CURLE_OK;
    std::string pending;  // body bytes received and not yet read
    std::size_t offset = 0;

    ~Transfer() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    std::size_t available() const { return pending.size() - offset; }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        // Drop what was read already, so the buffer holds no more than a block or two.
        transfer->pending.erase(0, transfer->offset);
        transfer->offset = 0;
        transfer->pending.append(data, size * count);
        return size * count;
    }

    // One turn of libcurl, waiting (bounded) for the sockets when nothing is ready.
    void step() {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            done = true;
            result = CURLE_OUT_OF_MEMORY;
            return;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE) {
                done = true;
                result = message->data.result;
            }
        if (!done && running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (!done && running == 0) {  // finished without a message: cannot happen, but never spin
            done = true;
            result = CURLE_GOT_NOTHING;
        }
    }

    std::uint32_t errorCode() const {
        switch (result) {
        case CURLE_OK: return ERROR_SUCCESS;
        case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
        case CURLE_UNSUPPORTED_PROTOCOL:
            // An https transfer allows only https redirects.
            return secure ? ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR : ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILURE;
        case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_USE_SSL_FAILED: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
        case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
        default: return ERROR_INTERNET_INTERNAL_ERROR;
        }
    }
};

std::unique_ptr<InternetUrl> InternetUrl::InternetOpenUrl(InternetSession& session, const std::string& url,
                                                          const std::string& headers, std::uint32_t flags,
                                                          std::uintptr_t /*context*/) {
    auto transfer = std::make_unique<Transfer>();
    transfer->multi = curl_multi_init();
    transfer->easy = curl_easy_init();
    if (!transfer->multi || !transfer->easy) {
        SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }
    const std::string wire = wireUrl(url);
    transfer->secure = startsWithNoCase(wire, "https:");
    transfer->headers = headerList(headers, flags);

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, wire.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, session.agent().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, transfer->secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (curl_multi_add_handle(transfer->multi, easy) != CURLM_OK) {
        SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }

    while (!transfer->done && transfer->available() == 0) transfer->step();
    if (transfer->done && transfer->result != CURLE_OK && transfer->available() == 0) {
        SetLastError(transfer->errorCode());
        return nullptr;
    }
    return std::unique_ptr<InternetUrl>(new InternetUrl(std::move(transfer)));
}

InternetUrl::InternetUrl(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
InternetUrl::~InternetUrl() = default;

bool InternetUrl::InternetReadFile(char* buffer, std::size_t size, std::size_t& read) {
    read = 0;
    if (!transfer_) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return false;
    }
    Transfer& t = *transfer_;
    while (!t.done && t.available() < size) t.step();
    read = std::min(size, t.available());
    if (read == 0 && t.done && t.result != CURLE_OK) {
        SetLastError(t.errorCode());
        return false;
    }
    std::memcpy(buffer, t.pending.data() + t.offset, read);
    t.offset += read;
    return true;
}

bool InternetUrl::InternetCloseHandle() {
    if (!transfer_) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return false;
    }
    transfer_.reset();
    return true;
}

}  // namespace platform::ftp
