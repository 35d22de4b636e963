#pragma once
// Error codes of the plain-FTP session layer, with the numbers the Internet client API
// uses, the per-thread last error (GetLastError) and the server's last reply
// (InternetGetLastResponseInfo).
#include <cstdint>
#include <string>

namespace platform::ftp {

enum ErrorCode : std::uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_NO_MORE_FILES = 18,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INVALID_NAME = 123,
    ERROR_INTERNET_TIMEOUT = 12002,
    ERROR_INTERNET_EXTENDED_ERROR = 12003,   // the server refused; its reply tells why
    ERROR_INTERNET_INTERNAL_ERROR = 12004,
    ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
    ERROR_INTERNET_LOGIN_FAILURE = 12015,
    ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019,
    ERROR_INTERNET_CANNOT_CONNECT = 12029,
    ERROR_INTERNET_CONNECTION_ABORTED = 12030,  // the session is lost
    ERROR_FTP_TRANSFER_IN_PROGRESS = 12110,
};

// The code of the last failed call on this thread; calls that succeed leave it alone.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

// The server's last complete reply on this thread (lines joined by CR LF).
std::string InternetGetLastResponseInfo();
void setLastResponseInfo(const std::string& reply);

// The message text of one of the codes above ("" for an unknown code).
std::string FormatMessage(std::uint32_t code);

}  // namespace platform::ftp
