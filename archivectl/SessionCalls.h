#pragma once
// The calls of the page writers on the library's shared FTP client (moduleState().ftpSession).
// Without a client object each call raises run-time error 91, as a call on an object
// variable that is not set does; the writers decide whether to pass it over.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace ftpclient {
class cDirList;
}

namespace archivectl::session {

bool SetFTPDirectory(const std::string& folder);
std::string GetFTPDirectory();
bool FTPUploadFile(const std::string& localPath, const std::string& remoteName);
bool DeleteFTPFile(const std::string& remoteName);
std::int32_t GetFTPFileSize(const std::string& remoteName);
// Lists the current remote folder: the client's Directory afterwards, never null.
std::shared_ptr<ftpclient::cDirList> GetDirectoryListing(const std::string& filter);

// Runs f and passes a run-time error over (the statement is skipped), as the writers that
// resume after every error do; gives fallback then.
template <typename F, typename T>
auto passOver(F&& f, T fallback) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception&) {
        return fallback;
    }
}
template <typename F>
void passOver(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace archivectl::session
