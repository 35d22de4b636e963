#include "ArchiveIndexRefresh.h"

#include "ModuleState.h"
#include "SettingsReaders.h"

#include "../archivectl/ModuleState.h"
#include "../archivectl/PageParts.h"
#include "PageGenerator.h"
#include "ProgramFolderFixture.h"
#include "ScriptedDialogs.h"
#include "TestServers.h"

#include "CryptClient.h"
#include "PathMapper.h"
#include "cFTP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using filemanager::moduleState;
using testsupport::TestServer;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The folder columns of an archive index page: from the main division to the end of its row.
std::string columns(const std::string& page) {
    const std::size_t from = page.find("<div id=\"main\">");
    const std::size_t to = page.rfind("</tr></table></div></body>");
    return from == std::string::npos || to == std::string::npos ? "" : page.substr(from, to - from);
}

class IndexRefreshTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        archivectl::test::prepareProgramFolder();
        filemanager::resetModuleState();
        filemanager::installLibraryContext();
        site = fs::path(root()) / "site";
        archive = site / "VL" / "MATH" / "grade9";
        writeFile(archive / "September_2006" / "notes.txt", "n");
        writeFile(archive / "September_2006" / "R&D_plan.doc", "r");
        fs::create_directories(archive / "October_2006");
        fs::create_directories(archive / "December_2006" / "old");
        writeFile(archive / "January_2007" / "exam.pdf", "e");
        writeFile(archive / "Unit_1" / "intro.htm", "i");
        writeFile(archive / "index.htm", "old page");
    }
    void TearDown() override {
        filemanager::resetModuleState();
        server.reset();
        EnvironmentTest::TearDown();
    }

    void startServer(const testsupport::FaultPlan& faults = {}) {
        server = TestServer::start(TestServer::Kind::Ftp, site.string(), faults);
    }
    std::string address() const { return server->host() + ":" + std::to_string(server->port()); }

    // The module state as the button prologue leaves it for the control of September_2006.
    void prepareState(bool connect = true) {
        auto& state = moduleState();
        state.ftpSession = std::make_shared<ftpclient::cFTP>();
        if (connect) {
            ASSERT_TRUE(state.ftpSession->OpenConnection(address(), server->user(), server->password()));
            state.startFolder = state.ftpSession->GetFTPDirectory();
        }
        state.programFolder = archivectl::test::kProgramFolder;
        state.programDrive = "C";
        state.rdirText = "VL/MATH/grade9/September_2006";
        state.currentSubject = "MATH";
        state.currentArchive = "grade9";
        state.remoteRoot = "/VL";
        state.remoteParentDir = "/VL/MATH/grade9";
        state.courseSettings = {"9", "2006", "1", "2007", "Hill & Dale", "science", "Ms Jones"};
    }

    fs::path mirror(const std::string& name) const {
        return platform::hostPath(std::string(archivectl::test::kProgramFolder) + "Course\\Archive\\" + name);
    }

    // The same folders' columns as the archive library's page generator writes them.
    std::string archiveLibraryColumns(const std::vector<std::string>& folders) {
        ftpclient::cFTP ftp;
        EXPECT_TRUE(ftp.OpenConnection(address(), server->user(), server->password()));
        archivectl::PageGeneratorFields fields;
        fields.txtCourse = "MATH";
        fields.txtMainDir = "grade9";
        archivectl::BeginGeneratedPages(fields);
        int n = 0;
        for (const std::string& folder : folders) {
            EXPECT_TRUE(ftp.SetFTPDirectory("/VL/MATH/grade9/" + folder)) << folder;
            auto list = ftp.GetDirectoryListing("*");
            if (!list) list = ftp.Directory();
            archivectl::AddGeneratedFolder(fields, ++n, folder, list ? *list : ftpclient::cDirList{});
        }
        archivectl::EndGeneratedPages();
        return columns(archivectl::moduleState().pageBuffer);
    }

    fs::path site;
    fs::path archive;
    std::unique_ptr<TestServer> server;
};

}  // namespace

