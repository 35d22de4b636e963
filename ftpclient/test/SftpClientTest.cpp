#include "SftpClientTest.h"

namespace ftpclient::test {

void SftpClientTest::SetUp() {
    SftpServerTest::SetUp();
    context.trustUnknownKeys = true;
    setLibraryContext(&context);
    docs = std::filesystem::path(root()) / "drive_c" / "docs";
    std::filesystem::create_directories(docs);
}

void SftpClientTest::TearDown() {
    setLibraryContext(nullptr);
    SftpServerTest::TearDown();
}

}  // namespace ftpclient::test
