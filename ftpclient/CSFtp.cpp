#include "CSFtp.h"

#include "AnsiText.h"
#include "FtpLibraryContext.h"

#include <vector>

namespace ftpclient {

namespace {

// A text as the NUL-terminated ANSI buffer the library reads or fills; a reply keeps its
// length, which is the buffer's size.
class AnsiBuffer {
public:
    explicit AnsiBuffer(std::string& text) : text_(text) {
        const std::string ansi = platform::utf8ToAnsiLossy(text);
        bytes_.assign(ansi.begin(), ansi.end());
        bytes_.push_back('\0');
    }
    AnsiBuffer(const AnsiBuffer&) = delete;
    AnsiBuffer& operator=(const AnsiBuffer&) = delete;
    // The buffer's bytes back into the caller's text.
    ~AnsiBuffer() { text_ = platform::ansiToUtf8(std::string(bytes_.data(), bytes_.size() - 1)); }

    char* data() { return bytes_.data(); }
    // Room for the reply, its NUL included.
    std::size_t size() const { return bytes_.size(); }

private:
    std::string& text_;
    std::vector<char> bytes_;
};

}  // namespace

std::string libraryText(const std::string& text) { return platform::ansiToUtf8(platform::utf8ToAnsiLossy(text)); }

namespace {

int confirmThroughContext(const char* host, const char* fingerprint) {
    return libraryContext().confirmHostKey(platform::ansiToUtf8(host), fingerprint) ? 1 : 0;
}

bool isFileManager() { return libraryContext().variant() == LibraryVariant::FileManager; }

}  // namespace

CSFtp::CSFtp() : session_(sftp::FtpNewSession()) {}

CSFtp::~CSFtp() {
    {
        const sftp::SessionInUse use(session_);
        sftp::FtpExit();
    }
    sftp::FtpFreeSession(session_);
}

bool CSFtp::SFtpCmd(std::string& command, std::string& reply) {
    if (isFileManager()) libraryContext().spaceStop() = false;
    const sftp::SessionInUse use(session_);
    AnsiBuffer commandText(command), replyText(reply);
    return sftp::FtpCmd(commandText.data(), replyText.data(), replyText.size()) != 0;
}

bool CSFtp::SFtpDir(std::string& command, std::string& reply) {
    const sftp::SessionInUse use(session_);
    AnsiBuffer commandText(command), replyText(reply);
    return sftp::FtpDir(commandText.data(), replyText.data(), replyText.size()) != 0;
}

bool CSFtp::SFtpPwd(std::string& reply) {
    const sftp::SessionInUse use(session_);
    AnsiBuffer replyText(reply);
    return sftp::FtpPwd(replyText.data(), replyText.size()) != 0;
}

bool CSFtp::SFtpConnect(std::string& user, std::string& password, std::string& host, std::string& reply,
                        sftp::StatusCallback callback) {
    const sftp::SessionInUse use(session_);
    std::int32_t result = 0;
    {
        AnsiBuffer userText(user), passwordText(password), hostText(host), replyText(reply);
        result = sftp::FtpConnect(userText.data(), passwordText.data(), hostText.data(), replyText.data(),
                                  replyText.size(), callback, confirmThroughContext);
    }
    return isFileManager() ? result == 1 : result != 0;
}

bool CSFtp::SFtpClose(std::string& reply) {
    const sftp::SessionInUse use(session_);
    AnsiBuffer replyText(reply);
    return sftp::FtpClose(replyText.data(), replyText.size()) != 0;
}

}  // namespace ftpclient
