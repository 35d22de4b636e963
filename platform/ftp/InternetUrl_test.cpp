#include "InternetUrl.h"

#include "FtpErrors.h"
#include "InternetSession.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "TestServers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace platform::ftp;
using testsupport::TestServer;

namespace {

using testsupport::closedPort;

// Answers one request with a fixed reply and keeps the request it received.
class OneReplyServer {
public:
    explicit OneReplyServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~OneReplyServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.htm"; }
    const std::string& request() const { return request_; }  // after the transfer

private:
    void serve() {
        int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request_.append(buffer, static_cast<std::size_t>(n));
        }
        send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        close(fd);  // the end of the reply, whatever its headers promised
    }

    std::string reply_;
    std::string request_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The whole body in blocks of the given size.
bool readAll(InternetUrl& file, std::size_t block, std::string& body) {
    std::string buffer(block, ' ');
    for (;;) {
        std::size_t read = 0;
        if (!file.InternetReadFile(buffer.data(), block, read)) return false;
        if (read == 0) return true;
        body.append(buffer, 0, read);
    }
}

class InternetUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = InternetSession::InternetOpen("Vellumo test agent");
        SetLastError(ERROR_SUCCESS);
    }
    std::unique_ptr<InternetSession> session;
};

}  // namespace

TEST_F(InternetUrlTest, ReadsBodiesBlockByBlockWhateverTheStatus) {
    testsupport::TempFolder site;
    std::string big;
    for (int i = 0; big.size() < 70000; ++i) big += std::to_string(i) + ",";
    testsupport::writeFile(site.path() + "/big.txt", big);
    testsupport::writeFile(site.path() + "/empty.txt", "");
    testsupport::writeFile(site.path() + "/with space.txt", "spaced");
    auto server = TestServer::start(TestServer::Kind::Http, site.path());

    for (std::size_t block : {std::size_t{1}, std::size_t{2048}, std::size_t{100000}}) {
        auto file = InternetUrl::InternetOpenUrl(*session, server->url() + "big.txt", "", INTERNET_FLAG_RELOAD);
        ASSERT_NE(file, nullptr) << GetLastError();
        std::string body;
        ASSERT_TRUE(readAll(*file, block, body));
        EXPECT_EQ(body, big) << "block " << block;
        EXPECT_TRUE(file->InternetCloseHandle());
        std::size_t read = 1;
        char c;
        EXPECT_FALSE(file->InternetReadFile(&c, 1, read));
        EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    }

    auto empty = InternetUrl::InternetOpenUrl(*session, server->url() + "empty.txt", "", 0);
    ASSERT_NE(empty, nullptr);
    std::string body;
    ASSERT_TRUE(readAll(*empty, 2048, body));
    EXPECT_EQ(body, "");

    // A space in the name goes out encoded.
    auto spaced = InternetUrl::InternetOpenUrl(*session, server->url() + "with space.txt", "", 0);
    ASSERT_NE(spaced, nullptr) << GetLastError();
    body.clear();
    ASSERT_TRUE(readAll(*spaced, 2048, body));
    EXPECT_EQ(body, "spaced");

    // A 404 is a body like any other.
    auto missing = InternetUrl::InternetOpenUrl(*session, server->url() + "missing.htm", "", 0);
    ASSERT_NE(missing, nullptr);
    body.clear();
    ASSERT_TRUE(readAll(*missing, 2048, body));
    EXPECT_NE(body.find("Error code: 404"), std::string::npos) << body;
}

TEST_F(InternetUrlTest, OpenFailuresCarryTheirCodes) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    EXPECT_EQ(InternetUrl::InternetOpenUrl(*session, closed, "", INTERNET_FLAG_RELOAD), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(InternetUrl::InternetOpenUrl(*session, "gopher://127.0.0.1/", "", 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    EXPECT_EQ(InternetUrl::InternetOpenUrl(*session, "http://", "", 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
}

TEST_F(InternetUrlTest, SendsTheAgentAndReloadHeaders) {
    for (std::uint32_t flags : {0u, INTERNET_FLAG_RELOAD}) {
        OneReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        auto file = InternetUrl::InternetOpenUrl(*session, server.url(), "X-Extra: 1\r\nX-More: 2", flags);
        ASSERT_NE(file, nullptr) << GetLastError();
        std::string body;
        ASSERT_TRUE(readAll(*file, 2048, body));
        EXPECT_EQ(body, "ok");
        const std::string& request = server.request();
        EXPECT_NE(request.find("\r\nUser-Agent: Vellumo test agent\r\n"), std::string::npos) << request;
        EXPECT_NE(request.find("\r\nX-Extra: 1\r\nX-More: 2\r\n"), std::string::npos) << request;
        const bool reload = flags & INTERNET_FLAG_RELOAD;
        EXPECT_EQ(request.find("\r\nCache-Control: no-cache\r\n") != std::string::npos, reload) << request;
        EXPECT_EQ(request.find("\r\nPragma: no-cache\r\n") != std::string::npos, reload) << request;
    }
}

TEST_F(InternetUrlTest, ACutBodyFailsTheReadAfterWhatArrived) {
    OneReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(100, 'x'));
    auto file = InternetUrl::InternetOpenUrl(*session, server.url(), "", 0);
    ASSERT_NE(file, nullptr) << GetLastError();
    std::string body;
    EXPECT_FALSE(readAll(*file, 2048, body));
    EXPECT_EQ(body, std::string(100, 'x'));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
}
