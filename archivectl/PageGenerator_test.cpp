#include "PageGenerator.h"

#include "PageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace archivectl::test {
namespace {

const std::string kArchiveMirror = "C:\\Program Files\\Vellumo\\Course\\Archive\\";

// The skeleton body pieces shared by the archive index page and the update page.
std::string skeletonBody(const std::string& title, const std::string& heading, const std::string& instructor) {
    return R"P(<div class="headertop"><table width="800" height="45" background="title1.jpg"><tr><td></td></tr>)P"
           R"P(</table></div><div id="main_titleh" class="main_titleh">)P" +
           heading + R"P(</div><span id="main_title" class="main_title">)P" + heading +
           R"P(</span><span id="cpl"><table cellpadding="0" cellspacing="0" valign="top" id="popup" width="38" )P"
           R"P(height="38" border="0" background="../../images/popup.gif" style="background-repeat:no-repeat;">)P"
           R"P(  <tr>    <td valign="top" align="center">      <form name="f1">)P"
           R"P(        <input type="checkbox" id="sp" checked="1"></input>      </form>    </td>   </tr>)P"
           R"P(</table></span><div id="title"></div><div class="titleth">)P" +
           title + R"P(<span class="insth">)P" + instructor + R"P(</span></div><div class="titlet" >)P" + title +
           R"P(<span class="inst" >)P" + instructor +
           R"P(</span></div><div id="s_icn"><table border="0" width="64" height="64"><tr><td>)P"
           R"P(<img src="logo.gif" border="0"></img></td></tr></table></div>)P";
}

const std::string kTitle = "Grade 9 Archive - SCIENCE";
const std::string kHeading = "Lakeview & Co - SCIENCE";
const std::string kHeadingOut = "Lakeview &#38; Co - SCIENCE";
const std::string kInstructor = "Mr. Bell";

const std::string kArchiveIndexPage =
    R"P(<html><head><title>Grade 9 Archive - SCIENCE</title></head>)P"
    R"P(<link rel="stylesheet" type="text/css" href="archive.css"/><body class="desktop" onLoad="startUp();">)P"
    R"P(<script>var width = screen.width;var height = screen.height - 60;var winFeatures = "width="+width+)P"
    R"P(",height="+ height+",menubar=no,toolbar=no,"+"location=no,status=no,scrollbars=yes,left=0,top=0";)P"
    R"P(function doPopup(p){if(document.f1.sp.checked){  setCookie("MVVellumoPopup","1", "/");)P"
    R"P(  window.open(p, 'pop_pageL', winFeatures);}else{  setCookie("MVVellumoPopup","0", "/");)P"
    R"P( location.href = p;}})P" +
    kCookieScript + "</script>" + skeletonBody(kTitle, kHeadingOut, kInstructor) +
    R"P(<div id="main"><table border="0"><tr valign="top">)P"
    R"P(<td><div class="hdr">September 2006</div><div class="li">)P"
    R"P(<table border="0" cellpadding="0" cellspacing="0" valign="top">)P"
    R"P(<tr><td id="li"><span id="icn"><img src="../../images/icn_pdf.gif"/></span>)P"
    R"P(<a href="#" onClick="doPopup('September_2006/unit_1.pdf');">unit 1.pdf</a></td></tr></table></div></td>)P"
    R"P(<td><div class="hdr">October 2006</div><div class="li">)P"
    R"P(<table border="0" cellpadding="0" cellspacing="0" valign="top">)P"
    R"P(<tr><td id="li"><span id="icn"><img src="../../images/icn_doc.gif"/></span>)P"
    R"P(<a href="#" onClick="doPopup('October_2006/Bob\'s quiz.doc');">Bob's quiz.doc</a></td></tr></table></div></td>)P"
    R"P(<td><div class="hdr">November 2006</div></td>)P"
    R"P(</tr></table></div></body></html>)P";

const std::string kUpdatePage =
    R"P(<link rel="stylesheet" type="text/css" href="archive.css"/><HTML><HEAD><TITLE>UPDATE PAGE</TITLE></HEAD>)P"
    R"P(<BODY onload="dostartup();" class="desktop"><script>var width = screen.width;)P"
    R"P(var height = screen.height - 60;winFeatures = "width="+width+",height="+ height+)P"
    R"P(",menubar=no,toolbar=no,"+"location=no,status=no,scrollbars=yes,left=0,top=0";)P"
    R"P(function doPopup(p){if(document.f1.sp.checked){  window.open(p, 'pop_pageT', winFeatures);}else{)P"
    R"P( location.href = p;}}</script>)P" +
    skeletonBody(kTitle, kHeadingOut, kInstructor) + R"P(<div style="height:60px;"></div>)P"
    R"P(<table><tr><td><span id="arch1" class="arch"></span></td><td>)P"
    R"P(<OBJECT id="VLFtp1" classid="clsid:53914959-DE99-46BC-8D09-372E40716132"></OBJECT></td></tr></table>)P"
    R"P(<table><tr><td><span id="arch3" class="arch"></span></td><td>)P"
    R"P(<OBJECT id="VLFtp3" classid="clsid:53914959-DE99-46BC-8D09-372E40716132"></OBJECT></td></tr></table>)P"
    R"P(<table><tr><td><span id="arch4" class="arch"></span></td><td>)P"
    R"P(<OBJECT id="VLFtp4" classid="clsid:53914959-DE99-46BC-8D09-372E40716132"></OBJECT></td></tr></table>)P"
    R"P(<div style="height:60px;"></div><div class="ndx"><a href="#" onClick="doPopup('index.htm');" )P"
    R"P(style="background-color:black;"><font color="white" face="tahoma">Test index</font></a></div>)P"
    R"P(<script src="init.js"></script></BODY></HTML>)P";

std::string initLines(const std::string& n, const std::string& folder) {
    return R"P(  var o        = document.getElementById("VLFtp)P" + n + R"P(");  o.rdir       = ")P" +
           "/school/web/VL/SCIENCE/grade_9/" + folder + R"P(";  o.vl         = 1;  o.loadfunc(this);)P"
           R"P(  var o        = document.getElementById("arch)P" +
           n + R"P(");  o.innerHTML  = ")P" + [&] {
               std::string shown = folder;
               for (char& c : shown)
                   if (c == '_') c = ' ';
               return shown;
           }() + "\";";
}

