#pragma once
// Base fixture for the client's tests against the loopback SFTP server: a test library
// context installed that trusts an unknown host key (a test clears trustUnknownKeys to see
// the question refused), and a local folder C:\docs (docs) to transfer from and to.
#include "SftpServerTest.h"
#include "TestLibraryContext.h"

#include <filesystem>

namespace ftpclient::test {

class SftpClientTest : public testsupport::SftpServerTest {
protected:
    void SetUp() override;
    // A derived fixture releases its sessions first: they may still call the context.
    void TearDown() override;

    TestLibraryContext context;
    std::filesystem::path docs;
};

}  // namespace ftpclient::test
