#include "PaneFixture.h"

#include "ModuleState.h"
#include "ProgramFolderFixture.h"

#include "Forms.h"
#include "PathMapper.h"
#include "cFTP.h"

#include <QApplication>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace filemanager::test {

void PaneTest::SetUp() {
    EnvironmentTest::SetUp();
    archivectl::test::prepareProgramFolder();
    resetModuleState();
    installLibraryContext();
    site = fs::path(root()) / "site";
    remote = site / "VL" / "MATH" / "grade9" / "September_2006";
    fs::create_directories(remote / "pictures");
    writeFile(site / "VL" / "MATH" / "grade9" / "index.htm", "old page");
    localDocs = platform::hostPath("C:\\Docs");
    fs::create_directories(localDocs);
}

void PaneTest::TearDown() {
    for (platform::ui::Form* form : platform::ui::Forms::loaded()) form->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetModuleState();
    fileManagerContext().confirmHostKeyHook = nullptr;
    server.reset();
    EnvironmentTest::TearDown();
}

void PaneTest::startServer(const testsupport::FaultPlan& faults, testsupport::TestServer::Kind kind) {
    server = testsupport::TestServer::start(kind, site.string(), faults, (fs::path(root()) / "hostkey").string());
}

void PaneTest::prepareState(bool connect) {
    ModuleState& state = moduleState();
    state.ftpSession = std::make_shared<ftpclient::cFTP>();
    state.ftpSession->secure(server->kind() == testsupport::TestServer::Kind::Sftp);
    fileManagerContext().confirmHostKeyHook = [](const std::string&, const std::string&) { return true; };
    state.secureFtp = server->kind() == testsupport::TestServer::Kind::Sftp;
    state.ftpHost = server->host() + ":" + std::to_string(server->port());
    state.siteText = state.ftpHost;
    state.ftpUser = server->user();
    state.ftpPassword = server->password();
    if (connect) {
        ASSERT_TRUE(state.ftpSession->OpenConnection(state.ftpHost, state.ftpUser, state.ftpPassword));
        state.startFolder = state.ftpSession->GetFTPDirectory();
    }
    state.loggedIn = true;
    state.programFolder = archivectl::test::kProgramFolder;
    state.programDrive = "C";
    state.rdirText = "VL/MATH/grade9/September_2006";
    state.currentSubject = "MATH";
    state.currentArchive = "grade9";
    state.currentFolder = "September_2006";
    state.remoteRoot = "/VL";
    state.remoteDir = "/VL/MATH/grade9/September_2006";
    state.remoteParentDir = "/VL/MATH/grade9";
    state.paneFolder = "C:\\Docs\\";
    state.extFilter = "*.*;";
    state.extFilterList = {"*.*", ""};
    state.uploadCapacityMB = 999999;
    state.courseSettings = {"9", "2006", "10", "2006", "Hill", "science", "Ms Jones"};
}

void PaneTest::writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string PaneTest::readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace filemanager::test
