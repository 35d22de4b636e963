/*
 * Compares the generated menu pages byte for byte with text spelled out here, so a changed blank
 * or attribute in the page builders shows up as a failure. The fixture turns on preview mode,
 * which ends both writers after the local files; the tests then read those files back from the
 * mirror folder. Settings go in through the settings store and Pinaroll.ini, and scripted dialogs
 * answer the userid question. One test switches preview off to get the main menu's XML and XSL
 * files and runs them through xsltproc. The plain tests at the end cover link and row building
 * without any files.
 */
#include "MenuPages.h"

#include "FileSystemObject.h"
#include "PageTestSupport.h"
#include "Profile.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace archivectl::test {
namespace {

// Course pages land in the fixed subfolder "Course" of this folder, whichever subject is being
// written.
const std::string kMirror = "C:\\Program Files\\Vellumo\\";

// The pieces of a menu page before the rows, for the main menu.
std::string mainMenuHead(const std::string& heading, const std::string& instructor) {
    return R"P(<html><head><title>Vellumo</title></head><link rel="stylesheet" type="text/css" href="archive.css"/>)P"
           R"P(<body class="desktop" onLoad="startUp();"><script>  var width = screen.width;)P"
           R"P(var height = screen.height - 60;var winFeatures = "width="+width+",height="+ height+)P"
           R"P(",menubar=no,toolbar=no,"+"location=no,status=no,scrollbars=yes,left=0,top=0";)P"
           R"P(function doPopup(p){if(document.f1.sp.checked){  setCookie("MVVellumoPopup","1", "/");)P"
           R"P(  window.open(p, 'pop_pageM', winFeatures);}else{  setCookie("MVVellumoPopup","0", "/");)P"
           R"P( location.href = p;}})P" +
           kCookieScript +
           R"P(</script><div class="headertop"><table width="800" height="45" background="title1.jpg">)P"
           R"P(<tr><td></td></tr></table></div><div id="main_titleh" class="main_titleh">)P" +
           heading + R"P(</div><span id="main_title" class="main_title">)P" + heading +
           R"P(</span><span id="cpl"><table cellpadding="0" cellspacing="0" valign="top" id="popup" width="38" )P"
           R"P(height="38" border="0" background="images/popup.gif" style="background-repeat:no-repeat;">)P"
           R"P(  <tr>    <td valign="top" align="center">      <form name="f1">)P"
           R"P(        <input type="checkbox" id="sp" checked="1"/>      </form>    </td>   </tr></table></span>)P"
           R"P(<div id="title"></div><div class="titleth">MENU - Main<span class="insth">)P" +
           instructor + R"P(</span></div><div class="titlet">MENU - Main<span class="inst">)P" + instructor +
           R"P(</span></div><div id="s_icn"><table border="0" width="64" height="64"><tr><td>)P"
           R"P(<img src="logo.gif" border="0"/></td></tr></table></div><div id="menubox1"></div>)P"
           R"P(<div id="menubox2"></div><div id="menubox"><span><table><tr>)P"
           R"P(  <td class="mchar" valign="top"><img src="menuchar.gif" border="0"/></td>  <td valign="center">)P"
           R"P(    <table>)P";
}

const std::string kMenuTail = R"P(    </table>  </td></tr></table></span></div></body></html>)P";

// Takes link and name in their final form; escaping is what the tests check, so it is not done
// here.
std::string row(const std::string& link, const std::string& name) {
    return R"P(    <tr><td><span class="mitm">&#160;</span><a href="#" onClick="doPopup(')P" + link + "');\">" + name +
           "</a></td></tr>";
}

class MenuPagesTest : public PageWriterTest {
protected:
    void SetUp() override {
        // The base set-up comes first so that nothing in it can undo the preview flag.
        PageWriterTest::SetUp();
        moduleState().previewMode = true;  // the mirror side; no server
    }
    static void set(const std::string& section, const std::string& key, const std::string& value) {
        WriteSetting(section, key, value);
    }
};

TEST_F(MenuPagesTest, MainMenuPageIsTheMenuTextOnOneLineInTheMirror) {
    set("Vellumo", "numClasses", "3");
    set("Vellumo", "course0", "");
    set("Vellumo", "course1", "MATH_10");
    set("Vellumo", "burl1", "www.lakeview.org");
    set("Vellumo", "course2", "ART");
    set("Vellumo", "course3", "BIO");
    set("Vellumo", "burl3", "https://secure.lakeview.org/");

    // The count of 3 is met by indexes 1 to 3 because course0 is empty. The rows cover the three
    // link forms: an address without a scheme, no address at all, and one with a scheme and a
    // final slash, which must not be doubled.
    GenMainMenu("Lakeview - Arts & Crafts", "Mrs. Bell");

    const std::string expected = mainMenuHead("Lakeview - Arts &#38; Crafts", "Mrs. Bell") +
                                 row("http://www.lakeview.org/VL/MATH_10", "MATH 10") + row("ART", "ART") +
                                 row("https://secure.lakeview.org/VL/BIO", "BIO") + kMenuTail;
    // The page text has no line breaks of its own; the closing one is added when the file is
    // written.
    EXPECT_EQ(readBytes(kMirror + "index.htm"), expected + "\r\n");
}

TEST_F(MenuPagesTest, EmptySubjectListGivesAnEmptyMenuTable) {
    // With no numClasses stored the count is 0, so the tail follows the head directly.
    GenMainMenu("H", "I");
    EXPECT_EQ(readBytes(kMirror + "index.htm"), mainMenuHead("H", "I") + kMenuTail + "\r\n");
}

TEST_F(MenuPagesTest, PreviewLeavesTheMainMenuVariantsButWritesTheCourseMenuVariants) {
    // The planted text would be lost if a preview rewrote the file, so finding it again proves
    // that the variant was left alone.
    ASSERT_TRUE(platform::FileSystemObject::WriteAllBytes(kMirror + "index.xml", "old"));
    GenMainMenu("H", "I");
    EXPECT_EQ(readBytes(kMirror + "index.xml"), "old");
    EXPECT_FALSE(exists(kMirror + "index.xsl"));

    GenCourseMenu("SCIENCE", "H", "I", 0);
    EXPECT_TRUE(exists(kMirror + "Course\\index.htm"));
    EXPECT_TRUE(exists(kMirror + "Course\\index.xml"));
    EXPECT_TRUE(exists(kMirror + "Course\\index.xsl"));
}

TEST_F(MenuPagesTest, CourseMenuListsTheArchivesAndTheMarksLinks) {
    set("SCIENCE_10", "numDirs", "2");
    set("SCIENCE_10", "dir0", "grade_9");
    set("SCIENCE_10", "dir2", "Lab&Notes");
    platform::WritePrivateProfileString("Reports", std::string("student"), std::string("1"), "Pinaroll.ini");
    // The marks link takes its subject from the module state, not from the argument, so both are
    // set to the same value.
    moduleState().currentSubject = "SCIENCE_10";
    vellumo::test::ScopedScriptedDialogs dialogs;
    // The blanks around the answer must be gone from both the stored setting and the link.
    dialogs->answerInput(std::string(" t100 "));

    GenCourseMenu("SCIENCE_10", "Lakeview", "Mrs. Bell", 1);

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->last().prompt,
              "Please enter your Mardelvo Pinaroll userid\r\nOR\r\npress the cancel button to omit this link.");
    EXPECT_EQ(dialogs->last().title, "Pinaroll Website Integration");
    EXPECT_EQ(ReadSetting("Vellumo", "userid"), "t100");

