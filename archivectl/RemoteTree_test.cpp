// The remote-tree procedures against the loopback FTP server (and once over SFTP).
#include "RemoteTree.h"

#include "ModuleState.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestServers.h"
#include "cFTP.h"

#include "Environment.h"
#include "PathMapper.h"

#include "Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace archivectl {
namespace {

namespace fs = std::filesystem;
using testsupport::FaultPlan;
using testsupport::TestServer;

// The wizard's display as a recording; onStatus lets a test act on a status line.
struct RecordingProgress : RemoteTreeProgress {
    void startBusyDisplay() override { ++busyStarts; }
    void endBusyDisplay() override { ++busyEnds; }
    void countItem() override { ++counted; }
    void setStatusLine(const std::string& text) override {
        lines.push_back(text);
        if (onStatus) onStatus(text);
    }
    void disableRunButtons() override {}
    int busyStarts = 0, busyEnds = 0, counted = 0;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onStatus;
};

class RemoteTreeTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        platform::prepareEnvironment();
        resetModuleState();
        installLibraryContext();
        savedFolder = fs::current_path();
        site = fs::path(root()) / "site";
        fs::create_directories(site);
        fs::create_directories(platform::hostPath("C:\\out"));
        setRemoteTreeProgress(&display);
    }
    void TearDown() override {
        setRemoteTreeProgress(nullptr);
        fs::current_path(savedFolder);
        moduleState().ftpSession.reset();
        archiveLibraryContext().reconnectHook = nullptr;
        archiveLibraryContext().confirmHostKeyHook = nullptr;
        server.reset();
        resetModuleState();
        EnvironmentTest::TearDown();
    }

    void connect(TestServer::Kind kind = TestServer::Kind::Ftp, const FaultPlan& faults = {}) {
        server = TestServer::start(kind, site.string(), faults, (fs::path(root()) / "hostkey").string());
        archiveLibraryContext().confirmHostKeyHook = [](const std::string&, const std::string&) { return true; };
        archiveLibraryContext().reconnectHook = [this] { moduleState().connectFailed = !open(); };
        ASSERT_TRUE(open()) << server->log();
    }
    bool open() {
        ModuleState& state = moduleState();
        state.ftpSession = std::make_shared<ftpclient::cFTP>();
        state.ftpSession->SetModePassive();
        state.ftpSession->secure(server->kind() == TestServer::Kind::Sftp);
        return state.ftpSession->OpenConnection(server->host() + ":" + std::to_string(server->port()), server->user(),
                                                server->password());
    }
    ftpclient::cFTP& ftp() { return *moduleState().ftpSession; }

    static void put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string slurp(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static fs::path out(const std::string& windowsPath) { return platform::hostPath(windowsPath); }
    // Every file below a folder, as relative paths, sorted.
    static std::vector<std::string> tree(const fs::path& folder) {
        std::vector<std::string> names;
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(entry.path(), folder).generic_string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }

    // /VL/hist: a.txt, b.txt, Sub/c.txt, Sub/Deep/d.txt
    void makeHistory() {
        put(site / "VL/hist/a.txt", "alpha");
        put(site / "VL/hist/b.txt", "bravo");
        put(site / "VL/hist/Sub/c.txt", "charlie");
        put(site / "VL/hist/Sub/Deep/d.txt", "delta");
    }

    fs::path savedFolder, site;
    std::unique_ptr<TestServer> server;
    RecordingProgress display;
};

const std::vector<std::string> kHistoryTree{"Sub/", "Sub/Deep/", "Sub/Deep/d.txt", "Sub/c.txt", "a.txt", "b.txt"};

TEST(NormaliseLocalFolder, GivesOneTrailingBackslashAndNoDoubledOnes) {
    EXPECT_EQ(NormaliseLocalFolder("C:\\out\\\\Sub"), "C:\\out\\Sub\\");
    EXPECT_EQ(NormaliseLocalFolder("C:\\out\\Sub\\"), "C:\\out\\Sub\\");
    EXPECT_EQ(NormaliseLocalFolder(""), "\\");
}

