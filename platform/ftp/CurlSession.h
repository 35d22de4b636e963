#pragma once
// Inside the FTP session layer: one libcurl easy handle driven through one multi handle,
// whose connection cache keeps the logged-in control connection between operations.
// Every command names its file or folder by its full path, so what libcurl does with
// the server's current folder never matters; the session's own current folder is the
// one the server last reported.
#include "WireNames.h"

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ftp {

struct FtpReply {
    int code = 0;          // 0 when the server gave none
    std::string text;      // all lines, CR LF between them, UTF-8
    std::string raw;       // the same lines as the server sent their bytes
    bool positive() const { return code >= 100 && code < 400; }
};

class CurlSession {
public:
    CurlSession(std::string host, int port, std::string user, std::string password, bool passive);
    ~CurlSession();

    // Logs in, learns the features and the login folder. Sets the last error on failure.
    bool login();
    void quit();

    // Runs commands (as bytes on the wire) in one go on the control connection; replies[i]
    // answers commands[i].
    // False (with the last error) only when the session itself failed.
    bool runCommands(const std::vector<std::string>& commands, std::vector<FtpReply>& replies);
    // The body of a listing of an absolute folder (MLSD when offered, else LIST).
    bool listFolder(const std::string& folder, std::string& body);

    // Block transfers of one absolute path.
    bool beginTransfer(const std::string& path, bool upload, bool binary);
    bool readSome(char* buffer, std::size_t size, std::size_t& read);
    bool writeSome(const char* buffer, std::size_t size);
    bool finishTransfer();  // upload: send the rest and wait for the server's confirmation
    void abortTransfer();   // download: stop early
    bool transferring() const { return mode_ != Mode::Idle; }

    // Helpers shared with FtpConnection.
    bool checkUsable();                         // fails when lost or busy
    bool validName(const std::string& name);    // fails with ERROR_INVALID_NAME
    std::string absolutePath(const std::string& name) const;
    // An absolute path as the server names it (see ListedNames).
    std::string wirePath(const std::string& absolutePath) const;
    // A command with a path operand, as bytes on the wire.
    std::string command(const std::string& verb, const std::string& absolutePath) const;
    // The folder of a 257 reply (quoted, "" inside for a quote); "" when it holds none.
    static std::string quotedFolder(const FtpReply& reply);

    std::string currentFolder;
    // UTF-8 on the wire when the server lists UTF8 among its features, else Windows-1252.
    ListedNames names;
    bool mlsd = false;
    bool lost = false;
    bool passive;

private:
    enum class Mode { Idle, Command, Download, Upload };

    void setCommonOptions(const std::string& url);
    // "OPTS UTF8 ON" again when the operation may log in afresh.
    void appendUtf8Option(curl_slist*& quote) const;
    void setFreshQuote();
    // Whether a FEAT reply lists the feature (its first word on a line of its own).
    static bool offersFeature(const FtpReply& feat, const std::string& name);
    bool utf8() const { return names.encoding() == NameEncoding::Utf8; }
    std::string url(const std::string& absolutePath, bool folder) const;
    bool perform();                 // runs the prepared operation to its end
    bool start();                   // adds the handle to the multi handle
    void step();                    // one turn of libcurl
    void wait();                    // until a socket is ready (bounded)
    bool finish();                  // after done: maps the result, releases the handle
    bool socketAlive();
    void fail(std::uint32_t code);
    std::uint32_t mapResult(CURLcode code) const;
    std::size_t pending() const { return buffer_.size() - offset_; }

    static int debugCallback(CURL*, curl_infotype type, char* data, std::size_t size, void* self);
    static std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t readCallback(char* data, std::size_t size, std::size_t count, void* self);
    void commandSent(const std::string& line);
    void replyLine(const std::string& line);

    std::string host_, user_, password_;
    int port_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_socket_t socket_ = CURL_SOCKET_BAD;
    bool loggedIn_ = false;
    bool expectFresh_ = true;  // the next operation may open a new connection

    Mode mode_ = Mode::Idle;
    bool done_ = false;
    bool dataPhase_ = false;
    CURLcode result_ = CURLE_OK;
    std::string buffer_;
    std::size_t offset_ = 0;
    bool endOfData_ = false;
    bool paused_ = false;
    int socketlessSteps_ = 0;  // steps in a row without a socket to wait on
    std::string* sink_ = nullptr;  // listing body
    curl_slist* freshQuote_ = nullptr;  // the quote list of a listing or transfer

    // Reply bookkeeping of the running operation.
    std::vector<std::string> expected_;
    std::size_t nextExpected_ = 0;
    std::size_t target_ = SIZE_MAX;
    std::vector<FtpReply>* replies_ = nullptr;
    std::string partial_;
    std::string partialRaw_;
    int partialCode_ = 0;
    FtpReply lastReply_;
    std::string inbound_;
};

}  // namespace platform::ftp