    std::string head = mainMenuHead("Lakeview", "Mrs. Bell");
    // The course head is derived from the main one by swapping the parts that differ. Each number
    // is the length of the text replaced, such as 22 for the whole title element, and has to
    // change along with it.
    head.replace(head.find("<title>Vellumo</title>"), 22, "<title>Vellumo - SCIENCE_10</title>");
    head.replace(head.find("<script>  "), 10, "<script>");
    head.replace(head.find("pop_pageM"), 9, "pop_pageD");
    // The quotes belong to the search text so that the whole attribute value is replaced.
    head.replace(head.find("\"images/popup.gif\""), 18, "\"../images/popup.gif\"");
    head.replace(head.find("MENU - Main"), 11, "MENU - SCIENCE 10");
    // The banner shows the title twice. The line above has already changed the first one, so the
    // same search now finds the second.
    head.replace(head.find("MENU - Main"), 11, "MENU - SCIENCE 10");
    const std::string marks =
        R"P(<tr><td><span class="mitm">&#160;</span><a href="#" onClick="doPopup('https://www.mardelvo.com)P"
        R"P(/pnrapp/app_marksn.aspx?u=t100&#38;c=SCIENCE_10');">Marks</a></td></tr>)P"
        R"P(<tr><td><span class="mitm">&#160;</span><a href="#" onClick="doPopup('https://www.mardelvo.com)P"
        R"P(/pnrapp/app_logoutn.aspx?u=t100');">Logoff</a></td></tr>)P";
    // "Lab&Notes" shows both rules for archives: the link is lower-cased, the shown name keeps its
    // capitals, and each has its ampersand escaped. dir1 is not set, so the second row comes from
    // dir2.
    const std::string expected =
        head + row("grade_9", "Grade 9") + row("lab&#38;notes", "Lab&#38;Notes") + marks + kMenuTail;
    EXPECT_EQ(readBytes(kMirror + "Course\\index.htm"), expected + "\r\n");
}