TEST_F(RemoteTreeTest, CopyDownCopiesFilesBeforeSubfoldersAndReplacesLocalCopies) {
    makeHistory();
    connect();
    put(out("C:\\out\\X\\a.txt"), "old");
    vellumo::test::ScopedScriptedDialogs dialogs;
    FTPCopyDown("/VL/hist", "C:\\out\\X");
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(tree(out("C:\\out\\X")), kHistoryTree);
    EXPECT_EQ(slurp(out("C:\\out\\X\\a.txt")), "alpha");
    EXPECT_EQ(slurp(out("C:\\out\\X\\Sub\\Deep\\d.txt")), "delta");
    // The folder's own files come before those of its subfolders.
    const auto shown = [&](const std::string& line) {
        return std::find(display.lines.begin(), display.lines.end(), line) - display.lines.begin();
    };
    EXPECT_LT(shown("/VL/hist/a.txt"), shown("/VL/hist/Sub/c.txt"));
    EXPECT_LT(shown("/VL/hist/b.txt"), shown("/VL/hist/Sub/c.txt"));
    EXPECT_LT(shown("/VL/hist/Sub/c.txt"), shown("/VL/hist/Sub/Deep/d.txt"));
    EXPECT_LT(shown("/VL/hist/Sub/Deep/d.txt"), static_cast<long>(display.lines.size()));
    EXPECT_EQ(ftp().GetFTPDirectory(), "/VL/hist");
    EXPECT_EQ(fs::current_path(), out("C:\\out\\X\\Sub\\Deep"));
    EXPECT_EQ(tree(site / "VL/hist").size(), kHistoryTree.size());  // a copy leaves the server as it was
}

TEST_F(RemoteTreeTest, CopyDownReportsAMissingRemoteFolderOrLocalParent) {
    makeHistory();
    connect();
    {
        vellumo::test::ScopedScriptedDialogs dialogs;
        FTPCopyDown("/VL/nothing", "C:\\out\\Y");
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->last().prompt, "Remote directory doesn't exist.");
        EXPECT_EQ(dialogs->last().title, "FTPCopyDown");
        EXPECT_EQ(dialogs->last().style, platform::vbCritical);
        EXPECT_TRUE(fs::is_directory(out("C:\\out\\Y")));
        EXPECT_TRUE(tree(out("C:\\out\\Y")).empty());
    }
    {
        vellumo::test::ScopedScriptedDialogs dialogs;
        FTPCopyDown("/VL/hist", "C:\\missing\\Z");
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->last().prompt, "Path not found76");
        EXPECT_FALSE(fs::exists(out("C:\\missing")));
    }
}

TEST_F(RemoteTreeTest, RefusedDownloadKeepsTheGoodLocalFileAndTheServerFile) {
    makeHistory();
    connect(TestServer::Kind::Ftp, FaultPlan{.refusePath = "b.txt"});
    put(out("C:\\out\\X\\b.txt"), "good old copy");
    moduleState().moveFlag = 1;
    vellumo::test::ScopedScriptedDialogs dialogs;
    MoveOrDeleteRemote("/VL/hist", "C:\\out\\X", "fd", "");
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(slurp(out("C:\\out\\X\\b.txt")), "good old copy");
    EXPECT_EQ(tree(out("C:\\out\\X")), kHistoryTree);  // no partial download left beside it
    // The move took everything that was copied and kept the one file that was not, with its folder.
    EXPECT_EQ(tree(site / "VL"), (std::vector<std::string>{"hist/", "hist/b.txt"}));
    EXPECT_EQ(display.busyStarts, 1);
    EXPECT_EQ(display.busyEnds, 1);
    EXPECT_EQ(fs::current_path(), savedFolder);
}

