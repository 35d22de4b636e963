#include "SftpServerTest.h"

#include "TestFiles.h"

namespace testsupport {

void SftpServerTest::SetUp() {
    EnvironmentTest::SetUp();
    serverRoot = std::filesystem::path(root()) / "server";
    std::filesystem::create_directories(serverRoot);
    keyFile = (std::filesystem::path(root()) / "host_key").string();
}

void SftpServerTest::TearDown() {
    server.reset();
    EnvironmentTest::TearDown();
}

void SftpServerTest::startServer(const FaultPlan& faults) {
    server = TestServer::start(TestServer::Kind::Sftp, serverRoot.string(), faults, keyFile);
}

std::string SftpServerTest::site() const { return "127.0.0.1:" + std::to_string(server->port()); }

std::string SftpServerTest::restartWithChangedHostKey() {
    const std::string oldSite = "[127.0.0.1]:" + std::to_string(server->port());
    server.reset();
    FaultPlan newKey;
    newKey.newHostKey = true;
    startServer(newKey);
    const std::filesystem::path knownHosts = std::filesystem::path(root()) / "known_hosts";
    std::string entries = readFile(knownHosts);
    entries.replace(entries.find(oldSite), oldSite.size(), "[127.0.0.1]:" + std::to_string(server->port()));
    writeFile(knownHosts, entries);
    return entries;
}

}  // namespace testsupport
