#include "PageGenerator.h"

#include "PageBanner.h"
#include "PopupScript.h"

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

const char* const kStylesheetLink = "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";

// The banner that the archive index page and the update page share; this writer closes its
// input and image elements with end tags.
std::string pageBanner(const std::string& title, const std::string& heading, const std::string& instructor) {
    return controlcommon::PageBanner({.heading = heading,
                                      .title = title,
                                      .instructor = instructor,
                                      .choiceBox = "        <input type=\"checkbox\" id=\"sp\" checked=\"1\"></input>",
                                      .logoImage = "<img src=\"logo.gif\" border=\"0\"></img>",
                                      .titleTagEnd = " >"});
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
    const std::string page =
        "<html><head><title>" + title + "</title></head>" + kStylesheetLink +
        "<body class=\"desktop\" onLoad=\"startUp();\">" +
        controlcommon::PopupScript(
            {.open = "<script>",
             .declaresVariables = true,
             .windowName = "pop_pageL",
             .cookie = controlcommon::PopupChoiceCookie{.library = ftpclient::LibraryVariant::ArchiveControl}}) +
        pageBanner(title, heading, instructor);
    return EscapeAmpersands(page) + "<div id=\"main\"><table border=\"0\"><tr valign=\"top\">";
}

std::string UpdatePageHead(const std::string& title, const std::string& heading, const std::string& instructor) {
    const std::string page =
        std::string(kStylesheetLink) +
        "<HTML><HEAD><TITLE>UPDATE PAGE</TITLE></HEAD><BODY onload=\"dostartup();\" class=\"desktop\">" +
        controlcommon::PopupScript(
            {.open = "<script>", .declaresVariables = true, .declaresWindowFeatures = false, .windowName = "pop_pageT"}) +
        pageBanner(title, heading, instructor) + kUpdateSpacer;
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

void AddFolderControls(const std::string& subject, const std::string& archive, int n, const std::string& folder) {
    ModuleState& state = moduleState();
    state.updatePageText += UpdateFolderTable(n);
    state.initScriptText += InitScriptFolderLines(
        n, ControlFolderPathFromRoot(state.remoteRoot, state.ftpHome, subject, archive, folder), folder);
}

void AddGeneratedFolder(const PageGeneratorFields& fields, int n, const std::string& folder,
                        const ftpclient::cDirList& listing) {
    AddFolderControls(fields.txtCourse, fields.txtMainDir, n, folder);
    AppendArchiveIndexColumn(moduleState().pageBuffer, folder, listing);
}

// Each folder goes through AddGeneratedFolder, the one way a folder enters the three texts.
void AddGeneratedFolders(const PageGeneratorFields& fields, const std::vector<std::string>& folders, int firstNumber,
                         const controlcommon::ListFolder& listFolder) {
    for (std::size_t position = 0; position < folders.size(); ++position)
        if (const auto listing = listFolder(folders[position]))
            AddGeneratedFolder(fields, firstNumber + static_cast<int>(position), folders[position], *listing);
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
