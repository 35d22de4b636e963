#include "cFTP.h"

#include "CSFtp.h"
#include "FileSystemObject.h"
#include "FtpConnection.h"
#include "FtpErrors.h"
#include "FtpFile.h"
#include "FtpFind.h"
#include "FtpLibraryContext.h"
#include "FtpListingParser.h"
#include "InternetSession.h"
#include "LocalFileHelpers.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "PathMapper.h"
#include "ServerNames.h"
#include "Strings.h"
#include "AnsiText.h"
#include "PrivateTempFolder.h"
#include "TransferNames.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace ftpclient {

namespace ftp = platform::ftp;

namespace {

constexpr std::size_t kBlockSize = 255;
// The local file's buffer: the blocks are small, the reads and writes of the file need not be.
constexpr std::size_t kLocalBufferSize = 256 * 1024;

// buffer must outlive the file's fclose.
std::FILE* openLocal(const std::string& hostFile, const char* mode, std::vector<char>& buffer) {
    std::FILE* file = std::fopen(hostFile.c_str(), mode);
    buffer.resize(kLocalBufferSize);
    if (file) std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    return file;
}

// The text after the last ".", lower-cased; "" when there is none.
std::string extensionOf(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? "" : platform::lowerCase(path.substr(dot + 1));
}

// The name a page's folder has on the server: blanks as "_", apostrophes left out.
// Upload, delete and download all use this one rule.
std::string storedFolderName(const std::string& name) {
    return platform::replaceAll(platform::replaceAll(name, " ", "_"), "'", "");
}

// The remote page folder of a remote page path: the stored rule applies to the last part.
std::string remotePageFolder(const std::string& sRemote) {
    const std::string base = sRemote.substr(0, sRemote.rfind('.')) + "_files";
    const auto slash = base.rfind('/');
    if (slash == std::string::npos) return storedFolderName(base);
    return base.substr(0, slash + 1) + storedFolderName(base.substr(slash + 1));
}

std::string lastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name beside the target for the bytes of a transfer until they are complete.
std::string localPartName(const std::string& hostTarget) {
    const std::filesystem::path target(hostTarget);
    return (target.parent_path() / ("~" + TempFileName() + ".part")).string();
}

// A temporary name in the folder of a remote path; folder is the current remote folder,
// which a relative path is taken from, so that the name still means the same file when
// the session has been opened again in between.
std::string remoteTempName(const std::string& sRemote, const std::string& folder) {
    const auto slash = sRemote.rfind('/');
    std::string base = slash == std::string::npos ? "" : sRemote.substr(0, slash + 1);
    if (base.rfind('/', 0) != 0 && !folder.empty()) base = (folder.back() == '/' ? folder : folder + "/") + base;
    return base + platform::transferTemporaryName();
}

}  // namespace

cFTP::cFTP() : secureFtp_(std::make_unique<CSFtp>()) {
    if (!archiveLibrary()) libraryContext().startFolder().clear();
}

cFTP::~cFTP() = default;

// Members that give the message loop a turn (or ask the teacher) hold a reference to
// the client for their length, so that a handler that drops the library's reference
// meanwhile never frees the object under a running member.
std::shared_ptr<cFTP> cFTP::keepAlive() { return weak_from_this().lock(); }

bool cFTP::archiveLibrary() const { return libraryContext().variant() == LibraryVariant::ArchiveControl; }

std::shared_ptr<cDirList> cFTP::Directory() {
    if (!lastListing_) lastListing_ = std::make_shared<cDirList>();
    return lastListing_;
}

void cFTP::SetErrorText(std::uint32_t code, const std::string& context) {
    if (code == ftp::ERROR_INTERNET_EXTENDED_ERROR) {
        lastErrorText_ = ftp::InternetGetLastResponseInfo();
        return;
    }
    lastErrorText_ = context + " error code: " + std::to_string(code) + " Message: " + ftp::FormatMessage(code);
}

DateValue cFTP::FileTimeToDate(std::uint64_t fileTime) {
    // To local time first, as the listing's times are shown.
    const std::time_t seconds = static_cast<std::time_t>(fileTime / 10000000ULL) - 11644473600LL;
    std::tm local{};
    localtime_r(&seconds, &local);
    const double localTicks = static_cast<double>(fileTime) + static_cast<double>(local.tm_gmtoff) * 1e7;
    return localTicks / 10000.0 / 86400000.0 - 109205.0;
}

