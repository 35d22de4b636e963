#pragma once
// The secure-FTP wrapper: one per FTP client object. It hands texts to the secure-FTP
// library as ANSI buffers and reports the library's answer as a Boolean. The library
// keeps the session between calls; the wrapper owns that session, so each FTP client
// object has a secure session of its own.
#include "SecureFtpLibrary.h"

#include <string>

namespace ftpclient {

// A text as the library reads it, back in UTF-8: what the wrapper's conversion leaves of it.
// Checks on a command's operands run on this form.
std::string libraryText(const std::string& text);

class CSFtp {
public:
    CSFtp();
    CSFtp(const CSFtp&) = delete;
    CSFtp& operator=(const CSFtp&) = delete;
    // Ends the library's work on the wrapper's session (FtpExit) and frees it.
    ~CSFtp();

    // Texts are passed by reference: a reply buffer (filled with NULs by the caller, its
    // length the buffer's size) comes back holding the library's reply.
    bool SFtpCmd(std::string& command, std::string& reply);
    bool SFtpDir(std::string& command, std::string& reply);
    bool SFtpPwd(std::string& reply);
    // The host key is confirmed through the library context. The file-manager library
    // takes only the result 1 as success, the archive library any nonzero result.
    bool SFtpConnect(std::string& user, std::string& password, std::string& host, std::string& reply,
                     sftp::StatusCallback callback);
    bool SFtpClose(std::string& reply);

private:
    sftp::FtpSession* session_;
};

}  // namespace ftpclient