TEST(ArchiveMonthFolders, RunFromTheStartMonthToTheEndMonthAtMostTwelve) {
    struct Case {
        const char *startMonth, *startYear, *endMonth, *endYear;
        std::vector<std::string> folders;
    };
    const std::vector<std::string> yearFrom2006 = {
        "September_2006", "October_2006", "November_2006", "December_2006", "January_2007", "February_2007",
        "March_2007",     "April_2007",   "May_2007",      "June_2007",     "July_2007",    "August_2007"};
    for (const Case& c : {
             Case{"9", "2006", "1", "2007",
                  {"September_2006", "October_2006", "November_2006", "December_2006", "January_2007"}},
             Case{"5", "2007", "2", "2007", {"May_2007"}},  // an end before the start
             Case{"9", "2006", "12", "2009", yearFrom2006},  // longer than a year
             Case{"1", "2008", "3", "2008", {"January_2008", "February_2008", "March_2008"}},
         }) {
        EXPECT_EQ(filemanager::ArchiveMonthFolders(c.startMonth, c.startYear, c.endMonth, c.endYear), c.folders)
            << c.startMonth << "/" << c.startYear << " - " << c.endMonth << "/" << c.endYear;
    }
}

TEST(ArchiveIndexTexts, TitleHeadingAndEscapedHead) {
    EXPECT_EQ(filemanager::ArchiveIndexTitle("grade_9", "MATH"), "Grade 9 Archive - MATH");
    EXPECT_EQ(filemanager::ArchiveIndexHeading("Hill & Dale", "science"), "Hill & Dale - SCIENCE");
    const std::string head = filemanager::ArchiveIndexHead("T & t", "H", "Smith & Co");
    EXPECT_EQ(head.find('&' + std::string(" ")), std::string::npos);
    EXPECT_NE(head.find("<title>T &#38; t</title><meta name=\"description\" content=\"Mardelvo Vellumo\"></meta>"),
              std::string::npos);
    EXPECT_NE(head.find("<span class=\"insth\">Smith &#38; Co</span>"), std::string::npos);
    EXPECT_EQ(head.rfind("<html><head><title>", 0), 0u);
    EXPECT_NE(head.find("function getCookie"), std::string::npos);
}

TEST_F(IndexRefreshTest, WritesTheMirrorAndTheServerWithTheArchiveLibrarysColumns) {
    startServer();
    prepareState();
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::UpdateArchiveIndex();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_FALSE(moduleState().indexUploadFailed);

    const std::string page = readFile(mirror("index.htm"));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.substr(page.size() - 2), "\r\n");
    EXPECT_EQ(page.find('\n'), page.size() - 1);  // the page is one line
    EXPECT_NE(page.find("<div id=\"main_titleh\" class=\"main_titleh\">Hill &#38; Dale - SCIENCE</div>"),
              std::string::npos);
    EXPECT_NE(page.find("<title>Grade9 Archive - MATH</title>"), std::string::npos);
    // November is missing on the server; the archive library's page has the same columns.
    const std::string own = columns(page);
    EXPECT_EQ(own.find("November"), std::string::npos);
    EXPECT_NE(own.find("<td><div class=\"hdr\">October 2006</div></td>"), std::string::npos);
    EXPECT_NE(own.find("<div class=\"hdr\">December 2006</div><div class=\"li\"><table border=\"0\" cellpadding=\"0\" "
                       "cellspacing=\"0\" valign=\"top\"></table></div>"),
              std::string::npos);
    EXPECT_NE(own.find("R&#38;D plan.doc"), std::string::npos);
    EXPECT_EQ(own, archiveLibraryColumns({"September_2006", "October_2006", "December_2006", "January_2007"}));
    EXPECT_NE(page.find("</tr></table></div></body><head><meta http-equiv=\"pragma\" content=\"no-cache\"></meta>"
                        "<meta http-equiv=\"expires\" content=\"-1\"></meta></head></html>\r\n"),
              std::string::npos);

    EXPECT_EQ(readFile(mirror("index.xml")), archivectl::XmlVariantText("index.xsl") + "\r\n");
    EXPECT_EQ(readFile(mirror("index.xml")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<?xml-stylesheet type=\"text/xsl\" "
              "href=\"index.xsl\"?>\r\n<root>\r\n</root>\r\n");
    EXPECT_EQ(readFile(mirror("index.xsl")),
              "<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\r\n<xsl:stylesheet version=\"1.0\" "
              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n<xsl:template match=\" / \">\r\n" +
                  page.substr(0, page.size() - 2) + "</xsl:template>\r\n</xsl:stylesheet>\r\n");
    for (const char* name : {"index.htm", "index.xml", "index.xsl"})
        EXPECT_EQ(readFile(archive / name), readFile(mirror(name))) << name;
}