const std::string kInitScript = R"P(function dostartup(){document.title = "Update Page For SCIENCE - grade_9";)P" +
                                initLines("1", "September_2006") + initLines("3", "October_2006") +
                                initLines("4", "November_2006") + "}";

class PageGeneratorTest : public PageWriterTest {
protected:
    void SetUp() override {
        PageWriterTest::SetUp();
        ModuleState& state = moduleState();
        state.previewMode = true;
        state.ftpHome = "/home/t";
        state.remoteRoot = "/home/t/school/web/VL";
        fields.txtTitle = kTitle;
        fields.txtHeading = kHeading;
        fields.txtInstructor = kInstructor;
        fields.txtCourse = "SCIENCE";
        fields.txtMainDir = "grade_9";
        fields.chkArch = 1;
    }

    // The worked example: three folders, one of them empty; folder number 2 could not be entered.
    void buildExample() {
        BeginGeneratedPages(fields);
        AddGeneratedFolder(fields, 1, "September_2006", files({"unit_1.pdf"}));
        AddGeneratedFolder(fields, 3, "October_2006", files({"Bob's quiz.doc"}));
        AddGeneratedFolder(fields, 4, "November_2006", ftpclient::cDirList{});
        EndGeneratedPages();
    }

    PageGeneratorFields fields;
};

TEST_F(PageGeneratorTest, ArchiveIndexPageUpdatePageAndInitScriptTexts) {
    buildExample();
    EXPECT_EQ(moduleState().pageBuffer, kArchiveIndexPage);
    EXPECT_EQ(moduleState().updatePageText, kUpdatePage);
    EXPECT_EQ(moduleState().initScriptText, kInitScript);
}

TEST_F(PageGeneratorTest, MirrorFilesAreTheTextsOnOneLineWithTheirWrappers) {
    buildExample();
    uploadLinkFiles(fields);
    ASSERT_TRUE(WriteArchiveIndexFiles(fields));

    const std::string xmlHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"";
    const std::string xslHead =
        "<?xml version=\"1.0\" encoding=\"ISO8859-1\"?>\r\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
        "<xsl:template match=\" / \">\r\n";
    const std::string xslTail = "</xsl:template>\r\n</xsl:stylesheet>\r\n";

    EXPECT_EQ(readBytes(kArchiveMirror + "index.htm"), kArchiveIndexPage + "\r\n");
    EXPECT_EQ(readBytes(kArchiveMirror + "index.xml"), xmlHead + "index.xsl\"?>\r\n<root>\r\n</root>\r\n");
    EXPECT_EQ(readBytes(kArchiveMirror + "index.xsl"), xslHead + kArchiveIndexPage + xslTail);

    std::string updateXml = kUpdatePage;
    updateXml.replace(updateXml.find("doPopup('index.htm')"), 20, "doPopup('index.xml')");
    // The transform's result is one document: the style sheet link moves into the head.
    const std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";
    std::string updateXsl = updateXml;
    ASSERT_EQ(updateXsl.find(link + "<HTML><HEAD>"), 0u);
    updateXsl.erase(0, link.size());
    updateXsl.insert(std::string("<HTML><HEAD>").size(), link);
    EXPECT_EQ(readBytes(kArchiveMirror + "update.htm"), kUpdatePage + "\r\n");
    EXPECT_EQ(readBytes(kArchiveMirror + "update.xml"), xmlHead + "update.xsl\"?>\r\n<root>\r\n</root>\r\n");
    EXPECT_EQ(readBytes(kArchiveMirror + "update.xsl"), xslHead + updateXsl + xslTail);
    EXPECT_EQ(readBytes(kArchiveMirror + "init.js"), kInitScript + "\r\n");
    EXPECT_EQ(moduleState().updatePageText, updateXml);
}