TEST_F(MenuPagesTest, CancelledUserIdGivesNoMarksRowsAndKeepsTheStoredOne) {
    set("Vellumo", "userid", "old1");
    platform::WritePrivateProfileString("Reports", std::string("student"), std::string("1"), "Pinaroll.ini");
    vellumo::test::ScopedScriptedDialogs dialogs;
    // nullopt plays the cancel button. The stored id must be offered as the default and still be
    // there afterwards.
    dialogs->answerInput(std::nullopt);

    GenCourseMenu("ART", "H", "I", 1);

    EXPECT_EQ(dialogs->last().defaultText, "old1");
    EXPECT_EQ(ReadSetting("Vellumo", "userid"), "old1");
    EXPECT_EQ(readBytes(kMirror + "Course\\index.htm").find("Marks"), std::string::npos);
}

TEST_F(MenuPagesTest, MarksFlagZeroOrNoMarksProgramNeverAsks) {
    vellumo::test::ScopedScriptedDialogs dialogs;
    dialogs->failOnUnexpected();
    // The order matters: this call needs Pinaroll.ini to be absent, while the next one has the
    // file but a flag of 0. Each call thus fails just one of the two conditions.
    GenCourseMenu("ART", "H", "I", 1);  // no Pinaroll.ini
    platform::WritePrivateProfileString("Reports", std::string("student"), std::string("1"), "Pinaroll.ini");
    GenCourseMenu("ART", "H", "I", 0);
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(MenuPagesTest, XmlAndXslVariantsWrapThePageAndLinkToTheXmlForm) {
    GenCourseMenu("ART", "H", "I", 0);
    const std::string page = readBytes(kMirror + "Course\\index.htm");
    ASSERT_GE(page.size(), 2u);
    // Drops the final CR and LF, which belong to the file and not to the page text wrapped in the
    // stylesheet.
    const std::string text = page.substr(0, page.size() - 2);

    // The XML file holds no content; its empty root only triggers the stylesheet, which carries
    // the entire page.
    EXPECT_EQ(readBytes(kMirror + "Course\\index.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<?xml-stylesheet type=\"text/xsl\" href=\"index.xsl\"?>\r\n<root>\r\n</root>\r\n");

    std::string xslText = text;
    // 14 and 18 are the lengths of the search texts. The expected text is changed by hand instead
    // of through MenuXslPageText, so the test does not lean on the function it checks.
    xslText.replace(xslText.find("window.open(p,"), 14, "window.open(p + \"/index.xml\",");
    xslText.replace(xslText.find("location.href = p;"), 18, "location.href = p + \"/index.xml\";");
    EXPECT_EQ(readBytes(kMirror + "Course\\index.xsl"),
              "<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\r\n"
              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
              "<xsl:template match=\" / \">\r\n" +
                  xslText + "</xsl:template>\r\n</xsl:stylesheet>\r\n");
}

TEST_F(MenuPagesTest, PagesAreWindows1252) {
    set("Vellumo", "numClasses", "1");
    set("Vellumo", "course0", "FRAN\xC3\x87" "AIS");  // FRANÇAIS
    // The literals are split after the hex escapes because a following "c" or "A" would be read as
    // another hex digit. Input is UTF-8: the É becomes the single byte C9, and the omega, which
    // Windows-1252 lacks, becomes "?".
    GenMainMenu("\xC3\x89" "cole", "\xCE\xA9mega");  // École, Ωmega
    const std::string page = readBytes(kMirror + "index.htm");
    EXPECT_NE(page.find("<div id=\"main_titleh\" class=\"main_titleh\">\xC9" "cole</div>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"inst\">?mega</span>"), std::string::npos);
    EXPECT_NE(page.find("doPopup('FRAN\xC7" "AIS');\">FRAN\xC7" "AIS</a>"), std::string::npos);
    // The first line feed and the first carriage return are the last two bytes, so the page is one
    // line.
    EXPECT_EQ(page.find('\n'), page.size() - 1);
    EXPECT_EQ(page.find('\r'), page.size() - 2);
}

TEST_F(MenuPagesTest, XsltprocTurnsTheMenuXmlPagesIntoHtml) {
    if (std::system("xsltproc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xsltproc is not installed";
    moduleState().previewMode = false;  // the variants of the site level; the upload finds no client
    set("Vellumo", "numClasses", "1");
    set("Vellumo", "course0", "R&D");
    // Both names contain an ampersand, since a single unescaped one would make the stylesheet
    // malformed and xsltproc fail.
    GenMainMenu("Arts & Crafts", "I");
    GenCourseMenu("R&D", "H", "I", 0);
    for (const std::string& folder : {kMirror, kMirror + "Course\\"}) {
        // xsltproc is a host program and needs the real path. It finds index.xsl through the
        // relative reference in index.xml, so both files must lie in the same folder.
        const std::string xml = platform::hostPath(folder + "index.xml");
        const std::string out = xml + ".html";
        ASSERT_EQ(std::system(("xsltproc --output '" + out + "' '" + xml + "'").c_str()), 0) << folder;
        std::ifstream in(out, std::ios::binary);
        const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The quotes in the script must come out as plain characters, or the browser could not run
        // it.
        EXPECT_NE(html.find("window.open(p + \"/index.xml\""), std::string::npos) << html;
    }
}

TEST(SubjectWebLink, SchemeIsAddedOnlyWhereTheAddressHasNone) {
    const struct {
        const char* address;
        const char* link;
    } cases[] = {
        {"www.lakeview.org", "http://www.lakeview.org/VL/MATH"},
        {"http://www.lakeview.org/", "http://www.lakeview.org/VL/MATH"},
        {"HTTP://lakeview.org", "HTTP://lakeview.org/VL/MATH"},
        {"https://secure.lakeview.org", "https://secure.lakeview.org/VL/MATH"},
        {"ftp://files.lakeview.org/web", "ftp://files.lakeview.org/web/VL/MATH"},
        {"lakeview.org:8080/web", "http://lakeview.org:8080/web/VL/MATH"},
        {"lakeview.org/go?u=https://x", "http://lakeview.org/go?u=https://x/VL/MATH"},
    };
    for (const auto& c : cases) EXPECT_EQ(SubjectWebLink(c.address, "MATH"), c.link) << c.address;
}

TEST(MenuRows, AmpersandsAndApostrophesInRows) {
    EXPECT_EQ(MainMenuRow("R&D", "www.a.org/x&y"), row("http://www.a.org/x&#38;y/VL/R&#38;D", "R&#38;D"));
    // The apostrophe gets a backslash only in the link, where it stands inside a script string; in
    // the shown name it is ordinary text.
    EXPECT_EQ(CourseMenuRow("Bob's_Notes"), row("bob\\'s_notes", "Bob's Notes"));
}

}  // namespace
}  // namespace archivectl::test