bool cFTP::connectionReady(const std::string& context) {
    if (connection_) return true;
    SetErrorText(ftp::ERROR_INTERNET_INCORRECT_HANDLE_STATE, context);
    return false;
}

// --- session ---------------------------------------------------------------------------

bool cFTP::OpenConnection(const std::string& sServer, const std::string& sUser, const std::string& sPassword) {
    const auto pin = keepAlive();
    if (secure_) return secureOpenConnection(sServer, sUser, sPassword);
    openFile_.reset();
    connection_.reset();
    internet_ = ftp::InternetSession::InternetOpen("MV FTP Client");
    connection_ = ftp::FtpConnection::InternetConnect(*internet_, sServer, 0, sUser, sPassword, connectFlags_);
    if (!connection_) {
        SetErrorText(ftp::GetLastError(), "InternetConnect");
        return false;
    }
    if (!archiveLibrary()) libraryContext().startFolder() = GetFTPDirectory();
    return true;
}

void cFTP::CloseConnection() {
    if (archiveLibrary()) {
        libraryContext().homeFolder().clear();
        secureCloseConnection();
    } else if (secure_) {
        secureCloseConnection();
        return;
    }
    openFile_.reset();
    connection_.reset();
    internet_.reset();
    listedSizes_.clear();
}

// --- folders and files -------------------------------------------------------------------

std::string cFTP::GetFTPDirectory() {
    if (secure_) return secureGetFTPDirectory();
    std::string folder;
    if (!connectionReady("FtpGetCurrentDirectory")) return "";
    if (!connection_->FtpGetCurrentDirectory(folder)) {
        SetErrorText(ftp::GetLastError(), "FtpGetCurrentDirectory");
        return "";
    }
    return folder;
}

bool cFTP::SetFTPDirectory(const std::string& sDir) {
    if (secure_) return secureSetFTPDirectory(sDir);
    if (!connectionReady("FtpSetCurrentDirectory")) return false;
    if (!connection_->FtpSetCurrentDirectory(sDir)) {
        SetErrorText(ftp::GetLastError(), "FtpSetCurrentDirectory");
        return false;
    }
    return true;
}

bool cFTP::RenameFTPFile(const std::string& sExisting, const std::string& sNewName) {
    if (secure_) return secureRenameFTPFile(sExisting, sNewName);
    if (!connectionReady("RenameFTPFile")) return false;
    forgetListedSize(sExisting);
    forgetListedSize(sNewName);
    if (!connection_->FtpRenameFile(sExisting, sNewName)) {
        SetErrorText(ftp::GetLastError(), "RenameFTPFile");
        return false;
    }
    return true;
}

bool cFTP::CreateFTPDirectory(std::string& sDirectory) {
    if (secure_) return secureCreateFTPDirectory(sDirectory);
    if (archiveLibrary()) sDirectory = platform::replaceAll(sDirectory, " ", "_");
    if (!connectionReady("CreateFTPDirectory")) return false;
    if (!connection_->FtpCreateDirectory(sDirectory)) {
        SetErrorText(ftp::GetLastError(), "CreateFTPDirectory");
        return false;
    }
    return true;
}

bool cFTP::CreateFTPDirectory(const std::string& sDirectory) {
    std::string copy = sDirectory;
    return CreateFTPDirectory(copy);
}

bool cFTP::RemoveFTPDirectory(const std::string& sDirectory) {
    if (secure_) return secureRemoveFTPDirectory(sDirectory);
    if (!connectionReady("RemoveFTPDirectory")) return false;
    if (!connection_->FtpRemoveDirectory(sDirectory)) {
        SetErrorText(ftp::GetLastError(), "RemoveFTPDirectory");
        return false;
    }
    return true;
}

