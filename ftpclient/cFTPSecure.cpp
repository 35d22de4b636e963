// The secure road of cFTP. Each member is a stand-in until the secure-FTP library is linked in.
#include "cFTP.h"

namespace ftpclient {

// The secure road comes with the secure library.
bool cFTP::secureOpenConnection(const std::string&, const std::string&, const std::string&) { return false; }
// The secure road comes with the secure library.
void cFTP::secureCloseConnection() {}
// The secure road comes with the secure library.
bool cFTP::secureRenameFTPFile(const std::string&, const std::string&) { return false; }
// The secure road comes with the secure library.
bool cFTP::secureCreateFTPDirectory(const std::string&) { return false; }
// The secure road comes with the secure library.
bool cFTP::secureRemoveFTPDirectory(const std::string&) { return false; }
// The secure road comes with the secure library.
bool cFTP::secureDeleteFTPFile(const std::string&) { return false; }
// The secure road comes with the secure library.
bool cFTP::secureFTPUploadFile(const std::string&, const std::string&) { return false; }
// The secure road comes with the secure library.
bool cFTP::secureFTPDownloadFile(const std::string&, const std::string&) { return false; }
// The secure road comes with the secure library.
std::string cFTP::secureGetFTPDirectory() { return ""; }
// The secure road comes with the secure library.
bool cFTP::secureSetFTPDirectory(const std::string&) { return false; }
// The secure road comes with the secure library.
std::int32_t cFTP::secureGetFTPFileSize(const std::string&) { return -1; }
// The secure road comes with the secure library.
std::shared_ptr<cDirList> cFTP::secureGetDirectoryListing(const std::string&) { return nullptr; }

}  // namespace ftpclient
