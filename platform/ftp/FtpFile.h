#pragma once
// A remote file opened by FtpOpenFile, read or written block by block. Each call moves
// the transfer on only as far as the caller's block needs, so the caller's loop keeps
// control between blocks; memory use stays bounded whatever the file's size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::ftp {

class FtpConnection;
class CurlSession;

class FtpFile {
public:
    ~FtpFile();  // closes as InternetCloseHandle does, ignoring the result
    FtpFile(const FtpFile&) = delete;
    FtpFile& operator=(const FtpFile&) = delete;

    // Up to size bytes; read 0 at the end of the file. False when the transfer failed
    // (the connection was lost, the server refused).
    bool InternetReadFile(char* buffer, std::size_t size, std::size_t& read);
    // Takes all size bytes; false when the transfer has already failed.
    bool InternetWriteFile(const char* buffer, std::size_t size, std::size_t& written);
    // Ends the transfer. Writing: sends what is left and waits for the server to confirm
    // the stored file; reading: stops the download. True when the transfer ended well;
    // an unfinished download ends early and gives true.
    bool InternetCloseHandle();

private:
    friend class FtpConnection;
    FtpFile(CurlSession& curl, bool writing);
    CurlSession* curl_;
    bool writing_;
    bool closed_ = false;
};

}  // namespace platform::ftp
