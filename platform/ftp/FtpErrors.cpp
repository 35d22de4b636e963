#include "FtpErrors.h"

namespace platform::ftp {

namespace {
thread_local std::uint32_t lastError = ERROR_SUCCESS;
thread_local std::string lastResponse;
}  // namespace

std::uint32_t GetLastError() { return lastError; }
void SetLastError(std::uint32_t code) { lastError = code; }

std::string InternetGetLastResponseInfo() { return lastResponse; }
void setLastResponseInfo(const std::string& reply) { lastResponse = reply; }

std::string FormatMessage(std::uint32_t code) {
    switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return "The local file could not be found.";
    case ERROR_ACCESS_DENIED: return "The local file could not be opened or written.";
    case ERROR_NO_MORE_FILES: return "There are no more files.";
    case ERROR_FILE_EXISTS: return "The local file already exists.";
    case ERROR_INVALID_PARAMETER: return "A parameter is not valid.";
    case ERROR_INVALID_NAME: return "The name cannot be sent to the FTP server.";
    case ERROR_INTERNET_TIMEOUT: return "The operation timed out.";
    case ERROR_INTERNET_EXTENDED_ERROR: return "The server returned extended information.";
    case ERROR_INTERNET_INTERNAL_ERROR: return "An internal error occurred.";
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "The server name could not be resolved.";
    case ERROR_INTERNET_LOGIN_FAILURE: return "The FTP server refused the login.";
    case ERROR_INTERNET_INCORRECT_HANDLE_STATE: return "The handle is closed or in the wrong state.";
    case ERROR_INTERNET_CANNOT_CONNECT: return "The connection to the server could not be made.";
    case ERROR_INTERNET_CONNECTION_ABORTED: return "The connection to the server was lost.";
    case ERROR_FTP_TRANSFER_IN_PROGRESS: return "A transfer is already running on this connection.";
    default: return "";
    }
}

}  // namespace platform::ftp
