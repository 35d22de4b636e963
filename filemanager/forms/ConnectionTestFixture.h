/*
 * Runs connection tests against a live FTP session on the local machine instead of a mock. The
 * base environment comes first because root() and the program folder belong to it; the module
 * state is reset before the context, the dialog and a new session go in. Teardown runs the other
 * way, from open forms down to the base environment.
 */
#pragma once
// A fresh environment with the program folder, the file-manager module state cleared, its
// connection dialog installed and a loopback FTP server over <root>/site holding the folder
// VL/MATH/grade9/September_2006.
#include "ModuleState.h"
#include "frmMsg.h"

#include "ProgramFolderFixture.h"
#include "TestServers.h"

#include "CryptClient.h"
#include "Forms.h"
#include "cFTP.h"

#include <filesystem>
#include <memory>

namespace filemanager::test {

class ConnectionTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        archivectl::test::prepareProgramFolder();
        resetModuleState();
        installLibraryContext();
        InstallConnectionDialog();
        site = std::filesystem::path(root()) / "site";
        std::filesystem::create_directories(site / "web" / "VL" / "MATH" / "grade9" / "September_2006");
        server = testsupport::TestServer::start(testsupport::TestServer::Kind::Ftp, site.string());
        // Set after resetModuleState(), which would drop a session stored earlier.
        moduleState().ftpSession = std::make_shared<ftpclient::cFTP>();
    }
    void TearDown() override {
        // Forms a test left open go first, while the module state and the server still exist.
        for (platform::ui::Form* form : platform::ui::Forms::loaded()) form->unload();
        resetModuleState();
        server.reset();
        EnvironmentTest::TearDown();
    }
    std::string address() const { return server->host() + ":" + std::to_string(server->port()); }
    // Uses the same settingsKey() as decrypt, so a text encrypted here reads back there.
    std::string encrypt(const std::string& text) { return mvcrypt::createCMVCrypt()->EncryptText(text, settingsKey()); }
    std::string decrypt(const std::string& text) { return mvcrypt::createCMVCrypt()->DecryptText(text, settingsKey()); }

    std::filesystem::path site;
    std::unique_ptr<testsupport::TestServer> server;
};

}  // namespace filemanager::test