bool cFTP::DeleteFTPFile(const std::string& sRemote) {
    const auto pin = keepAlive();
    if (secure_) return secureDeleteFTPFile(sRemote);
    if (!archiveLibrary() && extensionOf(sRemote) == "htm") DeleteHtmFolder(sRemote);
    if (!connectionReady("DeleteFTPFile")) return false;
    forgetListedSize(sRemote);
    if (!connection_->FtpDeleteFile(sRemote)) {
        SetErrorText(ftp::GetLastError(), "DeleteFTPFile");
        return false;
    }
    if (archiveLibrary()) platform::doEvents();
    return true;
}

std::int32_t cFTP::GetFTPFileSize(const std::string& sFile) {
    if (secure_) return secureGetFTPFileSize(sFile);
    if (!connectionReady("FtpFindFirstFile")) return -2;
    ftp::FtpFindData data;
    auto find = connection_->FtpFindFirstFile(platform::replaceAll(sFile, " ", "?"), data);
    if (!find) {
        if (ftp::GetLastError() == ftp::ERROR_NO_MORE_FILES) return -1;
        SetErrorText(ftp::GetLastError(), "FtpFindFirstFile");
        return -2;
    }
    // "?" stands for the blanks but matches any character: take the file of this very name.
    const std::string wanted = lastPart(sFile);
    std::optional<std::uint64_t> sameCase, otherCase;
    do {
        if (data.name == wanted && !sameCase) sameCase = data.size;
        if (platform::equalsNoCase(data.name, wanted) && !otherCase) otherCase = data.size;
    } while (find->InternetFindNextFile(data));
    const auto size = sameCase ? sameCase : otherCase;
    if (!size) return -1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*size));
}

std::shared_ptr<cDirList> cFTP::GetDirectoryListing(const std::string& sFilter) {
    lastListing_.reset();
    if (secure_) return secureGetDirectoryListing(sFilter);
    if (!connectionReady("FtpFindFirstFile")) return nullptr;
    ftp::FtpFindData data;
    auto find = connection_->FtpFindFirstFile(sFilter, data);
    if (!find) {
        if (ftp::GetLastError() != ftp::ERROR_NO_MORE_FILES) SetErrorText(ftp::GetLastError(), "FtpFindFirstFile");
        return nullptr;
    }
    auto list = Directory();
    do {
        const auto item = list->Add(static_cast<std::int32_t>(data.attributes), FileTimeToDate(data.creationTime),
                                    FileTimeToDate(data.lastAccessTime), FileTimeToDate(data.lastWriteTime),
                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(data.size)), data.name);
        if (item && data.wireName != data.name) item->ServerBytes = data.wireName;
    } while (find->InternetFindNextFile(data));
    if (ftp::GetLastError() != ftp::ERROR_NO_MORE_FILES) {
        SetErrorText(ftp::GetLastError(), "InternetFindNextFile");
        return nullptr;
    }
    // A filter naming another folder lists that folder's files: their sizes are not kept.
    if (sFilter.find('/') == std::string::npos)
        listedSizes_.take(GetFTPDirectory(), *list);
    else
        listedSizes_.clear();
    return list;
}

// --- one-call transfers ------------------------------------------------------------------

bool cFTP::SimpleFTPPutFile(const std::string& sLocal, const std::string& sRemote) {
    if (!connectionReady("SimpleFtpPutFile")) return false;
    if (!connection_->FtpPutFile(sLocal, sRemote, transferType_)) {
        SetErrorText(ftp::GetLastError(), "SimpleFtpPutFile");
        return false;
    }
    return true;
}

bool cFTP::SimpleFTPGetFile(const std::string& sLocal, const std::string& sRemote) {
    if (!connectionReady("SimpleFtpGetFile")) return false;
    if (!connection_->FtpGetFile(sRemote, sLocal, false, transferType_)) {
        SetErrorText(ftp::GetLastError(), "SimpleFtpGetFile");
        return false;
    }
    return true;
}

// --- block transfers ---------------------------------------------------------------------

void cFTP::raiseProgress(std::int32_t current, std::int32_t total) {
    if (FileTransferProgress) FileTransferProgress(current, total);
}

bool cFTP::FTPUploadFile(const std::string& sLocal, const std::string& sRemote) {
    std::string local = sLocal, remote = sRemote;
    return FTPUploadFile(local, remote);
}

bool cFTP::FTPDownloadFile(const std::string& sLocal, const std::string& sRemote) {
    std::string local = sLocal, remote = sRemote;
    return FTPDownloadFile(local, remote);
}

