#include "ArchivePages.h"

#include "FileSystemObject.h"
#include "ListHelpers.h"
#include "MenuPages.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PageParts.h"
#include "PageText.h"
#include "PrivateTempFolder.h"
#include "RuntimeError.h"
#include "SessionCalls.h"
#include "SettingsStore.h"
#include "SiteTree.h"
#include "Strings.h"
#include "cDirList.h"

#include <cctype>
#include <vector>

namespace archivectl {

namespace {

using ftpclient::EscapeAmpersands;
using ftpclient::ProperCase;
using platform::replaceAll;

// Pieces shared by the rebuilt update page and archive index page: the title bar and the
// heading, and the title with the instructor.
std::string titleBarAndHeading(const std::string& heading) {
    return "<div class=\"headertop\"><table width=\"800\" height=\"45\" background=\"title1.jpg\">"
           "<tr><td></td></tr></table></div>"
           "<div id=\"main_titleh\" class=\"main_titleh\">" +
           heading + "</div><span id=\"main_title\" class=\"main_title\">" + heading + "</span>";
}

std::string popupChoiceBox(const std::string& cellStart, const std::string& checkBox) {
    return "<span id=\"cpl\"><table cellpadding=\"0\" cellspacing=\"0\" valign=\"top\" id=\"popup\" width=\"38\" "
           "height=\"38\" border=\"0\" background=\"../../images/popup.gif\" style=\"background-repeat:no-repeat;\">"
           "  <tr>" +
           cellStart + "      <form name=\"f1\">" + checkBox + "      </form>    </td>   </tr></table></span>";
}

std::string titleAndInstructor(const std::string& title, const std::string& instructor) {
    return "<div id=\"title\"></div><div class=\"titleth\">" + title + "<span class=\"insth\">" + instructor +
           "</span></div><div class=\"titlet\">" + title + "<span class=\"inst\">" + instructor + "</span></div>";
}

const char* const kLogo =
    "<div id=\"s_icn\"><table border=\"0\" width=\"64\" height=\"64\"><tr><td><img src=\"logo.gif\" border=\"0\"/>"
    "</td></tr></table></div>";

// The head of the update page up to the heading; the title is added after it.
std::string updatePageStart(const std::string& heading) {
    return "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/><HTML>"
           "<HEAD><TITLE>UPDATE PAGE</TITLE></HEAD><BODY onload=\"dostartup();\" class=\"desktop\">"
           "<script>  width = screen.width;height = screen.height - 60;"
           "winFeatures = \"width=\"+width+\",height=\"+ height+\",menubar=no,toolbar=no,\"+"
           "\"location=no,status=no,scrollbars=yes,left=0,top=0\";"
           "function doPopup(p){if(document.f1.sp.checked){  window.open(p, 'pop_pageT', winFeatures);}"
           "else{ location.href = p;}}</script>" +
           titleBarAndHeading(heading);
}

std::string updatePageRest(const std::string& title, const std::string& instructor) {
    return popupChoiceBox("    <td valign=top align=\"center\">",
                          "        <input type=\"checkbox\" id=\"sp\" checked=\"1\">") +
           titleAndInstructor(title, instructor) + kLogo + kUpdateSpacer;
}

// Two trailing characters that read as a number (a sign, digits and one point, blanks around).
bool endsInNumber(const std::string& text) {
    if (text.size() < 2) return false;
    const std::string tail = platform::trim(text.substr(text.size() - 2));
    if (tail.empty()) return false;
    std::size_t i = (tail[0] == '+' || tail[0] == '-') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < tail.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(tail[i]))) digit = true;
        else if (tail[i] == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

// The archive's document folders: the custom folders, or the subfolders of the archive folder
// on the server (all but "images") in month order.
std::vector<std::string> archiveFolderList(const std::string& subject, const std::string& archive) {
    ModuleState& state = moduleState();
    if (state.useCustomFolders) return CustomFolderNames();
    std::vector<std::string> folders;
    session::SetFTPDirectory(state.remoteRoot + "/" + subject + "/" + archive);
    const std::shared_ptr<ftpclient::cDirList> list = session::GetDirectoryListing("*");
    for (int i = 1; i <= list->Count(); ++i) {
        const auto item = list->Item(i);
        if (item && item->Directory && item->Filename != "images") folders.push_back(item->Filename);
    }
    // A folder name that is no month name cannot be sorted; such an archive keeps the
    // server's order rather than losing its pages.
    try {
        SortMonthFolders(folders);
    } catch (const platform::RuntimeError&) {
    }
    return folders;
}

void writeOrFail(const std::string& path, const std::string& text) {
    if (!WritePageFile(path, text)) throw platform::RuntimeError(75, "Path/File access error");
}

bool deleteInProgress() {
    ftpclient::WizardProgress* wizard = archiveLibraryContext().wizardProgress();
    return wizard && platform::inStr(1, wizard->caption(), "Delet") > 0;
}

}  // namespace

std::string RebuildUpdatePageHead(const std::string& heading, const std::string& title,
                                  const std::string& instructor) {
    return EscapeAmpersands(updatePageStart(heading) + updatePageRest(title, instructor));
}

std::string RebuildUpdatePageClosing() {
    return std::string(kUpdateSpacer) + kTestIndexLink + "<script src=init.js></script></BODY></HTML>";
}

std::string RebuildArchiveIndexHead(const std::string& heading, const std::string& title,
                                    const std::string& instructor) {
    std::string page = "<html><head><title>" + title + "</title></head>";
    page += "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";
    page += "<body class=desktop onLoad=\"startUp();\">";
    page += "<script>var width = screen.width;var height = screen.height - 60;";
    page += "var winFeatures = \"width=\"+width+\",height=\"+ height+\",menubar=no,toolbar=no,\"+"
            "\"location=no,status=no,scrollbars=yes,left=0,top=0\";";
    page += "function doPopup(p){if(document.f1.sp.checked){  setCookie(\"MVVellumoPopup\",\"1\",\"/\");";
    page += "  window.open(p, 'pop_pageL', winFeatures);}else{  setCookie(\"MVVellumoPopup\",\"0\", \"/\");";
    page += " location.href = p;}}";
    ftpclient::AddCookieScript(page, ftpclient::LibraryVariant::ArchiveControl);
    page += "</script>";
    page += titleBarAndHeading(heading);
    page += popupChoiceBox("    <td valign=\"top\" align=\"center\">",
                           "        <input type=\"checkbox\" id=\"sp\" checked=\"1\"/>");
    page += titleAndInstructor(title, instructor);
    return EscapeAmpersands(page) + kLogo + "<div id=\"main\"><table border=\"0\"><tr valign=top>";
}

std::string RebuildArchiveTitle(const std::string& subject, const std::string& archive) {
    std::string t = replaceAll(ProperCase(subject), "_", " ");
    if (endsInNumber(t)) t.erase(t.size() - 2);
    return replaceAll(ProperCase(archive) + " Archive - " + t, "_", " ");
}

bool RebuildArchive(const std::string&, const std::string& archive, const std::string& subject) {
    ModuleState& state = moduleState();
    state.courseName = subject;
    state.currentSubject = subject;
    std::string title = RebuildArchiveTitle(subject, archive);
    CreateFormFields fields;
    LoadCourseSettings(subject, fields);
    const CourseSettings& course = state.courseSettings;
    const std::string heading = course.school + " - " + platform::upperCase(course.dept);
    GenArchivePage(subject, archive, heading, title, course.tName);
    return true;
}

bool GenArchivePage(const std::string& subject, const std::string& archive, const std::string& heading,
                    std::string& title, const std::string& instructor) {
    ModuleState& state = moduleState();
    const std::vector<std::string>& months = englishMonthNames();
    std::copy(months.begin(), months.end(), state.monthNames.begin());
    CreateFormFields fields;
    LoadCourseSettings(subject, fields);
    LoadCourseDirs(subject, archive, fields);

    GenMainMenu(heading, instructor);
    GenCourseMenu(subject, heading, instructor, 0);

    // One form of the title serves both pages.
    title = ProperCase(replaceAll(title, "_", " "));
    state.updatePageText = RebuildUpdatePageHead(heading, title, instructor);
    state.initScriptText = InitScriptHead(subject, archive);

    session::SetFTPDirectory(state.remoteRoot);
    session::SetFTPDirectory(subject);
    session::SetFTPDirectory(archive);
    session::GetDirectoryListing("*");

    state.pageBuffer = RebuildArchiveIndexHead(heading, title, instructor);
    const std::vector<std::string> folders = archiveFolderList(subject, archive);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        const int n = static_cast<int>(i) + 1;
        if (!session::SetFTPDirectory(folder)) continue;
        state.updatePageText += UpdateFolderTable(n);
        state.initScriptText += InitScriptFolderLines(
            n, ControlFolderPathFromRoot(state.remoteRoot, state.ftpHome, subject, archive, folder), folder);
        AppendArchiveIndexColumn(state.pageBuffer, folder, *session::GetDirectoryListing("*"));
        session::SetFTPDirectory("..");
    }
    state.pageBuffer += kArchiveIndexClosing;
    state.updatePageText += RebuildUpdatePageClosing();
    state.initScriptText += "}";