TEST_F(RemoteTreeTest, MoveDownOfTheSiteRemovesTheWholeTree) {
    makeHistory();
    connect();
    moduleState().moveFlag = 1;
    MoveOrDeleteRemote("/VL/hist", "C:\\out\\\\X", "fd", "");
    EXPECT_EQ(tree(out("C:\\out\\X")), kHistoryTree);
    EXPECT_EQ(tree(site / "VL"), std::vector<std::string>{});
}

TEST_F(RemoteTreeTest, LostSessionIsReopenedAndABrokenDownloadKeepsTheOldCopy) {
    makeHistory();
    put(site / "VL/hist/big.bin", std::string(6000, 'x'));
    connect(TestServer::Kind::Ftp, FaultPlan{.dropAfterBytes = 3000});
    int reconnects = 0;
    archiveLibraryContext().reconnectHook = [&] {
        ++reconnects;
        moduleState().connectFailed = !open();
    };
    put(out("C:\\out\\X\\big.bin"), "good");
    FTPCopyDown("/VL/hist", "C:\\out\\X");
    EXPECT_GE(reconnects, 2);  // after each broken attempt that has another one after it
    EXPECT_EQ(slurp(out("C:\\out\\X\\big.bin")), "good");
    std::vector<std::string> expected = kHistoryTree;
    expected.push_back("big.bin");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tree(out("C:\\out\\X")), expected);  // the rest came down over the new session
}

TEST_F(RemoteTreeTest, DownloadsTakeTheWholeItemFilesDirectlyInItsFoldersIncluded) {
    // A slide show copied up as a subject: its pictures lie directly in the subject folder.
    put(site / "VL/show/index.htm", "<menu>");
    put(site / "VL/show/p1.jpg", "one");
    put(site / "VL/show/images/logo.gif", "logo");
    put(site / "VL/show/grade10/index.htm", "<index>");
    put(site / "VL/show/grade10/Sep_2006/a.txt", "a");
    const std::vector<std::string> whole{"grade10/", "grade10/Sep_2006/", "grade10/Sep_2006/a.txt",
                                         "grade10/index.htm", "images/", "images/logo.gif", "index.htm", "p1.jpg"};
    connect();
    MoveOrDeleteRemote("/VL/show", "C:\\out\\show", "fd", "C");
    EXPECT_EQ(tree(out("C:\\out\\show")), whole);
    EXPECT_EQ(tree(site / "VL/show"), whole);  // a copy leaves the server as it was
    EXPECT_EQ(display.busyEnds, 1);
    EXPECT_EQ(fs::current_path(), savedFolder);

    // As a move, at the archive and then the subject level: every file reaches the PC before
    // it leaves the server, and the emptied folders go with it.
    moduleState().moveFlag = 1;
    fs::create_directories(out("C:\\out\\moved"));
    MoveOrDeleteRemote("/VL/show/grade10", "C:\\out\\moved\\grade10", "fd", "A");
    EXPECT_FALSE(fs::exists(site / "VL/show/grade10"));
    MoveOrDeleteRemote("/VL/show", "C:\\out\\moved", "fd", "C");
    EXPECT_FALSE(fs::exists(site / "VL/show"));
    EXPECT_EQ(tree(out("C:\\out\\moved")), whole);
    EXPECT_TRUE(remoteTreeRun().passedOver.empty());
}

