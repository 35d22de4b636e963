// The test servers themselves: each one carries a file both ways through a real client
// library, and each injected fault makes the client fail.
#include "TempFolder.h"
#include "TestFiles.h"
#include "TestServers.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <algorithm>
#include <filesystem>
#include <string>

using testsupport::FaultPlan;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::TestServer;
using testsupport::writeFile;

namespace {

std::string bigContent() {
    std::string text;
    for (int i = 0; text.size() < 256 * 1024; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// --- libcurl: FTP and HTTP

struct CurlResult {
    CURLcode code = CURLE_OK;
    std::string body;
};

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

struct Upload {
    const std::string* data;
    size_t offset = 0;
};

size_t supply(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    size_t n = std::min(size * count, upload->data->size() - upload->offset);
    upload->data->copy(buffer, n, upload->offset);
    upload->offset += n;
    return n;
}

// Downloads url, or uploads *content to it when content is given.
CurlResult transfer(const TestServer& server, const std::string& path, const std::string* content = nullptr,
                    bool active = false) {
    CurlResult result;
    CURL* curl = curl_easy_init();
    std::string url = server.url() + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    if (server.kind() == TestServer::Kind::Ftp) {
        std::string user = server.user(), password = server.password();
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
        if (active) curl_easy_setopt(curl, CURLOPT_FTPPORT, "127.0.0.1");
    }
    Upload upload{content};
    if (content) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, supply);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(content->size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    result.code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result;
}

// --- libssh: SFTP

class SftpClient {
public:
    explicit SftpClient(const TestServer& server) : session_(ssh_new()) {
        int port = server.port();
        int no = 0;
        ssh_options_set(session_, SSH_OPTIONS_HOST, server.host().c_str());
        ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
        ssh_options_set(session_, SSH_OPTIONS_USER, server.user().c_str());
        ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &no);  // leave ~/.ssh alone
        if (ssh_connect(session_) != SSH_OK) return;
        fingerprint_ = readFingerprint();
        if (ssh_userauth_password(session_, nullptr, server.password().c_str()) != SSH_AUTH_SUCCESS) return;
        sftp_ = sftp_new(session_);
        if (sftp_ && sftp_init(sftp_) != SSH_OK) {
            sftp_free(sftp_);
            sftp_ = nullptr;
        }
    }
    ~SftpClient() {
        if (sftp_) sftp_free(sftp_);
        ssh_disconnect(session_);
        ssh_free(session_);
    }

    bool ready() const { return sftp_ != nullptr; }
    const std::string& fingerprint() const { return fingerprint_; }
    sftp_session sftp() const { return sftp_; }
    std::string error() const { return ssh_get_error(session_); }
    // The SFTP status of the first failed request of the last call (SSH_FX_...).
    int status() const { return status_; }

    bool upload(const std::string& path, const std::string& content) {
        status_ = SSH_FX_OK;
        sftp_file file = sftp_open(sftp_, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!file) return fail();
        bool ok = true;
        for (size_t offset = 0; ok && offset < content.size();) {
            ssize_t n = sftp_write(file, content.data() + offset, std::min<size_t>(16384, content.size() - offset));
            ok = n > 0 || fail();
            offset += ok ? static_cast<size_t>(n) : 0;
        }
        return sftp_close(file) == SSH_NO_ERROR && ok;
    }

    bool download(const std::string& path, std::string& content) {
        status_ = SSH_FX_OK;
        sftp_file file = sftp_open(sftp_, path.c_str(), O_RDONLY, 0);
        if (!file) return fail();
        char buffer[16384];
        ssize_t n;
        while ((n = sftp_read(file, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
        if (n < 0) fail();
        return sftp_close(file) == SSH_NO_ERROR && n == 0;
    }

private:
    bool fail() {
        if (status_ == SSH_FX_OK) status_ = sftp_get_error(sftp_);
        return false;
    }

    std::string readFingerprint() {
        ssh_key key = nullptr;
        unsigned char* hash = nullptr;
        size_t length = 0;
        std::string text;
        if (ssh_get_server_publickey(session_, &key) == SSH_OK &&
            ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
            char* printable = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
            text = printable;
            ssh_string_free_char(printable);
            ssh_clean_pubkey_hash(&hash);
        }
        ssh_key_free(key);
        return text;
    }

    ssh_session session_;
    sftp_session sftp_ = nullptr;
    std::string fingerprint_;
    int status_ = SSH_FX_OK;
};

class ServersTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(site.path() + "/page.htm", "<html>Archive</html>\n"); }
    std::string sitePath(const std::string& name) const { return site.path() + "/" + name; }

    TempFolder site;
    const std::string content = bigContent();
};

// --- FTP

TEST_F(ServersTest, FtpCarriesFilesBothWaysInPassiveAndActiveMode) {
    auto server = TestServer::start(TestServer::Kind::Ftp, site.path());
    EXPECT_EQ(server->url(), "ftp://127.0.0.1:" + std::to_string(server->port()) + "/");
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "passive");
        std::string name = active ? "active.txt" : "passive.txt";
        ASSERT_EQ(transfer(*server, name, &content, active).code, CURLE_OK) << server->log();
        EXPECT_EQ(readFile(sitePath(name)), content);
        CurlResult back = transfer(*server, name, nullptr, active);
        ASSERT_EQ(back.code, CURLE_OK) << server->log();
        EXPECT_EQ(back.body, content);
    }
}

struct FtpFault {
    const char* name;
    FaultPlan plan;
    bool upload;
    const char* path;
};

void PrintTo(const FtpFault& fault, std::ostream* out) { *out << fault.name; }

class FtpFaultTest : public ServersTest, public ::testing::WithParamInterface<FtpFault> {};

TEST_P(FtpFaultTest, TransferFails) {
    const FtpFault& fault = GetParam();
    writeFile(sitePath("big.txt"), content);
    writeFile(sitePath("secret.txt"), content);
    auto server = TestServer::start(TestServer::Kind::Ftp, site.path(), fault.plan);
    CurlResult result = transfer(*server, fault.path, fault.upload ? &content : nullptr);
    EXPECT_NE(result.code, CURLE_OK);
    if (!fault.upload) {
        EXPECT_LT(result.body.size(), content.size());
    }
    // The server stays up for the next session: a plain listing still works.
    EXPECT_EQ(transfer(*server, "").code, CURLE_OK) << server->log();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FtpFaultTest,
    ::testing::Values(FtpFault{"RefusedRetr", {.refuseCommand = "RETR"}, false, "big.txt"},
                      FtpFault{"RefusedStor", {.refuseCommand = "STOR"}, true, "new.txt"},
                      FtpFault{"RefusedPath", {.refusePath = "secret"}, false, "secret.txt"},
                      FtpFault{"DroppedOnStor", {.dropAfterCommand = "STOR"}, true, "new.txt"},
                      FtpFault{"DroppedDownload", {.dropAfterBytes = 1000}, false, "big.txt"},
                      FtpFault{"DroppedUpload", {.dropAfterBytes = 1000}, true, "new.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- HTTP

TEST_F(ServersTest, HttpServesTheFolder) {
    auto server = TestServer::start(TestServer::Kind::Http, site.path());
    CurlResult page = transfer(*server, "page.htm");
    ASSERT_EQ(page.code, CURLE_OK) << server->log();
    EXPECT_EQ(page.body, "<html>Archive</html>\n");
    EXPECT_EQ(transfer(*server, "missing.htm").code, CURLE_HTTP_RETURNED_ERROR);
    EXPECT_NE(transfer(*server, "uploaded.htm", &content).code, CURLE_OK);
    EXPECT_FALSE(std::filesystem::exists(sitePath("uploaded.htm")));
}

// --- SFTP

TEST_F(ServersTest, SftpCarriesFilesBothWaysInsideTheRoot) {
    auto server = TestServer::start(TestServer::Kind::Sftp, site.path());
    EXPECT_EQ(server->hostKeyFingerprint().rfind("SHA256:", 0), 0u);
    SftpClient client(*server);
    ASSERT_TRUE(client.ready()) << client.error() << "\n" << server->log();
    EXPECT_EQ(client.fingerprint(), server->hostKeyFingerprint());

    ASSERT_TRUE(client.upload("/up.txt", content)) << client.error();
    EXPECT_EQ(readFile(sitePath("up.txt")), content);
    std::string back;
    ASSERT_TRUE(client.download("/up.txt", back)) << client.error();
    EXPECT_EQ(back, content);
    // The folder is the client's root: climbing out lands in it again.
    std::string page;
    EXPECT_TRUE(client.download("/../../page.htm", page));
    EXPECT_EQ(page, "<html>Archive</html>\n");
}

TEST_F(ServersTest, SftpHostKeyFileKeepsTheKeyUntilANewOneIsAskedFor) {
    TempFolder keys;
    std::string keyFile = keys.path() + "/host_key";
    std::string first = TestServer::start(TestServer::Kind::Sftp, site.path(), {}, keyFile)->hostKeyFingerprint();
    std::string again = TestServer::start(TestServer::Kind::Sftp, site.path(), {}, keyFile)->hostKeyFingerprint();
    auto changed = TestServer::start(TestServer::Kind::Sftp, site.path(), {.newHostKey = true}, keyFile);
    EXPECT_EQ(first, again);
    EXPECT_NE(changed->hostKeyFingerprint(), first);
    SftpClient client(*changed);
    EXPECT_EQ(client.fingerprint(), changed->hostKeyFingerprint());
}

struct SftpFault {
    const char* name;
    FaultPlan plan;
    bool upload;
    const char* path;
    int status;  // the expected SFTP status, or -1 where the connection is gone
};

void PrintTo(const SftpFault& fault, std::ostream* out) { *out << fault.name; }

class SftpFaultTest : public ServersTest, public ::testing::WithParamInterface<SftpFault> {};

TEST_P(SftpFaultTest, RequestFails) {
    const SftpFault& fault = GetParam();
    writeFile(sitePath("big.txt"), content);
    writeFile(sitePath("secret.txt"), content);
    auto server = TestServer::start(TestServer::Kind::Sftp, site.path(), fault.plan);
    SftpClient client(*server);
    ASSERT_TRUE(client.ready()) << client.error() << "\n" << server->log();
    std::string received;
    bool ok = fault.upload ? client.upload(fault.path, content) : client.download(fault.path, received);
    EXPECT_FALSE(ok);
    if (fault.status >= 0) {
        EXPECT_EQ(client.status(), fault.status);
    }
    if (!fault.upload) {
        EXPECT_LT(received.size(), content.size());
    }
}

TEST_F(ServersTest, SftpRefusedCommandFailsOnlyThatCommand) {
    auto server = TestServer::start(TestServer::Kind::Sftp, site.path(), {.refuseCommand = "mkdir"});
    SftpClient client(*server);
    ASSERT_TRUE(client.ready()) << client.error();
    EXPECT_NE(sftp_mkdir(client.sftp(), "/folder", 0755), 0);
    EXPECT_EQ(sftp_get_error(client.sftp()), SSH_FX_PERMISSION_DENIED);
    EXPECT_FALSE(std::filesystem::exists(sitePath("folder")));
    EXPECT_EQ(sftp_unlink(client.sftp(), "/page.htm"), 0) << client.error();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SftpFaultTest,
    ::testing::Values(
        SftpFault{"RefusedOpen", {.refuseCommand = "open"}, false, "/big.txt", SSH_FX_PERMISSION_DENIED},
        SftpFault{"RefusedPath", {.refusePath = "secret"}, false, "/secret.txt", SSH_FX_PERMISSION_DENIED},
        SftpFault{"RefusedWrite", {.refuseCommand = "write"}, true, "/new.txt", SSH_FX_PERMISSION_DENIED},
        SftpFault{"DroppedOnOpen", {.dropAfterCommand = "open"}, false, "/big.txt", -1},
        SftpFault{"DroppedDownload", {.dropAfterBytes = 1000}, false, "/big.txt", -1},
        SftpFault{"DroppedUpload", {.dropAfterBytes = 1000}, true, "/new.txt", -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