bool cFTP::FTPUploadFile(std::string& sLocal, std::string& sRemote) {
    const auto pin = keepAlive();
    if (secure_) return secureFTPUploadFile(sLocal, sRemote);
    sLocal = platform::trim(sLocal);
    if (!archiveLibrary() && extensionOf(sLocal) == "htm") {
        if (const auto pageResult = UploadHtmFolder(sLocal, sRemote)) return *pageResult;
    }
    sRemote = platform::trim(sRemote);
    if (sLocal.empty() || sRemote.empty()) return false;
    return uploadPlain(sLocal, sRemote);
}

bool cFTP::FTPDownloadFile(std::string& sLocal, std::string& sRemote) {
    const auto pin = keepAlive();
    if (secure_) return secureFTPDownloadFile(sLocal, sRemote);
    sLocal = platform::trim(sLocal);
    sRemote = platform::trim(sRemote);
    if (sLocal.empty() || sRemote.empty()) return false;
    if (archiveLibrary()) {
        if (!CheckDestination(sLocal)) return false;
    } else if (extensionOf(sRemote) == "htm") {
        DownloadHtmFolder(sLocal, sRemote);
    }
    return downloadPlain(sLocal, sRemote);
}

// The file goes up under a temporary name beside the target and replaces the target only
// when the server has confirmed all of it, so a failed or cancelled upload leaves the old file.
bool cFTP::uploadPlain(const std::string& sLocal, const std::string& sRemote) {
    if (!connectionReady("FtpOpenFile:PutFile")) return false;
    std::vector<char> buffer;
    std::FILE* local = openLocal(platform::hostPath(sLocal), "rb", buffer);
    if (!local) return false;
    std::fseek(local, 0, SEEK_END);
    const long length = std::ftell(local);
    std::fseek(local, 0, SEEK_SET);
    if (length < 0 || length > INT32_MAX) {
        std::fclose(local);
        return false;
    }
    const std::string remoteTemp = remoteTempName(sRemote, GetFTPDirectory());
    forgetListedSize(sRemote);
    openFile_ = connection_->FtpOpenFile(remoteTemp, ftp::GENERIC_WRITE, transferType_);
    if (!openFile_) {
        SetErrorText(ftp::GetLastError(), "FtpOpenFile:PutFile");
        std::fclose(local);
        return false;
    }
    const bool sent = sendBlocks(local, static_cast<std::int32_t>(length));
    std::fclose(local);
    openFile_.reset();
    if (!sent) {
        dropRemote(remoteTemp);
        return false;
    }
    if (!replaceRemote(remoteTemp, sRemote, sLocal)) {
        dropRemote(remoteTemp);
        return false;
    }
    raiseProgress(static_cast<std::int32_t>(length), static_cast<std::int32_t>(length));
    return true;
}

// Deletes a temporary remote file while the session still works.
// A server may answer the first command after a refused rename out of sequence, so a
// refused delete is tried once more.
void cFTP::dropRemote(const std::string& remoteTemp) {
    for (int attempt = 0; attempt < 2; ++attempt)
        if (!connection_ || !connection_->connected() || connection_->FtpDeleteFile(remoteTemp)) return;
}

// Puts the complete temporary file in the place of the target. The old file is never
// removed before the new bytes hold its name: a server that will not rename onto an
// existing name gets the old file moved aside first (and back when the new one cannot
// follow); a server that refuses renames altogether gets the bytes written straight
// under the name, now that it has taken the whole file once. True when the new file is
// in place; false when the old one is (the error text says why).
bool cFTP::replaceRemote(const std::string& remoteTemp, const std::string& sRemote, const std::string& sLocal) {
    if (!connection_) return false;
    if (connection_->FtpRenameFile(remoteTemp, sRemote)) return true;
    if (!connection_->connected()) {
        SetErrorText(ftp::GetLastError(), "RenameFTPFile");
        return false;
    }
    const std::string aside = remoteTempName(sRemote, GetFTPDirectory());
    if (connection_->FtpRenameFile(sRemote, aside)) {
        if (connection_->FtpRenameFile(remoteTemp, sRemote)) {
            connection_->FtpDeleteFile(aside);
            return true;
        }
        SetErrorText(ftp::GetLastError(), "RenameFTPFile");
        if (!connection_->FtpRenameFile(aside, sRemote))
            lastErrorText_ += " The old file could not be moved back from " + aside + ".";
        return false;
    }
    if (!connection_->connected()) {
        SetErrorText(ftp::GetLastError(), "RenameFTPFile");
        return false;
    }
    // The temporary copy has served its purpose: the server takes the whole file.
    dropRemote(remoteTemp);
    if (!connection_->FtpPutFile(sLocal, sRemote, transferType_)) {
        SetErrorText(ftp::GetLastError(), "FtpPutFile");
        return false;
    }
    return true;
}