TEST_F(RemoteTreeTest, AMoveDeletesOnlyWhatThisRunDownloadedWhole) {
    put(site / "arch/cat/a.txt", "a");
    put(site / "arch/cat/bad.txt", "refused");
    put(site / "arch/cat/empty.txt", "");
    put(site / "arch/cat/Notes.txt", "1234");
    put(site / "arch/cat/notes.txt", "abcd");
    put(site / "arch/cat/sub/c.txt", "c");
    // A stale local copy of the refused file, of the same size: no licence to delete it.
    put(out("C:\\out\\cat\\bad.txt"), "refused");
    connect(TestServer::Kind::Ftp, FaultPlan{.refusePath = "bad.txt"});
    remoteTreeRun().reset();
    moduleState().moveFlag = 1;
    MoveOrDeleteRemote("/arch/cat", "C:\\out\\cat", "fd", "M");
    EXPECT_EQ(tree(out("C:\\out\\cat")),
              (std::vector<std::string>{"a.txt", "bad.txt", "empty.txt", "sub/", "sub/c.txt"}));
    EXPECT_EQ(slurp(out("C:\\out\\cat\\empty.txt")), "");
    const std::vector<std::string> left{"cat/", "cat/Notes.txt", "cat/bad.txt", "cat/notes.txt"};
    EXPECT_EQ(tree(site / "arch"), left);
    EXPECT_NE(std::find(display.lines.begin(), display.lines.end(), "/arch/cat/a.txt"), display.lines.end());
    // The refused file and the name that two server files share on the PC.
    const std::vector<std::string>& passed = remoteTreeRun().passedOver;
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NE(std::find(passed.begin(), passed.end(), "/arch/cat/bad.txt"), passed.end());
    EXPECT_EQ(std::count_if(passed.begin(), passed.end(),
                            [](const std::string& p) { return platform::lowerCase(p) == "/arch/cat/notes.txt"; }),
              1);

    // The wizard's delete pass for the same item: what was not copied stays, and its folder.
    MoveOrDeleteRemote("/arch/cat", "C:\\out\\cat", "fr", "M");
    EXPECT_EQ(tree(site / "arch"), left);
    EXPECT_EQ(slurp(site / "arch/cat/Notes.txt"), "1234");
    EXPECT_EQ(slurp(site / "arch/cat/notes.txt"), "abcd");
}

TEST_F(RemoteTreeTest, MoveOfAnEmptyCategoryRemovesItAtOnce) {
    fs::create_directories(site / "arch/empty");
    connect();
    moduleState().moveFlag = 1;
    MoveOrDeleteRemote("/arch/empty", "C:\\out\\empty", "fd", "M");
    EXPECT_TRUE(fs::is_directory(out("C:\\out\\empty")));
    EXPECT_FALSE(fs::exists(site / "arch/empty"));
}

TEST_F(RemoteTreeTest, DeleteRemoteTreeEmptiesTheFolderAndSparesRefusedFiles) {
    put(site / "d/a", "1");
    put(site / "d/b", "2");
    put(site / "d/c", "3");
    put(site / "d/S/d", "4");
    put(site / "d/T/keep.txt", "5");
    put(site / "d/T/e", "6");
    connect(TestServer::Kind::Ftp, FaultPlan{.refusePath = "keep.txt"});
    EXPECT_TRUE(DeleteRemoteTree("/d/"));
    EXPECT_EQ(tree(site / "d"), (std::vector<std::string>{"T/", "T/keep.txt"}));
    EXPECT_EQ(display.counted, 5);
    EXPECT_EQ(ftp().GetFTPDirectory(), "/d");
    EXPECT_FALSE(DeleteRemoteTree("/missing"));

    fs::create_directories(site / "e");
    EXPECT_TRUE(DeleteRemoteTree("/e"));
    EXPECT_TRUE(fs::is_directory(site / "e"));
}

TEST_F(RemoteTreeTest, DeleteModeOfTheSiteRemovesTheFolderItself) {
    makeHistory();
    connect();
    MoveOrDeleteRemote("/VL/hist", "", "fr", "");
    EXPECT_FALSE(fs::exists(site / "VL/hist"));
    EXPECT_TRUE(fs::is_directory(site / "VL"));
}