    UploadUpdatePage(subject, archive);

    try {
        if (!platform::trim(subject).empty() && !platform::trim(archive).empty()) {
            const std::string local = MirrorFile(SiteLevel::Archive, "index.htm");
            writeOrFail(local, state.pageBuffer);
            if (session::SetFTPDirectory(state.remoteRoot + "/" + subject + "/" + archive))
                session::FTPUploadFile(local, "index.htm");
        }
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbOKOnly, "");
        return false;
    }
    return true;
}

void UploadUpdatePage(const std::string& subject, const std::string& archive) {
    ModuleState& state = moduleState();
    try {
        platform::PrivateTempFolder folder;
        const std::string temp = folder.file(platform::FileSystemObject::GetTempName());
        const std::string remoteFolder = "/" + state.remoteRoot + "/" + subject + "/" + archive + "/";
        const struct {
            const std::string& text;
            const char* name;
        } files[] = {{state.updatePageText, "update.htm"}, {state.initScriptText, "init.js"}};
        for (const auto& file : files) {
            writeOrFail(temp, file.text);
            session::FTPUploadFile(temp, replaceAll(remoteFolder + file.name, "//", "/"));
            if (!platform::FileSystemObject::CopyFile(temp, MirrorFile(SiteLevel::Archive, file.name), true))
                throw platform::RuntimeError(75, "Path/File access error");
        }
    } catch (const std::exception& e) {
        if (!deleteInProgress()) platform::MsgBox(e.what(), platform::vbCritical, "UploadLinkfiles");
    }
}

}  // namespace archivectl