// Sends the local file's bytes into the open remote file; false on a failure or a cancel,
// with the remote file closed. The caller drops the temporary file.
bool cFTP::sendBlocks(std::FILE* local, std::int32_t total) {
    char block[kBlockSize];
    std::size_t written = 0;
    std::int32_t bytesSoFar = 0;
    for (std::int32_t full = total / static_cast<std::int32_t>(kBlockSize); full > 0; --full) {
        if (std::fread(block, 1, kBlockSize, local) != kBlockSize) return localReadFailed("InternetWriteFile");
        if (!openFile_->InternetWriteFile(block, kBlockSize, written)) {
            SetErrorText(ftp::GetLastError(), "InternetWriteFile");
            openFile_->InternetCloseHandle();
            return false;
        }
        platform::doEvents();
        if (!openFile_) return closedDuringTransfer("InternetWriteFile");
        bytesSoFar += static_cast<std::int32_t>(kBlockSize);
        if (libraryContext().cancelFlag()) {
            openFile_->InternetCloseHandle();
            lastErrorText_ = "FTPUploadFile: cancelled.";
            // The archive library opens its session again to remove the partial file.
            if (archiveLibrary() && GetFTPDirectory().empty()) libraryContext().reconnect();
            return false;
        }
        raiseProgress(bytesSoFar, total);
    }
    const std::size_t rest = static_cast<std::size_t>(total) % kBlockSize;
    if (rest > 0 && std::fread(block, 1, rest, local) != rest) return localReadFailed("InternetWriteFile2");
    if (rest > 0 && !openFile_->InternetWriteFile(block, rest, written)) {
        SetErrorText(ftp::GetLastError(), "InternetWriteFile2");
        openFile_->InternetCloseHandle();
        return false;
    }
    if (!openFile_->InternetCloseHandle()) {
        SetErrorText(ftp::GetLastError(), "InternetWriteFile2");
        return false;
    }
    return true;
}

// The local file could not be written (a full disk, no permission): the system says why.
bool cFTP::localWriteFailed(const std::string& context, int systemError) {
    lastErrorText_ = context + ": the local file cannot be written: " + std::strerror(systemError);
    return false;
}

// The local file could not be read: the system says why.
bool cFTP::localReadFailed(const std::string& context) {
    lastErrorText_ = context + ": the local file cannot be read: " + std::strerror(errno);
    openFile_->InternetCloseHandle();
    return false;
}

// The bytes go to a temporary file beside the target, which replaces the target only when
// the whole file has arrived, so a failed or cancelled download keeps the earlier file.
bool cFTP::downloadPlain(const std::string& sLocal, const std::string& sRemote) {
    const auto listed = listedSizes_.find(sRemote, GetFTPDirectory());
    const std::int32_t total = listed ? *listed : GetFTPFileSize(sRemote);
    if (total < 0) return false;  // an empty file is copied as an empty file
    if (!connectionReady("FtpOpenFile:GetFile")) return false;
    openFile_ = connection_->FtpOpenFile(sRemote, ftp::GENERIC_READ, transferType_);
    if (!openFile_) {
        SetErrorText(ftp::GetLastError(), "FtpOpenFile:GetFile");
        return false;
    }
    const std::string target = platform::hostPath(sLocal);
    const std::string part = localPartName(target);
    std::vector<char> buffer;
    std::FILE* local = openLocal(part, "wb", buffer);
    if (!local) {
        localWriteFailed("FtpOpenFile:GetFile", errno);
        openFile_->InternetCloseHandle();
        openFile_.reset();
        return false;
    }
    std::int32_t count = 0;
    bool received = receiveBlocks(local, total, count);
    if (std::fclose(local) != 0 && received) received = localWriteFailed("InternetReadFile2", errno);
    if (received && count != total) received = sizeConfirmed(sRemote, count);
    openFile_.reset();
    std::error_code error;
    if (received) std::filesystem::rename(part, target, error);
    if (received && !error) platform::rememberHostName(target);
    if (received && error) localWriteFailed("InternetReadFile2", error.value());
    if (!received || error) {
        std::filesystem::remove(part, error);
        return false;
    }
    raiseProgress(count, count);
    return true;
}

