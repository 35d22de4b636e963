#include "PageGenerator.h"

#include "MessageBox.h"
#include "ModuleState.h"
#include "PageParts.h"
#include "PageText.h"
#include "RuntimeError.h"
#include "SessionCalls.h"
#include "SiteTree.h"
#include "Strings.h"

namespace archivectl {

namespace {

using ftpclient::EscapeAmpersands;

const char* const kWindowFeatures =
    "winFeatures = \"width=\"+width+\",height=\"+ height+\",menubar=no,toolbar=no,\"+"
    "\"location=no,status=no,scrollbars=yes,left=0,top=0\";";

// The body pieces that the archive index page and the update page share: title bar, heading
// twice, pop-up choice box, title and instructor twice, logo.
std::string skeletonBody(const std::string& title, const std::string& heading, const std::string& instructor) {
    std::string s = "<div class=\"headertop\"><table width=\"800\" height=\"45\" background=\"title1.jpg\">"
                    "<tr><td></td></tr></table></div>";
    s += "<div id=\"main_titleh\" class=\"main_titleh\">" + heading + "</div>";
    s += "<span id=\"main_title\" class=\"main_title\">" + heading + "</span>";
    s += "<span id=\"cpl\"><table cellpadding=\"0\" cellspacing=\"0\" valign=\"top\" id=\"popup\" width=\"38\" "
         "height=\"38\" border=\"0\" background=\"../../images/popup.gif\" style=\"background-repeat:no-repeat;\">";
    s += "  <tr>    <td valign=\"top\" align=\"center\">      <form name=\"f1\">"
         "        <input type=\"checkbox\" id=\"sp\" checked=\"1\"></input>      </form>    </td>   </tr>"
         "</table></span>";
    s += "<div id=\"title\"></div>";
    s += "<div class=\"titleth\">" + title + "<span class=\"insth\">" + instructor + "</span></div>";
    s += "<div class=\"titlet\" >" + title + "<span class=\"inst\" >" + instructor + "</span></div>";
    s += "<div id=\"s_icn\"><table border=\"0\" width=\"64\" height=\"64\"><tr><td>"
         "<img src=\"logo.gif\" border=\"0\"></img></td></tr></table></div>";
    return s;
}

std::string archiveFolder(const PageGeneratorFields& fields) {
    return RemoteFolder(SiteLevel::Archive, fields.txtCourse, fields.txtMainDir);
}

void writeOrFail(const std::string& path, const std::string& text) {
    if (!WritePageFile(path, text)) throw platform::RuntimeError(75, "Path/File access error");
}

void uploadQuietly(const std::string& local, const std::string& remote) {
    session::passOver([&] { return session::FTPUploadFile(local, remote); }, false);
}

}  // namespace

std::string ArchiveIndexPageHead(const std::string& title, const std::string& heading,
                                 const std::string& instructor) {
    std::string page = "<html><head><title>" + title + "</title></head>";
    page += "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";
    page += "<body class=\"desktop\" onLoad=\"startUp();\">";
    page += "<script>var width = screen.width;var height = screen.height - 60;";
    page += std::string("var ") + kWindowFeatures;
    page += "function doPopup(p){if(document.f1.sp.checked){  setCookie(\"MVVellumoPopup\",\"1\", \"/\");";
    page += "  window.open(p, 'pop_pageL', winFeatures);}else{  setCookie(\"MVVellumoPopup\",\"0\", \"/\");";
    page += " location.href = p;}}";
    ftpclient::AddCookieScript(page, ftpclient::LibraryVariant::ArchiveControl);
    page += "</script>";
    page += skeletonBody(title, heading, instructor);
    return EscapeAmpersands(page) + "<div id=\"main\"><table border=\"0\"><tr valign=\"top\">";
}

std::string UpdatePageHead(const std::string& title, const std::string& heading, const std::string& instructor) {
    std::string page = "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/><HTML>"
                       "<HEAD><TITLE>UPDATE PAGE</TITLE></HEAD><BODY onload=\"dostartup();\" class=\"desktop\">";
    page += "<script>var width = screen.width;var height = screen.height - 60;";
    page += kWindowFeatures;
    page += "function doPopup(p){if(document.f1.sp.checked){  window.open(p, 'pop_pageT', winFeatures);}"
            "else{ location.href = p;}}</script>";
    page += skeletonBody(title, heading, instructor);
    page += kUpdateSpacer;
    return EscapeAmpersands(page);
}

std::string UpdatePageClosing() {
    return std::string(kUpdateSpacer) + kTestIndexLink + "<script src=\"init.js\"></script></BODY></HTML>";
}

void BeginGeneratedPages(const PageGeneratorFields& fields) {
    ModuleState& state = moduleState();
    state.updatePageText = UpdatePageHead(fields.txtTitle, fields.txtHeading, fields.txtInstructor);
    state.initScriptText = InitScriptHead(fields.txtCourse, fields.txtMainDir);
    state.pageBuffer = ArchiveIndexPageHead(fields.txtTitle, fields.txtHeading, fields.txtInstructor);
}

void AddGeneratedFolder(const PageGeneratorFields& fields, int n, const std::string& folder,
                        const ftpclient::cDirList& listing) {
    ModuleState& state = moduleState();
    state.updatePageText += UpdateFolderTable(n);
    state.initScriptText += InitScriptFolderLines(
        n, ControlFolderPathFromRoot(state.remoteRoot, state.ftpHome, fields.txtCourse, fields.txtMainDir, folder),
        folder);
    AppendArchiveIndexColumn(state.pageBuffer, folder, listing);
}

void EndGeneratedPages() {
    ModuleState& state = moduleState();
    state.pageBuffer += kArchiveIndexClosing;
    state.updatePageText += UpdatePageClosing();
    state.initScriptText += "}";
}

void uploadLinkFiles(const PageGeneratorFields& fields) {
    ModuleState& state = moduleState();
    const char* const names[] = {"update.htm", "update.xml", "update.xsl"};
    WritePageFile(MirrorFile(SiteLevel::Archive, names[0]), state.updatePageText);
    WritePageFile(MirrorFile(SiteLevel::Archive, names[1]), XmlVariantText("update.xsl"));
    // In the XML form of the site the "Test index" link opens the index's XML form too.
    state.updatePageText = platform::replaceAll(state.updatePageText, "index.htm", "index.xml");
    WritePageFile(MirrorFile(SiteLevel::Archive, names[2]), XslVariantText(state.updatePageText));

    const std::string remote = archiveFolder(fields) + "/";
    if (!state.previewMode)
        for (const char* name : names) uploadQuietly(MirrorFile(SiteLevel::Archive, name), remote + name);

    if (state.cancelFlag) return;
    WritePageFile(MirrorFile(SiteLevel::Archive, "init.js"), state.initScriptText);
    if (!state.previewMode) uploadQuietly(MirrorFile(SiteLevel::Archive, "init.js"), remote + "init.js");
}

bool WriteArchiveIndexFiles(const PageGeneratorFields& fields) {
    ModuleState& state = moduleState();
    try {
        if (platform::trim(fields.txtCourse).empty() || platform::trim(fields.txtMainDir).empty()) return true;
        if (state.cancelFlag) return false;
        const char* const names[] = {"index.htm", "index.xml", "index.xsl"};
        writeOrFail(MirrorFile(SiteLevel::Archive, names[0]), state.pageBuffer);
        writeOrFail(MirrorFile(SiteLevel::Archive, names[1]), XmlVariantText("index.xsl"));
        writeOrFail(MirrorFile(SiteLevel::Archive, names[2]), XslVariantText(state.pageBuffer));
        if (!state.previewMode && session::SetFTPDirectory(archiveFolder(fields)))
            for (const char* name : names) session::FTPUploadFile(MirrorFile(SiteLevel::Archive, name), name);
        return true;
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbOKOnly, "");
        return false;
    }
}

}  // namespace archivectl