TEST_F(RemoteTreeTest, DeletesAtEachLevelBringTheSettingsUpToDate) {
    put(site / "VL/hist/grade10/May_2004/a.txt", "a");
    put(site / "VL/hist/grade11/index.htm", "<index>");
    WriteSetting("Vellumo", "numClasses", "1");
    WriteSetting("Vellumo", "course0", "hist");
    WriteSetting("hist", "numDirs", "2");
    WriteSetting("hist", "dir0", "grade10");
    WriteSetting("hist", "dir1", "grade11");
    connect();
    moduleState().remoteRoot = "/VL";
    InstallRemoteTreeHooks();  // the settings store asks the server whether folders are gone
    vellumo::test::ScopedScriptedDialogs dialogs;

    // A category: the archive is rebuilt for the subject named in the path.
    MoveOrDeleteRemote("/VL/hist/grade10/May_2004", "", "fr", "M");
    EXPECT_FALSE(fs::exists(site / "VL/hist/grade10/May_2004"));
    ASSERT_FALSE(dialogs->boxes().empty());
    EXPECT_EQ(dialogs->boxes().front().prompt, "Some Login Information is missing for course hist.");

    MoveOrDeleteRemote("/VL/hist/grade10", "", "fr", "A");
    EXPECT_FALSE(fs::exists(site / "VL/hist/grade10"));
    EXPECT_EQ(ReadSetting("hist", "dir0"), "");
    EXPECT_EQ(ReadSetting("hist", "numDirs"), "1");

    MoveOrDeleteRemote("/VL/hist", "", "fr", "C");
    EXPECT_FALSE(fs::exists(site / "VL/hist"));
    EXPECT_EQ(ReadSetting("Vellumo", "course0"), "");
}

TEST_F(RemoteTreeTest, WorkerReportsAMissingFolderAndIgnoresUnknownLevels) {
    makeHistory();
    connect();
    vellumo::test::ScopedScriptedDialogs dialogs;
    MoveOrDeleteRemote("/VL/gone", "C:\\out\\g", "fd", "A");
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Remote directory doesn't exist.");
    EXPECT_FALSE(fs::exists(out("C:\\out\\g")));
    MoveOrDeleteRemote("/VL/hist", "", "fr", "X");
    EXPECT_EQ(tree(site / "VL/hist"), kHistoryTree);
}