// The file ended elsewhere than the size known beforehand (a listing's, or one the file
// had when asked): it holds only when the server now gives the size that arrived.
bool cFTP::sizeConfirmed(const std::string& sRemote, std::int32_t received) {
    if (GetFTPFileSize(sRemote) == received) return true;
    SetErrorText(ftp::ERROR_INTERNET_CONNECTION_ABORTED, "InternetReadFile");
    return false;
}

void cFTP::forgetListedSize(const std::string& sRemote) {
    if (connection_) listedSizes_.forget(sRemote, GetFTPDirectory());
}

// A handler run by the message-loop turn closed the connection: the transfer is over.
bool cFTP::closedDuringTransfer(const std::string& context) {
    SetErrorText(ftp::ERROR_INTERNET_CONNECTION_ABORTED, context);
    return false;
}

// Reads the remote file to the server's end of it, in blocks; total (the size known
// beforehand) sets the progress and the context of a failure. After each full block the
// message loop gets a turn and the cancel flag is read. received gives the count.
bool cFTP::receiveBlocks(std::FILE* local, std::int32_t total, std::int32_t& received) {
    char block[kBlockSize];
    received = 0;
    for (;;) {
        const char* context =
            received + static_cast<std::int32_t>(kBlockSize) <= total ? "InternetReadFile" : "InternetReadFile2";
        std::size_t got = 0;
        if (!openFile_->InternetReadFile(block, kBlockSize, got)) {
            SetErrorText(ftp::GetLastError(), context);
            openFile_->InternetCloseHandle();
            return false;
        }
        if (got == 0) break;  // the server confirmed the end of the file
        if (static_cast<std::uint64_t>(received) + got > INT32_MAX) {
            SetErrorText(ftp::ERROR_INTERNET_CONNECTION_ABORTED, context);
            openFile_->InternetCloseHandle();
            return false;
        }
        if (std::fwrite(block, 1, got, local) != got) {
            localWriteFailed(context, errno);
            openFile_->InternetCloseHandle();
            return false;
        }
        received += static_cast<std::int32_t>(got);
        if (got < kBlockSize) continue;  // the last block: its end follows at once
        platform::doEvents();
        if (!openFile_) return closedDuringTransfer(context);
        if (libraryContext().cancelFlag()) {
            openFile_->InternetCloseHandle();
            return false;
        }
        raiseProgress(received, std::max(total, received));
    }
    return openFile_->InternetCloseHandle();
}

// --- page folders ------------------------------------------------------------------------

// The copy goes into a private temporary folder of this client, made on first use and
// removed with the client.
std::string cFTP::PrepareHtmUpload(const std::string& sLocal) {
    const auto dot = sLocal.rfind('.');
    if (extensionOf(sLocal) != "htm") return "";
    const auto slash = sLocal.rfind('\\');
    const std::string pageName = sLocal.substr(slash == std::string::npos ? 0 : slash + 1,
                                               dot - (slash == std::string::npos ? 0 : slash + 1));
    const std::string reference = pageName + "_files";
    std::string page;
    if (!platform::FileSystemObject::ReadAllBytes(sLocal, page)) return "";
    const auto ansiReference = platform::utf8ToAnsi(reference);
    const auto ansiStored = platform::utf8ToAnsi(storedFolderName(reference));
    if (ansiReference && ansiStored) page = platform::replaceAll(page, *ansiReference, *ansiStored);
    try {
        if (!pageCopies_) pageCopies_ = std::make_unique<platform::PrivateTempFolder>();
    } catch (const std::exception&) {
        return "";
    }
    const std::string copy = pageCopies_->file(TempFileName() + ".tmp");
    if (!platform::FileSystemObject::WriteAllBytes(copy, page)) return "";
    return copy;
}

