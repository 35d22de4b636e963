// Uploads over an existing file through both roads, against servers that refuse renames
// altogether or refuse renaming onto an existing name: the folder always ends with the old
// file or the new one, and the result says which.
#include "cFTP.h"

#include "MessageLoop.h"
#include "SftpClientTest.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using ftpclient::cFTP;
using testsupport::FaultPlan;
using testsupport::readFile;
using testsupport::TestServer;
using testsupport::writeFile;

namespace {

enum class Road { Plain, Secure };
enum class RenameFault { RefusedAltogether, RefusedOntoExisting };
enum class Run { Replace, NewName, Cancel, DropSession };

struct Case {
    Road road;
    RenameFault fault;
    Run run;
};

std::string caseName(const Case& c) {
    std::string name = c.road == Road::Plain ? "Plain" : "Secure";
    name += c.fault == RenameFault::RefusedAltogether ? "_NoRename" : "_NoReplace";
    switch (c.run) {
        case Run::Replace: return name + "_Replace";
        case Run::NewName: return name + "_NewName";
        case Run::Cancel: return name + "_Cancel";
        case Run::DropSession: return name + "_DropSession";
    }
    return name;
}

std::string bytes(std::size_t count, char seed) {
    std::string data(count, '\0');
    for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<char>(seed + i * 7);
    return data;
}

class UploadReplaceTest : public ftpclient::test::SftpClientTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        ftp.reset();
        ftpServer.reset();
        SftpClientTest::TearDown();
    }

    void start(const FaultPlan& faults) {
        ftp = std::make_shared<cFTP>();
        if (GetParam().road == Road::Secure) {
            startServer(faults);
            ftp->secure(true);
            ASSERT_TRUE(ftp->OpenConnection(site(), server->user(), server->password())) << server->log();
        } else {
            ftpServer = TestServer::start(TestServer::Kind::Ftp, serverRoot, faults);
            ftp->SetModePassive();
            ASSERT_TRUE(ftp->OpenConnection(ftpServer->host() + ":" + std::to_string(ftpServer->port()),
                                            ftpServer->user(), ftpServer->password()))
                << ftp->GetLastErrorMessage();
        }
    }

    std::set<std::string> serverNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(serverRoot)) names.insert(entry.path().filename().string());
        return names;
    }

    std::unique_ptr<TestServer> ftpServer;
    std::shared_ptr<cFTP> ftp;
};

TEST_P(UploadReplaceTest, TheFolderKeepsTheOldFileOrTheNewOne) {
    const Case c = GetParam();
    FaultPlan faults;
    if (c.fault == RenameFault::RefusedAltogether)
        faults.refuseCommand = c.road == Road::Plain ? "RNTO" : "rename";
    else
        faults.renameNoReplace = true;
    // Large enough that a dropped session cuts the transfer in the middle.
    const std::string oldData = "the old file", newData = bytes(c.run == Run::DropSession ? 400000 : 1000, 'n');
    if (c.run == Run::DropSession) faults.dropAfterBytes = 100000;
    if (c.run != Run::NewName) writeFile(serverRoot / "doc.bin", oldData);
    writeFile(docs / "new.bin", newData);
    start(faults);
    if (HasFatalFailure()) return;

    context.cancel = c.run == Run::Cancel;
    const bool uploaded = ftp->FTPUploadFile(std::string("C:\\docs\\new.bin"), std::string("doc.bin"));
    context.cancel = false;

    const bool newInPlace = c.run == Run::Replace || c.run == Run::NewName;
    EXPECT_EQ(uploaded, newInPlace) << ftp->GetLastErrorMessage();
    ASSERT_TRUE(fs::exists(serverRoot / "doc.bin"));
    EXPECT_TRUE(readFile(serverRoot / "doc.bin") == (newInPlace ? newData : oldData));
    if (!uploaded) {
        EXPECT_NE(ftp->GetLastErrorMessage(), "");
    }
    // While the session works, nothing of the upload stays behind.
    if (c.run != Run::DropSession) {
        EXPECT_EQ(serverNames(), std::set<std::string>{"doc.bin"});
    }
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (Road road : {Road::Plain, Road::Secure})
        for (RenameFault fault : {RenameFault::RefusedAltogether, RenameFault::RefusedOntoExisting})
            for (Run run : {Run::Replace, Run::NewName, Run::Cancel, Run::DropSession})
                cases.push_back({road, fault, run});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothRoads, UploadReplaceTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });

}  // namespace

namespace {

// A server that refuses the target's name itself: the old file stays, and the upload's
// temporary file goes.
class RefusedTargetTest : public UploadReplaceTest {};

TEST_P(RefusedTargetTest, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    FaultPlan faults;
    faults.refusePath = "doc.bin";
    writeFile(serverRoot / "doc.bin", "the old file");
    writeFile(docs / "new.bin", bytes(1000, 'n'));
    start(faults);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(ftp->FTPUploadFile(std::string("C:\\docs\\new.bin"), std::string("doc.bin")));
    EXPECT_NE(ftp->GetLastErrorMessage(), "");
    EXPECT_EQ(readFile(serverRoot / "doc.bin"), "the old file");
    EXPECT_EQ(serverNames(), std::set<std::string>{"doc.bin"});
    EXPECT_NE(ftp->GetFTPDirectory(), "");  // the session still works
}

INSTANTIATE_TEST_SUITE_P(BothRoads, RefusedTargetTest,
                         ::testing::Values(Case{Road::Plain, RenameFault::RefusedOntoExisting, Run::Replace},
                                           Case{Road::Secure, RenameFault::RefusedOntoExisting, Run::Replace}),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });

}  // namespace