TEST_F(RemoteTreeTest, RemoteDirExistsLeavesTheSessionWhereItWas) {
    makeHistory();
    connect();
    ASSERT_TRUE(ftp().SetFTPDirectory("/VL"));
    EXPECT_TRUE(RemoteDirExists("/VL/hist/Sub"));
    EXPECT_EQ(ftp().GetFTPDirectory(), "/VL");
    EXPECT_FALSE(RemoteDirExists("/VL/none"));
    EXPECT_EQ(ftp().GetFTPDirectory(), "/VL");

    // A closed session that cannot be reopened says nothing about the folder: it is kept.
    ftp().CloseConnection();
    archiveLibraryContext().reconnectHook = [] { moduleState().connectFailed = true; };
    EXPECT_TRUE(RemoteDirExists("/VL/none"));

    moduleState().ftpSession.reset();
    vellumo::test::ScopedScriptedDialogs dialogs;
    EXPECT_TRUE(RemoteDirExists("/VL/none"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Object variable or With block variable not set");
}

TEST_F(RemoteTreeTest, HooksAnswerForTheSettingsStore) {
    makeHistory();
    connect();
    InstallRemoteTreeHooks();
    EXPECT_TRUE(moduleState().hooks.remoteDirExists("/VL/hist"));
    EXPECT_FALSE(moduleState().hooks.remoteDirExists("/VL/none"));
    moduleState().hooks.moveOrDeleteRemote("/VL/hist", "", "fr", "");
    EXPECT_FALSE(fs::exists(site / "VL/hist"));
}

TEST_F(RemoteTreeTest, CopyUpCreatesFoldersWithUnderscoresAndKeepsFileNames) {
    put(out("C:\\site\\A\\x.htm"), "<x>");
    put(out("C:\\site\\A\\my file.doc"), "doc");
    put(out("C:\\site\\A\\new pics\\y.gif"), "gif");
    fs::create_directories(site / "web/VL/hist/A");
    connect();
    std::string target = "/web/VL/hist/A";
    FTPCopyUp("C:\\site\\A", target);
    EXPECT_EQ(tree(site / "web/VL/hist/A"), (std::vector<std::string>{"my file.doc", "new_pics/", "new_pics/y.gif",
                                                                      "x.htm"}));
    EXPECT_EQ(slurp(site / "web/VL/hist/A/my file.doc"), "doc");
    EXPECT_EQ(display.counted, 3);

    std::string fresh = "/web/VL/new one";
    FTPCopyUp("C:\\site\\A\\", fresh);
    EXPECT_EQ(fresh, "/web/VL/new_one");
    EXPECT_EQ(tree(site / "web/VL/new_one").size(), 4u);
}

TEST_F(RemoteTreeTest, CopyUpPublishesNothingThroughASymbolicLink) {
    put(out("C:\\private\\secret.txt"), "secret");
    put(out("C:\\show\\p1.jpg"), "one");
    fs::create_directory_symlink(out("C:\\private"), out("C:\\show") / "outside");
    fs::create_directory_symlink(out("C:\\show"), out("C:\\show") / "loop");  // an ancestor
    fs::create_symlink(out("C:\\private\\secret.txt"), out("C:\\show") / "secret.txt");
    fs::create_directories(site / "VL");
    connect();
    remoteTreeRun().reset();
    std::string target = "/VL/show";
    FTPCopyUp("C:\\show", target);
    EXPECT_EQ(tree(site / "VL/show"), std::vector<std::string>{"p1.jpg"});
    std::vector<std::string> passed = remoteTreeRun().passedOver;
    std::sort(passed.begin(), passed.end());
    EXPECT_EQ(passed, (std::vector<std::string>{"C:\\show\\loop", "C:\\show\\outside", "C:\\show\\secret.txt"}));
}

TEST_F(RemoteTreeTest, CopyUpReportsAFolderTheServerRefuses) {
    put(out("C:\\site\\A\\x.htm"), "<x>");
    connect(TestServer::Kind::Ftp, FaultPlan{.refuseCommand = "MKD"});
    vellumo::test::ScopedScriptedDialogs dialogs;
    std::string target = "/web/fresh";
    FTPCopyUp("C:\\site\\A", target);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().title, "Filename Error");
    EXPECT_EQ(dialogs->last().prompt,
              "The directory name, '/web/fresh' could not be created on the FTP site.\r\n"
              "Try removing spaces or replacing spaces with the underscore character.");
    EXPECT_FALSE(fs::exists(site / "web"));
}

TEST_F(RemoteTreeTest, CancelStopsEachProcedureAfterTheFileInHand) {
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) put(site / "c" / name, name);
    put(site / "c/Sub/4.txt", "4");
    connect();
    // Cancels once the procedure has shown the given number of status lines.
    const auto cancelAfter = [this](std::size_t lines) {
        display.lines.clear();
        moduleState().cancelFlag = false;
        display.onStatus = [this, lines](const std::string&) {
            if (display.lines.size() == lines) moduleState().cancelFlag = true;
        };
    };
    const auto files = [](const std::vector<std::string>& names) {
        return std::count_if(names.begin(), names.end(), [](const std::string& n) { return !n.ends_with("/"); });
    };

    cancelAfter(4);  // each copied file is shown before and after its transfer
    FTPCopyDown("/c", "C:\\out\\c");
    EXPECT_EQ(tree(out("C:\\out\\c")).size(), 2u);  // two files, no subfolder

    put(out("C:\\up\\1.txt"), "1");
    put(out("C:\\up\\2.txt"), "2");
    put(out("C:\\up\\3.txt"), "3");
    cancelAfter(4);
    std::string target = "/up";
    FTPCopyUp("C:\\up", target);
    EXPECT_EQ(tree(site / "up"), (std::vector<std::string>{"1.txt", "2.txt"}));

    cancelAfter(1);  // one line per deleted file
    EXPECT_FALSE(DeleteRemoteTree("/c"));
    EXPECT_EQ(files(tree(site / "c")), 3);
}

