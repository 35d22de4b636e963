#include "FtpFile.h"

#include "CurlSession.h"
#include "FtpErrors.h"

namespace platform::ftp {

FtpFile::FtpFile(CurlSession& curl, bool writing) : curl_(&curl), writing_(writing) {}

FtpFile::~FtpFile() {
    if (!closed_) InternetCloseHandle();
}

bool FtpFile::InternetReadFile(char* buffer, std::size_t size, std::size_t& read) {
    read = 0;
    if (closed_ || writing_) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return false;
    }
    return curl_->readSome(buffer, size, read);
}

bool FtpFile::InternetWriteFile(const char* buffer, std::size_t size, std::size_t& written) {
    written = 0;
    if (closed_ || !writing_) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return false;
    }
    if (!curl_->writeSome(buffer, size)) return false;
    written = size;
    return true;
}

bool FtpFile::InternetCloseHandle() {
    if (closed_) return true;
    closed_ = true;
    return curl_->finishTransfer();
}

}  // namespace platform::ftp