TEST_F(IndexRefreshTest, CustomFoldersReplaceTheMonths) {
    startServer();
    prepareState();
    filemanager::WriteIniValue("MATH", "numDirs", "1");
    filemanager::WriteIniValue("MATH", "dir0", "grade9");
    filemanager::WriteIniValue("MATH", "b0", "1");
    filemanager::WriteIniValue("MATH", "b0_1", "Unit_1");
    filemanager::WriteIniValue("MATH", "b0_3", "Not_There");
    filemanager::UpdateArchiveIndex();
    const std::string own = columns(readFile(archive / "index.htm"));
    EXPECT_EQ(own, archiveLibraryColumns({"Unit_1"}));
    EXPECT_EQ(own.find("2006"), std::string::npos);
}

TEST_F(IndexRefreshTest, NoArchiveWritesAndUploadsNothing) {
    startServer();
    prepareState();
    moduleState().currentArchive = "";
    moduleState().remoteParentDir = "/VL/MATH";
    filemanager::UpdateArchiveIndex();
    EXPECT_FALSE(fs::exists(mirror("index.htm")));
    EXPECT_EQ(readFile(archive / "index.htm"), "old page");
}

TEST_F(IndexRefreshTest, AnArchiveFolderThatCannotBeEnteredKeepsThePages) {
    startServer();
    prepareState();
    writeFile(mirror("index.htm"), "mirror page\r\n");
    moduleState().remoteParentDir = "/VL/MATH/gone";
    filemanager::UpdateArchiveIndex();
    EXPECT_EQ(readFile(mirror("index.htm")), "mirror page\r\n");
    EXPECT_EQ(readFile(archive / "index.htm"), "old page");
}

TEST_F(IndexRefreshTest, AFailedUploadIsRecordedReportedAndTheOthersStillGo) {
    startServer(testsupport::FaultPlan{.refusePath = "index.xsl"});
    prepareState();
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::UpdateArchiveIndex();
    EXPECT_TRUE(moduleState().indexUploadFailed);
    EXPECT_EQ(readFile(archive / "index.htm"), readFile(mirror("index.htm")));
    EXPECT_TRUE(fs::exists(archive / "index.xml"));
    EXPECT_FALSE(fs::exists(archive / "index.xsl"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt,
              "The archive index page could not be updated on the webserver.\r\nNot uploaded: index.xsl");
    EXPECT_EQ(dialogs->last().title, "Update");
    EXPECT_EQ(dialogs->last().style, platform::vbExclamation);
}

TEST_F(IndexRefreshTest, ARefusedUploadKeepsThePageOnTheServerAndTellsTheTeacher) {
    // The server takes deletes and renames but no file.
    startServer(testsupport::FaultPlan{.refuseCommand = "STOR"});
    prepareState();
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::UpdateArchiveIndex();
    EXPECT_TRUE(moduleState().indexUploadFailed);
    EXPECT_EQ(readFile(archive / "index.htm"), "old page");
    EXPECT_NE(readFile(mirror("index.htm")).find("notes.txt"), std::string::npos);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "The archive index page could not be updated on the webserver.\r\nNot "
                                      "uploaded: index.htm, index.xml, index.xsl");
}

TEST_F(IndexRefreshTest, ALostConnectionIsOpenedAgainFromTheStoredLogin) {
    startServer();
    prepareState(false);
    auto crypt = mvcrypt::createCMVCrypt();
    const std::string key = filemanager::settingsKey();
    filemanager::WriteIniValue("MATH", "ftpSite", crypt->EncryptText(address(), key));
    filemanager::WriteIniValue("MATH", "ftpUsid", crypt->EncryptText(server->user(), key));
    filemanager::WriteIniValue("MATH", "ftpPwd", crypt->EncryptText(server->password(), key));
    for (auto [name, value] : {std::pair{"startMonth", "9"}, {"startYear", "2006"}, {"endMonth", "1"},
                               {"endYear", "2007"}, {"school", "Hill"}, {"dept", "sci"}, {"tName", "Jo"}})
        filemanager::WriteIniValue("MATH", name, value);
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::UpdateArchiveIndex();
    EXPECT_TRUE(dialogs->boxes().empty()) << dialogs->last().prompt;
    EXPECT_EQ(moduleState().startFolder, "/");
    const std::string page = readFile(archive / "index.htm");
    EXPECT_NE(page.find("Hill - SCI"), std::string::npos);
    EXPECT_NE(page.find("notes.txt"), std::string::npos);
}

TEST_F(IndexRefreshTest, WithoutAnFtpClientTheTeacherIsToldToConnect) {
    prepareState(false);
    moduleState().ftpSession.reset();
    vellumo::test::ScopedScriptedDialogs dialogs;
    filemanager::UpdateArchiveIndex();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt, "Must get a connection first.");
    EXPECT_EQ(dialogs->last().title, "Update");
    EXPECT_EQ(dialogs->last().style, platform::vbCritical);
}
