#pragma once
// A resource opened by its URL (InternetOpenUrl) and read block by block, over HTTP or
// HTTPS. Opening sends the request and waits for the first bytes of the body (or its
// end), so a server that cannot be reached fails the open itself; reading then moves the
// transfer on only as far as the caller's block needs. The status code is not examined:
// the body of an error page comes back like any other body. Redirects are followed.
//
// Failures leave the reason in GetLastError() (FtpErrors.h), with the Internet client
// API's numbers. Calls that succeed leave the last error alone.
//
// The URL's scheme decides between HTTP and HTTPS: an https transfer checks the server's
// certificate and never follows a redirect to plain http. INTERNET_FLAG_SECURE adds
// nothing to that; it does not turn an http URL into TLS on the plain port, which could
// only fail.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::ftp {

class InternetSession;

constexpr std::uint32_t INTERNET_FLAG_RELOAD = 0x80000000;  // fetch from the server, never from a cache
constexpr std::uint32_t INTERNET_FLAG_SECURE = 0x00800000;

// Codes of URL transfers beside those of FtpErrors.h.
constexpr std::uint32_t ERROR_INTERNET_INVALID_URL = 12005;
constexpr std::uint32_t ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr std::uint32_t ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr std::uint32_t ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR = 12040;
constexpr std::uint32_t ERROR_INTERNET_INVALID_CA = 12045;
constexpr std::uint32_t ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr std::uint32_t ERROR_HTTP_REDIRECT_FAILURE = 12156;
constexpr std::uint32_t ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

class InternetUrl {
public:
    // Opens url (UTF-8; sent as Windows-1252 with bytes outside ASCII percent-encoded).
    // headers: extra request header lines separated by CR LF, "" for none. flags:
    // INTERNET_FLAG_RELOAD, INTERNET_FLAG_SECURE. Null on failure.
    static std::unique_ptr<InternetUrl> InternetOpenUrl(InternetSession& session, const std::string& url,
                                                        const std::string& headers, std::uint32_t flags,
                                                        std::uintptr_t context = 0);
    ~InternetUrl();  // closes as InternetCloseHandle does
    InternetUrl(const InternetUrl&) = delete;
    InternetUrl& operator=(const InternetUrl&) = delete;

    // Up to size bytes of the body; read 0 at its end. False when the transfer failed,
    // also after part of the body arrived (the connection was lost, the body was cut).
    bool InternetReadFile(char* buffer, std::size_t size, std::size_t& read);
    // Stops the transfer and releases it; later reads fail with
    // ERROR_INTERNET_INCORRECT_HANDLE_STATE.
    bool InternetCloseHandle();

    struct Transfer;

private:
    explicit InternetUrl(std::unique_ptr<Transfer> transfer);
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace platform::ftp