std::optional<bool> cFTP::UploadHtmFolder(const std::string& sLocal, const std::string& sRemote) {
    if (extensionOf(sLocal) != "htm") return std::nullopt;
    const std::string localFolder = sLocal.substr(0, sLocal.rfind('.')) + "_files";
    if (!platform::FileSystemObject::FolderExists(localFolder)) return std::nullopt;
    const std::string remoteFolder = storedFolderName(platform::FileSystemObject::GetFileName(localFolder));
    const std::string original = GetFTPDirectory();
    if (original.empty()) return false;
    const auto slash = sRemote.rfind('/');
    if (slash != std::string::npos) SetFTPDirectory(slash == 0 ? "/" : sRemote.substr(0, slash));
    CreateFTPDirectory(remoteFolder);
    bool carryOn = SetFTPDirectory(remoteFolder);
    for (const auto& name : platform::FileSystemObject::FileNames(localFolder)) {
        SetTransferBinary();
        if (platform::lowerCase(name).find(".db") == std::string::npos && carryOn)
            carryOn = FTPUploadFile(localFolder + "\\" + name, name);
    }
    SetTransferBinary();
    // Back to where the caller was, so sRemote means what it meant to the caller.
    SetFTPDirectory(original);
    const std::string copy = PrepareHtmUpload(sLocal);
    if (copy.empty()) return false;
    const bool pageSent = uploadPlain(copy, platform::trim(sRemote));
    DeleteLocalFile(copy);
    return pageSent;
}

bool cFTP::DeleteHtmFolder(const std::string& sRemote) {
    if (extensionOf(sRemote) != "htm") return false;
    const std::string folder = remotePageFolder(sRemote);
    const std::string original = GetFTPDirectory();
    if (original.empty() || !SetFTPDirectory(folder)) return false;
    // The names first: deleting a page inside lists its own folder and replaces Directory.
    std::vector<std::string> names;
    if (GetDirectoryListing("*"))
        for (const auto& entry : *Directory())
            if (!entry->Directory) names.push_back(entry->Filename);
    for (const auto& name : names) DeleteFTPFile(name);
    SetFTPDirectory(original);
    RemoveFTPDirectory(folder);
    GetDirectoryListing("*");
    return true;
}

void cFTP::DownloadHtmFolder(const std::string& sLocal, const std::string& sRemote) {
    if (extensionOf(sRemote) != "htm") return;
    const std::string remoteFolder = remotePageFolder(sRemote);
    const auto backslash = sLocal.rfind('\\');
    const std::string localFolder =
        (backslash == std::string::npos ? "" : sLocal.substr(0, backslash + 1)) + lastPart(remoteFolder);
    const std::string original = GetFTPDirectory();
    if (original.empty() || !SetFTPDirectory(remoteFolder)) return;
    std::vector<std::string> names;
    if (GetDirectoryListing("*"))
        for (const auto& entry : *Directory())
            if (!entry->Directory && platform::localNameAllowed(entry->Filename))
                names.push_back(entry->Filename);
    if (!platform::FileSystemObject::FolderExists(localFolder)) platform::FileSystemObject::CreateFolder(localFolder);
    for (const auto& name : names) {
        SetTransferBinary();
        FTPDownloadFile(localFolder + "\\" + name, name);
    }
    SetTransferASCII();
    SetFTPDirectory(original);
    GetDirectoryListing("*");
}

// The downloaded file replaces the destination only at the end, so the destination is
// checked here and not deleted beforehand.
bool cFTP::CheckDestination(const std::string& sLocal) {
    const std::string host = platform::hostPath(sLocal);
    std::error_code error;
    if (!std::filesystem::exists(host, error)) return true;
    const std::filesystem::path folder = std::filesystem::path(host).parent_path();
    if (::access(host.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0) return true;
    platform::MsgBox("Local File: " + sLocal + " was not marked as archivable.\r\n" +
                         "Please check if the destination is READ-ONLY or is on CD-ROM",
                     platform::vbCritical | platform::vbOKOnly, "Destination File Error");
    return false;
}

}  // namespace ftpclient