TEST_F(RemoteTreeTest, OverSftpCopiesDownMovesAndCopiesUp) {
    makeHistory();
    connect(TestServer::Kind::Sftp);
    vellumo::test::ScopedScriptedDialogs dialogs;
    FTPCopyDown("/VL/hist", "C:\\out\\X");
    EXPECT_EQ(tree(out("C:\\out\\X")), kHistoryTree);
    EXPECT_EQ(slurp(out("C:\\out\\X\\Sub\\c.txt")), "charlie");

    moduleState().moveFlag = 1;
    MoveOrDeleteRemote("/VL/hist", "C:\\out\\moved", "fd", "");
    EXPECT_EQ(tree(out("C:\\out\\moved")), kHistoryTree);
    EXPECT_EQ(tree(site / "VL"), std::vector<std::string>{});

    std::string target = "/VL/back";
    FTPCopyUp("C:\\out\\X", target);
    EXPECT_EQ(tree(site / "VL/back"), kHistoryTree);
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
}

}  // namespace

namespace {

// Names a server may list that would leave the chosen folder once joined to a local path.
class HostileNamesTest : public RemoteTreeTest {};

TEST_F(HostileNamesTest, CopyAndMoveDownWriteNothingOutsideTheFolderAndSayWhatTheyPassedOver) {
    put(site / "arch/cat/good.txt", "good");
    put(site / "arch/cat/..\\x.txt", "planted");
    put(site / "arch/cat/line\nbreak.txt", "broken");
    // Already beside the chosen folder, with the planted file's size: not a copy of it.
    put(out("C:\\out\\x.txt"), "outside");
    connect(TestServer::Kind::Sftp, FaultPlan{.extraNames = {"a/b"}});
    remoteTreeRun().reset();
    moduleState().moveFlag = 1;
    {
        vellumo::test::ScopedScriptedDialogs dialogs;
        MoveOrDeleteRemote("/arch/cat", "C:\\out\\cat", "fd", "M");
        EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    }
    // The wizard's closing message lists what the run passed over.
    std::vector<std::string> passedOver = remoteTreeRun().passedOver;
    std::sort(passedOver.begin(), passedOver.end());
    EXPECT_EQ(passedOver,
              (std::vector<std::string>{"/arch/cat/..\\x.txt", "/arch/cat/a\\b", "/arch/cat/line\\break.txt"}));
    EXPECT_EQ(tree(out("C:\\out")), (std::vector<std::string>{"cat/", "cat/good.txt", "x.txt"}));
    EXPECT_EQ(slurp(out("C:\\out\\x.txt")), "outside");

    // The delete pass of the move takes only what came down.
    MoveOrDeleteRemote("/arch/cat", "C:\\out\\cat", "fr", "M");
    EXPECT_EQ(tree(site / "arch"), (std::vector<std::string>{"cat/", "cat/..\\x.txt", "cat/line\nbreak.txt"}));
}

TEST_F(HostileNamesTest, ThePlainRoadListsABackslashNameAndCopyDownPassesItOver) {
    put(site / "VL/hist/good.txt", "good");
    put(site / "VL/hist/..\\..\\x.txt", "planted");
    connect(TestServer::Kind::Ftp);
    remoteTreeRun().reset();
    ASSERT_TRUE(ftp().SetFTPDirectory("/VL/hist"));
    ASSERT_TRUE(ftp().GetDirectoryListing("*"));
    EXPECT_TRUE(ftp().Directory()->Item("..\\..\\x.txt"));
    MoveOrDeleteRemote("/VL/hist", "C:\\out\\X", "fd", "");
    EXPECT_EQ(remoteTreeRun().passedOver, std::vector<std::string>{"/VL/hist/..\\..\\x.txt"});
    EXPECT_FALSE(fs::exists(out("C:\\x.txt")));
    EXPECT_EQ(tree(out("C:\\out")), (std::vector<std::string>{"X/", "X/good.txt"}));
}

}  // namespace

}  // namespace archivectl
