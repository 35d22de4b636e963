// The secure road of cFTP: every operation but connect and close is one command text for
// the secure-FTP wrapper, composed by the library's own composer so that both sides agree
// where an operand ends. The wrapper's Boolean is the result unless the member says otherwise.
#include "cFTP.h"

#include "CSFtp.h"
#include "CommandText.h"
#include "FtpLibraryContext.h"
#include "SecureListing.h"
#include "Strings.h"
#include "TransferStatus.h"

namespace ftpclient {

namespace {

constexpr std::size_t kReplySize = 256;
constexpr std::size_t kFolderReplySize = 1024;
constexpr std::size_t kSizeReplySize = 512;
constexpr std::size_t kListingReplySize = 8192;

// A name holding a line break would make a remote entry that no listing line can carry
// (lines end at CR LF), and a NUL ends the command text where it stands; such names are
// never sent.
bool travelsInCommand(const std::string& operand) {
    return operand.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// True when the last four characters, lower-cased, are ".htm": a page that travels
// together with the folder of its parts.
bool isPage(const std::string& name) {
    return name.size() >= 4 && platform::lowerCase(name.substr(name.size() - 4)) == ".htm";
}

std::string lastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The size field of the listing line that names the file itself: the library answers a
// folder's name with the folder's contents, whose first line is some other entry.
std::int32_t sizeFromListing(const std::string& reply, const std::string& sFile) {
    const std::string wanted = lastPart(sFile);
    std::optional<std::string> sameCase, otherCase;
    for (const std::string& line : platform::split(reply, "\r\n")) {
        const auto fields = platform::split(line, "|");
        if (fields.size() < 2) continue;
        if (!sameCase && fields[0] == wanted) sameCase = fields[1];
        if (!otherCase && platform::equalsNoCase(fields[0], wanted)) otherCase = fields[1];
    }
    const auto field = sameCase ? sameCase : otherCase;
    if (!field) return -1;
    // A size beyond 32 bits cannot be given; that is a failure, not a small file.
    const auto size = listing::roundToLong(platform::val(*field));
    return size ? *size : -2;
}

}  // namespace

bool cFTP::secureCommand(const std::string& keyword, const std::vector<std::string>& operands,
                         std::size_t replySize, std::string& reply, const std::string& context) {
    // Checked and quoted as the library will read them, so that no conversion on the way
    // can make a line break, a quote or a second operand out of what passed the checks.
    std::vector<std::string> sent;
    for (const auto& operand : operands) {
        sent.push_back(libraryText(operand));
        if (!travelsInCommand(sent.back())) {
            lastErrorText_ = context + ": the name holds a line break or NUL character and was not sent.";
            return false;
        }
    }
    std::string command = sftp::composeCommand(keyword, sent);
    reply.assign(replySize, '\0');
    const bool ok = secureFtp_->SFtpCmd(command, reply);
    reply = platform::cutAtNul(reply);
    // The library's reply says why it refused.
    if (!ok) lastErrorText_ = context + ": " + (reply.empty() ? std::string("the command failed.") : reply);
    return ok;
}

// --- session ---------------------------------------------------------------------------

bool cFTP::secureOpenConnection(const std::string& sServer, const std::string& sUser, const std::string& sPassword) {
    // A NUL would cut the text the library reads, so it would log in with something else.
    for (const std::string* text : {&sServer, &sUser, &sPassword}) {
        if (text->find('\0') != std::string::npos) {
            lastErrorText_ = "OpenConnection: the server, user or password holds a NUL character.";
            return false;
        }
    }
    std::string user = sUser, password = sPassword, host = sServer;
    std::string reply(kReplySize, '\0');
    const bool ok = secureFtp_->SFtpConnect(user, password, host, reply, &ftpclient::TransferStatus);
    if (!ok) {
        reply = platform::cutAtNul(reply);
        lastErrorText_ = "OpenConnection: " + (reply.empty() ? std::string("the connection failed.") : reply);
    }
    return ok;
}

void cFTP::secureCloseConnection() {
    std::string reply(kReplySize, '\0');
    secureFtp_->SFtpClose(reply);
}

// --- folders and files -------------------------------------------------------------------

bool cFTP::secureRenameFTPFile(const std::string& sExisting, const std::string& sNewName) {
    std::string reply;
    return secureCommand("ren ", {sExisting, sNewName}, kReplySize, reply, "RenameFTPFile");
}

bool cFTP::secureCreateFTPDirectory(const std::string& sDirectory) {
    std::string reply;
    return secureCommand("mkdir ", {sDirectory}, kReplySize, reply, "CreateFTPDirectory");
}

bool cFTP::secureRemoveFTPDirectory(const std::string& sDirectory) {
    std::string reply;
    return secureCommand("rmdir ", {sDirectory}, kReplySize, reply, "RemoveFTPDirectory");
}

// The file-manager library deletes a page together with its folder; the archive library
// deletes only the named file.
bool cFTP::secureDeleteFTPFile(const std::string& sRemote) {
    const bool withFolder = !archiveLibrary() && isPage(sRemote);
    std::string reply;
    return secureCommand(withFolder ? "del -h " : "del ", {sRemote}, kReplySize, reply, "DeleteFTPFile");
}

// Nothing is trimmed on this road; progress comes from TransferStatus while the library works.
bool cFTP::secureFTPUploadFile(const std::string& sLocal, const std::string& sRemote) {
    std::string reply;
    return secureCommand(isPage(sLocal) ? "put -h " : "put ", {sLocal, sRemote}, kReplySize, reply,
                         "FTPUploadFile");
}

bool cFTP::secureFTPDownloadFile(const std::string& sLocal, const std::string& sRemote) {
    std::string reply;
    return secureCommand(isPage(sRemote) ? "get -h " : "get ", {sRemote, sLocal}, kReplySize, reply,
                         "FTPDownloadFile");
}

// The folder from the reply's first "/"; a reply without one gives "", which callers read
// as a lost session.
std::string cFTP::secureGetFTPDirectory() {
    std::string reply;
    if (!secureCommand("pwd", {}, kFolderReplySize, reply, "GetFTPDirectory")) return "";
    const auto slash = reply.find('/');
    return slash == std::string::npos ? "" : reply.substr(slash);
}

// Success only when the "cd" itself succeeded; then the folder the server reports must be
// the one asked for (an absolute path exactly, a relative one as its ending).
bool cFTP::secureSetFTPDirectory(const std::string& sDir) {
    std::string reply;
    if (!secureCommand("cd ", {sDir}, kReplySize, reply, "SetFTPDirectory")) return false;
    if (sDir.rfind("..", 0) == 0) return true;
    const std::string folder = GetFTPDirectory();
    if (sDir.rfind('/', 0) == 0) return folder == sDir;
    return endsWith(folder, sDir);
}

std::int32_t cFTP::secureGetFTPFileSize(const std::string& sFile) {
    std::string reply;
    if (!secureCommand("dir ", {sFile}, kSizeReplySize, reply, "GetFTPFileSize")) return -2;
    if (reply.empty()) return -1;
    if (reply.find('|') == std::string::npos) {
        const auto size = listing::roundToLong(platform::val(reply));
        return size && *size >= 0 ? *size : 0;
    }
    return sizeFromListing(reply, sFile);
}

// Whatever the command reports, a fresh list becomes the last listing and is the result.
std::shared_ptr<cDirList> cFTP::secureGetDirectoryListing(const std::string& sFilter) {
    std::string reply;
    secureCommand("dir ", {sFilter}, kListingReplySize, reply, "GetDirectoryListing");
    lastListing_ = std::make_shared<cDirList>();
    ParseListing(reply, *lastListing_);
    return lastListing_;
}

}  // namespace ftpclient
