/*
 * Checks the page texts against literal HTML, and the whole rebuild against an FTP server on the
 * loopback address. The server tests share a fixture that lays out a small site on disk and stores
 * one course's settings; connect() then starts the server over that site and logs the module's
 * session in. A test therefore sets its faults before connect() and calls the page functions after
 * it. Results are read twice, from the local mirror and straight from the server's folder, and
 * compared. Further tests cover the private temporary folder, the skin file upload and the default
 * files of the program folder.
 */
#include "ArchivePages.h"

#include "CMVCryptInterface.h"
#include "Environment.h"
#include "FileSystemObject.h"
#include "PageGenerator.h"
#include "PageTestSupport.h"
#include "PrivateTempFolder.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "SiteTree.h"
#include "SkinUpload.h"
#include "TestServers.h"
#include "cFTP.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace archivectl::test {
namespace {

namespace fs = std::filesystem;
using testsupport::TestServer;

// The mirror folder for archive pages names neither subject nor archive, so the pages of whichever
// archive was built last are found here.
const std::string kArchiveMirror = "C:\\Program Files\\Vellumo\\Course\\Archive\\";

TEST(RebuildTexts, UpdatePageHeadAndClosing) {
    // Adjacent raw literals are joined into one string, so the line breaks between the pieces add
    // nothing to the expected text.
    const std::string expected =
        R"P(<link rel="stylesheet" type="text/css" href="archive.css"/><HTML><HEAD><TITLE>UPDATE PAGE</TITLE></HEAD>)P"
        R"P(<BODY onload="dostartup();" class="desktop"><script>  width = screen.width;height = screen.height - 60;)P"
        R"P(winFeatures = "width="+width+",height="+ height+",menubar=no,toolbar=no,"+)P"
        R"P("location=no,status=no,scrollbars=yes,left=0,top=0";function doPopup(p){if(document.f1.sp.checked){)P"
        R"P(  window.open(p, 'pop_pageT', winFeatures);}else{ location.href = p;}}</script>)P"
        R"P(<div class="headertop"><table width="800" height="45" background="title1.jpg"><tr><td></td></tr></table>)P"
        R"P(</div><div id="main_titleh" class="main_titleh">Lakeview - R&#38;D</div>)P"
        R"P(<span id="main_title" class="main_title">Lakeview - R&#38;D</span><span id="cpl">)P"
        R"P(<table cellpadding="0" cellspacing="0" valign="top" id="popup" width="38" height="38" border="0" )P"
        R"P(background="../../images/popup.gif" style="background-repeat:no-repeat;">  <tr>)P"
        R"P(    <td valign=top align="center">      <form name="f1">)P"
        R"P(        <input type="checkbox" id="sp" checked="1">      </form>    </td>   </tr></table></span>)P"
        R"P(<div id="title"></div><div class="titleth">Grade10 Archive - SCIENCE <span class="insth">Mrs. Bell)P"
        R"P(</span></div><div class="titlet">Grade10 Archive - SCIENCE <span class="inst">Mrs. Bell</span></div>)P"
        R"P(<div id="s_icn"><table border="0" width="64" height="64"><tr><td><img src="logo.gif" border="0"/>)P"
        R"P(</td></tr></table></div><div style="height:60px;"></div>)P";
    // The heading's "&" must come out as "&#38;" in both heading elements, and the title's
    // trailing blank must survive in front of the span.
    EXPECT_EQ(RebuildUpdatePageHead("Lakeview - R&D", "Grade10 Archive - SCIENCE ", "Mrs. Bell"), expected);
    EXPECT_EQ(RebuildUpdatePageClosing(),
              R"P(<div style="height:60px;"></div><div class="ndx"><a href="#" onClick="doPopup('index.htm');" )P"
              R"P(style="background-color:black;"><font color="white" face="tahoma">Test index</font></a></div>)P"
              R"P(<script src=init.js></script></BODY></HTML>)P");
}

TEST(RebuildTexts, ArchiveIndexHead) {
    // Differs from the update page's head in its details: the script declares its variables, both
    // branches of doPopup set a cookie, and the cell and checkbox are written in the banner's
    // default form.
    const std::string expected =
        R"P(<html><head><title>T &#38; U</title></head><link rel="stylesheet" type="text/css" href="archive.css"/>)P"
        R"P(<body class=desktop onLoad="startUp();"><script>var width = screen.width;var height = screen.height - 60;)P"
        R"P(var winFeatures = "width="+width+",height="+ height+",menubar=no,toolbar=no,"+)P"
        R"P("location=no,status=no,scrollbars=yes,left=0,top=0";function doPopup(p){if(document.f1.sp.checked){)P"
        R"P(  setCookie("MVVellumoPopup","1","/");  window.open(p, 'pop_pageL', winFeatures);}else{)P"
        R"P(  setCookie("MVVellumoPopup","0", "/"); location.href = p;}})P" +
        kCookieScript +
        R"P(</script><div class="headertop"><table width="800" height="45" background="title1.jpg">)P"
        R"P(<tr><td></td></tr></table></div><div id="main_titleh" class="main_titleh">H</div>)P"
        R"P(<span id="main_title" class="main_title">H</span><span id="cpl">)P"
        R"P(<table cellpadding="0" cellspacing="0" valign="top" id="popup" width="38" height="38" border="0" )P"
        R"P(background="../../images/popup.gif" style="background-repeat:no-repeat;">  <tr>)P"
        R"P(    <td valign="top" align="center">      <form name="f1">)P"
        R"P(        <input type="checkbox" id="sp" checked="1"/>      </form>    </td>   </tr></table></span>)P"
        R"P(<div id="title"></div><div class="titleth">T &#38; U<span class="insth">I</span></div>)P"
        R"P(<div class="titlet">T &#38; U<span class="inst">I</span></div>)P"
        R"P(<div id="s_icn"><table border="0" width="64" height="64"><tr><td><img src="logo.gif" border="0"/>)P"
        R"P(</td></tr></table></div><div id="main"><table border="0"><tr valign=top>)P";
    // The one "&" of the title shows up in three places, the title element and the two title
    // divisions. The text ends inside an open table row, ready for the folder columns.
    EXPECT_EQ(RebuildArchiveIndexHead("H", "T & U", "I"), expected);
}

// The cases cover a two-digit ending that leaves its blank behind, subjects of one character that
// are kept whole even when they are a digit, an archive number that stays, and underscores on
// either side.
TEST(RebuildTexts, TitleDropsTheSubjectsTrailingNumber) {
    const struct {
        const char *subject, *archive, *title;
    } cases[] = {
        {"SCIENCE_10", "grade10", "Grade10 Archive - SCIENCE "},
        {"A", "notes", "Notes Archive - A"},
        {"7", "notes", "Notes Archive - 7"},
        {"MATH", "grade_9", "Grade 9 Archive - MATH"},
        {"art_history", "term_1", "Term 1 Archive - Art history"},
    };
    // The subject is printed with a failure, since the loop's line number would not tell which
    // case broke.
    for (const auto& c : cases) EXPECT_EQ(RebuildArchiveTitle(c.subject, c.archive), c.title) << c.subject;
}

TEST_F(PageWriterTest, PrivateTempFolderIsTheOwnersAloneAndGoesAway) {
    std::string host;
    {
        // The inner block ends the folder's life before the last check, which looks for its
        // removal.
        platform::PrivateTempFolder folder;
        // Kept outside the block, because the path is still needed once the folder object is gone.
        host = platform::hostPath(folder.path());
        struct stat info {};
        ASSERT_EQ(::stat(host.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // 0700 means that the owner may read, write and enter, and that group and others have no
        // rights.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the temporary folder.
        EXPECT_EQ(host.rfind(platform::hostPath(platform::tempFolder()), 0), 0u) << host;
        // A file is left inside so that the removal is tried on a folder that is not empty.
        ASSERT_TRUE(platform::FileSystemObject::WriteAllBytes(folder.file("a.tmp"), "x"));
    }
    EXPECT_FALSE(fs::exists(host));
}

// Decrypts every stored site to the loopback server's address.
class LoopbackCrypt : public mvcrypt::_CMVCrypt {
public:
    std::string EncryptText(const std::string& txt, const std::string&) override { return txt; }
    std::string DecryptText(const std::string& txt, const std::string&) override { return txt; }
};

// Gives each test a site with one course and one archive, and a session that is opened only when
// the test calls connect(). Tests may add files and folders to the site before that.
class ServerPagesTest : public PageWriterTest {
protected:
    void SetUp() override {
        // Runs first because root() and the settings written below rest on the base fixture.
        PageWriterTest::SetUp();
        installLibraryContext();
        site = fs::path(root()) / "site";
        archive = site / "VL" / "SCIENCE_10" / "grade10";
        fs::create_directories(archive / "images");
        // By name October would come before September, so the column order on the index page shows
        // whether the month sort took place.
        fs::create_directories(archive / "September_2006");
        fs::create_directories(archive / "October_2006");
        // The apostrophe tests the escaping inside the script call, where a bare one would end the
        // string early.
        put(archive / "October_2006" / "Bob's quiz.doc", "doc");
        // A plain file next to the folders, which must not turn into a column.
        put(archive / "notes.txt", "not a folder");

        // One course in slot 0 and, below, one archive folder in slot 0: the counts have to agree
        // with the numbered keys that follow them.
        WriteSetting("Vellumo", "numClasses", "1");
        WriteSetting("Vellumo", "course0", "SCIENCE_10");
        WriteSetting("Vellumo", "burl0", "https://lakeview.org");
        WriteSetting("SCIENCE_10", "ftpSite", "127.0.0.1");
        WriteSetting("SCIENCE_10", "school", "Lakeview");
        WriteSetting("SCIENCE_10", "dept", "science");
        WriteSetting("SCIENCE_10", "tName", "Mrs. Bell");
        WriteSetting("SCIENCE_10", "numDirs", "1");
        WriteSetting("SCIENCE_10", "dir0", "grade10");
    }
    void TearDown() override {
        // Undoes connect() in reverse: the client session goes while its server is still running,
        // then the server, then the base fixture.
        moduleState().ftpSession.reset();
        server.reset();
        PageWriterTest::TearDown();
    }
    static void put(const fs::path& file, const std::string& text) {
        // Binary mode keeps the bytes as given, so that later comparisons are exact.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string slurp(const fs::path& file) {
        // A file that cannot be opened reads as an empty string, so a missing file shows up as a
        // mismatch and not as an exception.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void connect(const testsupport::FaultPlan& faults = {}) {
        // The faults are handed over as the server starts; changing the plan afterwards would not
        // reach this call.
        server = TestServer::start(TestServer::Kind::Ftp, site.string(), faults);
        ModuleState& state = moduleState();
        state.cryptObject = std::make_shared<LoopbackCrypt>();
        state.ftpSession = std::make_shared<ftpclient::cFTP>();
        state.ftpSession->SetModePassive();
        // A failed ASSERT returns from connect() only, and the calling test goes on with a session
        // that is not open.
        ASSERT_TRUE(state.ftpSession->OpenConnection(server->host() + ":" + std::to_string(server->port()),
                                                     server->user(), server->password()));
        // Taken straight after login, before any directory change, so it holds the folder the
        // server starts the session in.
        state.ftpHome = state.ftpSession->GetFTPDirectory();
        // Matches the VL folder that SetUp makes directly under the server's root.
        state.remoteRoot = "/VL";
    }

    fs::path site, archive;
    // Stays null until connect(); resetting it in TearDown is harmless for a test that never
    // connected.
    std::unique_ptr<TestServer> server;
};

TEST_F(ServerPagesTest, RebuildArchiveWritesTheMirrorAndTheServerFromTheFoldersFound) {
    connect();
    // Stands in for the message boxes and has to exist before the rebuild, which reports its
    // failures through them.
    vellumo::test::ScopedScriptedDialogs dialogs;
    ASSERT_TRUE(RebuildArchive("", "grade10", "SCIENCE_10"));
    // RebuildArchive returns true even when GenArchivePage fails, so the absence of message boxes
    // is what shows that nothing went wrong.
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;

    const std::string index = readBytes(kArchiveMirror + "index.htm");
    const std::string update = readBytes(kArchiveMirror + "update.htm");
    const std::string init = readBytes(kArchiveMirror + "init.js");
    // Byte for byte the same, since the mirror and the server get their copies from one text.
    EXPECT_EQ(slurp(archive / "index.htm"), index);
    EXPECT_EQ(slurp(archive / "update.htm"), update);
    EXPECT_EQ(slurp(archive / "init.js"), init);

    EXPECT_NE(index.find("<title>Grade10 Archive - SCIENCE </title>"), std::string::npos);
    EXPECT_NE(index.find(">Lakeview - SCIENCE</div>"), std::string::npos);
    // September comes first and has a heading but no list, because its folder is empty; October
    // follows with its one document.
    EXPECT_NE(index.find("<tr valign=top><td><div class=\"hdr\">September 2006</div></td>"
                         "<td><div class=\"hdr\">October 2006</div><div class=\"li\">"),
              std::string::npos)
        << index;
    // The apostrophe is escaped in the script argument and left plain in the link's text.
    EXPECT_NE(index.find("doPopup('October_2006/Bob\\'s quiz.doc');\">Bob's quiz.doc</a>"), std::string::npos);
    // Neither the plain file nor the images folder may appear.
    EXPECT_EQ(index.find("notes.txt"), std::string::npos);
    EXPECT_EQ(index.find("hdr\">images"), std::string::npos);
    EXPECT_NE(update.find("id=\"VLFtp1\""), std::string::npos);
    EXPECT_NE(update.find("id=\"VLFtp2\""), std::string::npos);
    // Two month folders give two controls, and a third would mean that images had been counted.
    EXPECT_EQ(update.find("id=\"VLFtp3\""), std::string::npos);
    // The control's folder is written without a leading slash, although remoteRoot has one.
    EXPECT_NE(init.find("o.rdir       = \"VL/SCIENCE_10/grade10/September_2006\";"), std::string::npos) << init;

    // The menus are rebuilt too, and the temporary copies are gone.
    EXPECT_NE(slurp(site / "VL" / "index.htm").find("doPopup('https://lakeview.org/VL/SCIENCE_10');"),
              std::string::npos);
    EXPECT_NE(slurp(site / "VL" / "SCIENCE_10" / "index.htm").find("doPopup('grade10');\">Grade10</a>"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(site / "VL" / "index.xsl"));
    // Each PrivateTempFolder of the rebuild must have removed itself by now.
    EXPECT_TRUE(platform::FileSystemObject::SubFolderNames(platform::tempFolder()).empty());
}

TEST_F(ServerPagesTest, FolderThatCannotBeEnteredKeepsItsNumber) {
    // November puts the refused October in the middle: the sort gives September 1, October 2 and
    // November 3.
    fs::create_directories(archive / "November_2006");
    testsupport::FaultPlan faults;
    // Set before connect(), which passes the plan to the server.
    faults.refusePath = "October_2006";
    connect(faults);
    ASSERT_TRUE(RebuildArchive("", "grade10", "SCIENCE_10"));
    const std::string update = readBytes(kArchiveMirror + "update.htm");
    EXPECT_NE(update.find("id=\"VLFtp1\""), std::string::npos);
    EXPECT_EQ(update.find("id=\"VLFtp2\""), std::string::npos);
    // November keeps number 3 and does not move up to 2. The refused folder's number is left
    // unused.
    EXPECT_NE(update.find("id=\"VLFtp3\""), std::string::npos);
    // The index page drops the refused folder's heading as well, not just its documents.
    EXPECT_EQ(readBytes(kArchiveMirror + "index.htm").find("October 2006"), std::string::npos);
}

TEST_F(ServerPagesTest, SkinFilesGoOnlyWhereTheServerHasNone) {
    ModuleState& state = moduleState();
    // Each file holds its own name as its content, so reading an uploaded file tells which source
    // it came from.
    for (const char* name : {"logo_.gif", "title1_.jpg", "archivem.css", "archive_.css", "dpat_.gif", "menuchar_.gif"})
        ASSERT_TRUE(platform::FileSystemObject::WriteAllBytes(state.programFolder + name, name));
    for (const char* name : {"title1.jpg", "get_adobe_reader.gif", "popup.gif", "icn_pdf.gif"})
        ASSERT_TRUE(platform::FileSystemObject::WriteAllBytes(state.programFolder + "images\\" + name, name));
    // UploadSkinFiles is later sent to this folder as well, so it has to be there before the
    // server is asked.
    fs::create_directories(site / "VL" / "images");
    put(site / "VL" / "logo.gif", "");            // empty: replaced
    put(site / "VL" / "title1.jpg", "teacher's");  // kept
    put(archive / "dpat.gif", "teacher's");
    connect();

    // With "m" the menu sheet archivem.css arrives under the name archive.css, and menuchar.gif is
    // sent too.
    UploadSkinFiles("m", "/VL");
    EXPECT_EQ(slurp(site / "VL" / "logo.gif"), "logo_.gif");
    EXPECT_EQ(slurp(site / "VL" / "title1.jpg"), "teacher's");
    EXPECT_EQ(slurp(site / "VL" / "archive.css"), "archivem.css");
    EXPECT_EQ(slurp(site / "VL" / "menuchar.gif"), "menuchar_.gif");
    // After the upload the session is back in the directory it started from.
    EXPECT_EQ(state.ftpSession->GetFTPDirectory(), "/");

    // With "A" the sheet comes from archive_.css instead, and menuchar.gif is not sent. The
    // existing dpat.gif is kept.
    UploadSkinFiles("A", "/VL/SCIENCE_10/grade10");
    EXPECT_EQ(slurp(archive / "archive.css"), "archive_.css");
    EXPECT_EQ(slurp(archive / "dpat.gif"), "teacher's");
    EXPECT_FALSE(fs::exists(archive / "menuchar.gif"));

    // The doubled slash must still be recognised as the images folder, which receives the files
    // from the program's images folder and not the logo.
    UploadSkinFiles("A", "/VL//images");
    EXPECT_EQ(slurp(site / "VL" / "images" / "popup.gif"), "popup.gif");
    EXPECT_EQ(slurp(site / "VL" / "images" / "icn_pdf.gif"), "icn_pdf.gif");
    EXPECT_FALSE(fs::exists(site / "VL" / "images" / "logo.gif"));

    // popup.gif is on the server from the call before, so the second call finds the folder already
    // supplied and does not bring the removed file back.
    fs::remove(site / "VL" / "images" / "icn_pdf.gif");
    UploadSkinFiles("A", "/VL/images");
    EXPECT_FALSE(fs::exists(site / "VL" / "images" / "icn_pdf.gif"));  // popup.gif alone decides
}

TEST(DefaultSkin, ProgramFolderAssetsHoldEveryDefaultFile) {
    // The environment variable lets the test run against another source folder; without it the
    // path fixed at build time is used.
    const char* source = std::getenv("VELLUMO_SOURCE");
    if (!source) source = VELLUMO_SOURCE_DIR;
    const fs::path program = fs::path(source) / "assets" / "program";
    // file_size throws for a missing file, so this catches both absent and empty defaults.
    for (const char* name : kDefaultSkinFiles) EXPECT_GT(fs::file_size(program / name), 0u) << name;
    for (const std::string& name : imagesLevelFiles()) EXPECT_GT(fs::file_size(program / "images" / name), 0u) << name;
    EXPECT_TRUE(fs::exists(program / "instruct.htm"));
    // is_empty likewise throws if the folder does not exist.
    for (const char* folder : {"titles", "skins", "patterns", "logos", "mchars"})
        EXPECT_FALSE(fs::is_empty(program / folder)) << folder;

    std::ifstream archiveSheet(program / "archive_.css", std::ios::binary), menuSheet(program / "archivem.css", std::ios::binary);
    const std::string a{std::istreambuf_iterator<char>(archiveSheet), std::istreambuf_iterator<char>()};
    const std::string m{std::istreambuf_iterator<char>(menuSheet), std::istreambuf_iterator<char>()};
    EXPECT_NE(a.find("/*@A*/"), std::string::npos);
    EXPECT_NE(a.find("/*@M/"), std::string::npos);
    EXPECT_NE(m.find("/*@A/"), std::string::npos);
    EXPECT_NE(m.find("/*@M*/"), std::string::npos);
}

TEST_F(ServerPagesTest, PageGeneratorUploadsItsFilesToTheArchiveFolder) {
    connect();
    PageGeneratorFields fields;
    fields.txtTitle = "Grade10 Archive - SCIENCE";
    fields.txtCourse = "SCIENCE_10";
    fields.txtMainDir = "grade10";
    // The calls go in order: begin, one call for each folder, end, then the uploads, which need
    // the finished texts.
    BeginGeneratedPages(fields);
    // An empty listing is enough here, as the test looks at the files sent and at the folder's
    // control, not at documents.
    AddGeneratedFolder(fields, 1, "October_2006", ftpclient::cDirList{});
    EndGeneratedPages();
    uploadLinkFiles(fields);
    ASSERT_TRUE(WriteArchiveIndexFiles(fields));
    // All seven files must reach the server with the same bytes as their mirror copies.
    for (const char* name : {"update.htm", "update.xml", "update.xsl", "init.js", "index.htm", "index.xml", "index.xsl"})
        EXPECT_EQ(slurp(archive / name), readBytes(kArchiveMirror + name)) << name;
    EXPECT_NE(slurp(archive / "init.js").find("o.rdir       = \"VL/SCIENCE_10/grade10/October_2006\";"),
              std::string::npos);
}

}  // namespace
}  // namespace archivectl::test
