#include "SessionCalls.h"

#include "ModuleState.h"
#include "RuntimeError.h"
#include "cFTP.h"

namespace archivectl::session {

namespace {

std::shared_ptr<ftpclient::cFTP> ftp() {
    std::shared_ptr<ftpclient::cFTP> session = moduleState().ftpSession;
    if (!session) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return session;
}

}  // namespace

bool SetFTPDirectory(const std::string& folder) { return ftp()->SetFTPDirectory(folder); }
std::string GetFTPDirectory() { return ftp()->GetFTPDirectory(); }
bool FTPUploadFile(const std::string& localPath, const std::string& remoteName) {
    return ftp()->FTPUploadFile(localPath, remoteName);
}
bool DeleteFTPFile(const std::string& remoteName) { return ftp()->DeleteFTPFile(remoteName); }
std::int32_t GetFTPFileSize(const std::string& remoteName) { return ftp()->GetFTPFileSize(remoteName); }
std::shared_ptr<ftpclient::cDirList> GetDirectoryListing(const std::string& filter) {
    const std::shared_ptr<ftpclient::cFTP> session = ftp();
    session->GetDirectoryListing(filter);
    std::shared_ptr<ftpclient::cDirList> list = session->Directory();
    return list ? list : std::make_shared<ftpclient::cDirList>();
}


}  // namespace archivectl::session
