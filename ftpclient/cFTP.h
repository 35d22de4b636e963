#pragma once
// The FTP client both control libraries carry: one session, plain over the Internet
// client layer (platform/ftp) or secure through the secure-FTP wrapper. Members report
// success as a Boolean (or "", a negative size, no list) and show no message; the
// caller decides what to show. Module state (cancel flag, start folder, reconnect) is
// that of the library this code is linked into (libraryContext()).
#include "ListedSizes.h"
#include "cDirList.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class PrivateTempFolder;
}

namespace platform::ftp {
class InternetSession;
class FtpConnection;
class FtpFile;
}  // namespace platform::ftp

namespace ftpclient {

class CSFtp;

class cFTP : public std::enable_shared_from_this<cFTP> {
public:
    cFTP();
    ~cFTP();
    cFTP(const cFTP&) = delete;
    cFTP& operator=(const cFTP&) = delete;

    // Raised by the transfers after every block: bytes so far and the total.
    std::function<void(std::int32_t& lCurrentBytes, std::int32_t& lTotalBytes)> FileTransferProgress;

    void secure(bool vData) { secure_ = vData; }
    bool secure() const { return secure_; }
    // The last listing; an empty list when none was made.
    std::shared_ptr<cDirList> Directory();
    std::string GetLastErrorMessage() const { return lastErrorText_; }

    bool OpenConnection(const std::string& sServer, const std::string& sUser, const std::string& sPassword);
    void CloseConnection();
    bool SimpleFTPPutFile(const std::string& sLocal, const std::string& sRemote);
    bool RenameFTPFile(const std::string& sExisting, const std::string& sNewName);
    // The archive control library's copy writes blanks as "_", also into the caller's text.
    bool CreateFTPDirectory(std::string& sDirectory);
    bool CreateFTPDirectory(const std::string& sDirectory);
    bool RemoveFTPDirectory(const std::string& sDirectory);
    bool DeleteFTPFile(const std::string& sRemote);
    // Both trim blanks from their texts and leave the trimmed texts in the caller's variables.
    // True when the new file holds the remote name; false when the old one (or, for a new
    // name, nothing) does: a failed or cancelled upload never removes the old file.
    bool FTPUploadFile(std::string& sLocal, std::string& sRemote);
    bool FTPUploadFile(const std::string& sLocal, const std::string& sRemote);
    bool FTPDownloadFile(std::string& sLocal, std::string& sRemote);
    bool FTPDownloadFile(const std::string& sLocal, const std::string& sRemote);
    bool SimpleFTPGetFile(const std::string& sLocal, const std::string& sRemote);
    std::string GetFTPDirectory();
    bool SetFTPDirectory(const std::string& sDir);
    // Size in bytes; -1 not found; -2 failure.
    std::int32_t GetFTPFileSize(const std::string& sFile);
    // Null when nothing matched or the listing failed; Directory() then gives the entries read.
    std::shared_ptr<cDirList> GetDirectoryListing(const std::string& sFilter);
    void SetTransferASCII() { transferType_ = 2; }  // transfers stay binary
    void SetTransferBinary() { transferType_ = 2; }
    void SetModeActive() { connectFlags_ = 0; }
    void SetModePassive() { connectFlags_ = 0x08000000; }

private:
    std::shared_ptr<cFTP> keepAlive();
    void SetErrorText(std::uint32_t code, const std::string& context);
    static DateValue FileTimeToDate(std::uint64_t fileTime);
    bool archiveLibrary() const;
    bool connectionReady(const std::string& context);

    bool uploadPlain(const std::string& sLocal, const std::string& sRemote);
    bool downloadPlain(const std::string& sLocal, const std::string& sRemote);
    bool sendBlocks(std::FILE* local, std::int32_t total);
    bool replaceRemote(const std::string& remoteTemp, const std::string& sRemote, const std::string& sLocal);
    void dropRemote(const std::string& remoteTemp);
    bool localReadFailed(const std::string& context);
    bool localWriteFailed(const std::string& context, int systemError);
    bool receiveBlocks(std::FILE* local, std::int32_t total, std::int32_t& received);
    bool sizeConfirmed(const std::string& sRemote, std::int32_t received);
    void forgetListedSize(const std::string& sRemote);
    bool closedDuringTransfer(const std::string& context);
    void raiseProgress(std::int32_t current, std::int32_t total);

    // Web pages saved with a folder of their parts (file-manager control library).
    std::string PrepareHtmUpload(const std::string& sLocal);
    std::optional<bool> UploadHtmFolder(const std::string& sLocal, const std::string& sRemote);
    bool DeleteHtmFolder(const std::string& sRemote);
    void DownloadHtmFolder(const std::string& sLocal, const std::string& sRemote);
    // Archive control library: whether the local destination may be replaced.
    bool CheckDestination(const std::string& sLocal);

    // The secure road, defined in cFTPSecure.cpp.
    bool secureOpenConnection(const std::string& sServer, const std::string& sUser, const std::string& sPassword);
    void secureCloseConnection();
    bool secureRenameFTPFile(const std::string& sExisting, const std::string& sNewName);
    bool secureCreateFTPDirectory(const std::string& sDirectory);
    bool secureRemoveFTPDirectory(const std::string& sDirectory);
    bool secureDeleteFTPFile(const std::string& sRemote);
    bool secureFTPUploadFile(const std::string& sLocal, const std::string& sRemote);
    bool secureFTPDownloadFile(const std::string& sLocal, const std::string& sRemote);
    std::string secureGetFTPDirectory();
    bool secureSetFTPDirectory(const std::string& sDir);
    std::int32_t secureGetFTPFileSize(const std::string& sFile);
    std::shared_ptr<cDirList> secureGetDirectoryListing(const std::string& sFilter);
    // One secure command; false without sending when an operand cannot travel in a command text.
    bool secureCommand(const std::string& keyword, const std::vector<std::string>& operands,
                       std::size_t replySize, std::string& reply, const std::string& context);

    std::unique_ptr<platform::ftp::InternetSession> internet_;
    std::unique_ptr<platform::ftp::FtpConnection> connection_;
    std::unique_ptr<platform::ftp::FtpFile> openFile_;
    std::uint32_t transferType_ = 2;
    std::uint32_t connectFlags_ = 0;
    std::string lastErrorText_;
    std::shared_ptr<cDirList> lastListing_;
    ListedSizes listedSizes_;
    bool secure_ = false;
    std::unique_ptr<CSFtp> secureFtp_;
    std::unique_ptr<platform::PrivateTempFolder> pageCopies_;
};

}  // namespace ftpclient
