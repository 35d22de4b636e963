#pragma once
// The panes' test bed: a fresh environment with the program folder, a loopback FTP server
// over an archive site tree, a connected session in the module state as the Dn Del Rn
// button leaves it for the control of VL/MATH/grade9/September_2006, and a local folder
// C:\Docs\.
#include "TestEnvironment.h"
#include "TestServers.h"

#include <filesystem>
#include <memory>
#include <string>

namespace filemanager::test {

class PaneTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void startServer(const testsupport::FaultPlan& faults = {},
                     testsupport::TestServer::Kind kind = testsupport::TestServer::Kind::Ftp);
    // The module state of the Dn Del Rn button, connected when connect is set.
    void prepareState(bool connect = true);

    static void writeFile(const std::filesystem::path& file, const std::string& text);
    static std::string readFile(const std::filesystem::path& file);

    std::filesystem::path site;       // the server's root
    std::filesystem::path remote;     // the control's folder on the server
    std::filesystem::path localDocs;  // C:\Docs
    std::unique_ptr<testsupport::TestServer> server;
};

}  // namespace filemanager::test
