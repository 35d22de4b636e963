#pragma once
// Base fixture for tests against the loopback SFTP server: a fresh environment root, the
// server's folder root()/server (made, empty) and its host key file root()/host_key. The
// server starts when a test or a derived SetUp calls startServer, and stops before the
// environment root goes.
#include "TestEnvironment.h"
#include "TestServers.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class SftpServerTest : public EnvironmentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a server on serverRoot with keyFile (one already running stops once the new one is up).
    void startServer(const FaultPlan& faults = {});
    // "127.0.0.1:<port>", the site address the clients take.
    std::string site() const;
    // Restarts the server with another host key and moves the entry recorded for the old
    // port in root()/known_hosts to the new one, as if the same server had changed its key.
    // The known_hosts text afterwards.
    std::string restartWithChangedHostKey();

    std::filesystem::path serverRoot;
    std::string keyFile;
    std::unique_ptr<TestServer> server;
};

}  // namespace testsupport