TEST_F(PageGeneratorTest, AmpersandsOfTheHeadAreEscapedButFolderLinesAreNot) {
    fields.txtCourse = "A&B";
    fields.txtTitle = "Arts & Crafts";
    BeginGeneratedPages(fields);
    AddGeneratedFolder(fields, 1, "R&D", ftpclient::cDirList{});
    const ModuleState& state = moduleState();
    EXPECT_NE(state.initScriptText.find("\"Update Page For A&#38;B - grade_9\";"), std::string::npos);
    EXPECT_NE(state.initScriptText.find("o.rdir       = \"/school/web/VL/A&B/grade_9/R&D\";"), std::string::npos);
    EXPECT_NE(state.pageBuffer.find("<title>Arts &#38; Crafts</title>"), std::string::npos);
    EXPECT_NE(state.pageBuffer.find("<div class=\"hdr\">R&D</div>"), std::string::npos);
    EXPECT_NE(state.updatePageText.find("<div class=\"titlet\" >Arts &#38; Crafts"), std::string::npos);
}

TEST_F(PageGeneratorTest, NoFolderGivesAnEmptyTableAndATitleOnlyScript) {
    BeginGeneratedPages(fields);
    EndGeneratedPages();
    const ModuleState& state = moduleState();
    EXPECT_NE(state.pageBuffer.find("<table border=\"0\"><tr valign=\"top\"></tr></table></div></body></html>"),
              std::string::npos);
    EXPECT_EQ(state.initScriptText, "function dostartup(){document.title = \"Update Page For SCIENCE - grade_9\";}");
    EXPECT_EQ(state.updatePageText.find("<OBJECT"), std::string::npos);
}

TEST_F(PageGeneratorTest, CancelledRunWritesNoInitScriptAndNoIndexFiles) {
    buildExample();
    moduleState().cancelFlag = true;
    uploadLinkFiles(fields);
    EXPECT_FALSE(WriteArchiveIndexFiles(fields));
    EXPECT_TRUE(exists(kArchiveMirror + "update.htm"));
    EXPECT_FALSE(exists(kArchiveMirror + "init.js"));
    EXPECT_FALSE(exists(kArchiveMirror + "index.htm"));
}

TEST_F(PageGeneratorTest, BlankSubjectWritesNoIndexFilesAndSucceeds) {
    buildExample();
    fields.txtMainDir = "  ";
    EXPECT_TRUE(WriteArchiveIndexFiles(fields));
    EXPECT_FALSE(exists(kArchiveMirror + "index.htm"));
}

TEST_F(PageGeneratorTest, ListingNamesCannotBreakTheMarkupOrTheScript) {
    BeginGeneratedPages(fields);
    AddGeneratedFolder(fields, 1, "a\"b<i>\\c", files({"x\"y.txt"}));
    const ModuleState& state = moduleState();
    EXPECT_NE(state.pageBuffer.find("<div class=\"hdr\">a&#34;b&#60;i&#62;\\c</div>"), std::string::npos);
    EXPECT_NE(state.initScriptText.find("o.rdir       = \"/school/web/VL/SCIENCE/grade_9/a\\\"b<i>\\\\c\";"),
              std::string::npos);
    EXPECT_NE(state.initScriptText.find("o.innerHTML  = \"a&#34;b&#60;i&#62;\\\\c\";"), std::string::npos);
}

// xsltproc renders the XML form of a page from its style sheet.
std::string transform(const std::string& hostXml) {
    const std::string out = hostXml + ".html";
    const std::string command = "xsltproc --output '" + out + "' '" + hostXml + "' 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PageGeneratorTest, XsltprocTurnsTheXmlPagesIntoHtml) {
    if (std::system("xsltproc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xsltproc is not installed";
    buildExample();
    uploadLinkFiles(fields);
    ASSERT_TRUE(WriteArchiveIndexFiles(fields));
    const std::string index = transform(platform::hostPath(kArchiveMirror + "index.xml"));
    EXPECT_NE(index.find("onClick=\"doPopup('October_2006/Bob\\'s quiz.doc');\">Bob's quiz.doc</a>"),
              std::string::npos)
        << index;
    const std::string update = transform(platform::hostPath(kArchiveMirror + "update.xml"));
    EXPECT_NE(update.find("id=\"VLFtp3\""), std::string::npos) << update;
    EXPECT_NE(update.find("doPopup('index.xml')"), std::string::npos);
}

}  // namespace
}  // namespace archivectl::test
