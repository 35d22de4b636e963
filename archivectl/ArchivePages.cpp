/*
 * Rebuilds one archive's pages by growing three texts in the shared module state: the archive
 * index page, the update page and its init script. RebuildArchive loads the course and forms the
 * title, then hands over to GenArchivePage, which writes the heads, adds a piece to each text as
 * the folders are gone through, and adds the closings. Only then are the texts written out and
 * uploaded, so a closing must not come before the last folder. Folders are listed through one FTP
 * session whose current directory is shared, which is why the helpers change directory in a fixed
 * order.
 */
#include "ArchivePages.h"

#include "AppendArchiveIndexColumns.h"
#include "PageBanner.h"
#include "PopupScript.h"

#include "FileSystemObject.h"
#include "ListHelpers.h"
#include "MenuPages.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PageGenerator.h"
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

const char* const kStylesheetLink = "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";

// The stylesheet link stands before the HTML element, and the popup script assigns its variables
// without "var"; the archive index page differs in both.
std::string updatePageStart() {
    return std::string(kStylesheetLink) +
           "<HTML><HEAD><TITLE>UPDATE PAGE</TITLE></HEAD><BODY onload=\"dostartup();\" class=\"desktop\">" +
           controlcommon::PopupScript({.open = "<script>  ", .declaresVariables = false, .windowName = "pop_pageT"});
}

// The cell and checkbox markup is given here because this page writes valign without quotes and
// the checkbox without a closing slash, unlike the banner's defaults.
std::string updatePageBanner(const std::string& heading, const std::string& title, const std::string& instructor) {
    return controlcommon::PageBanner({.heading = heading,
                                      .title = title,
                                      .instructor = instructor,
                                      .choiceCell = "    <td valign=top align=\"center\">",
                                      .choiceBox = "        <input type=\"checkbox\" id=\"sp\" checked=\"1\">"});
}

// The cookie statement of a ticked box is written without the blank the others have.
std::string archiveIndexScript() {
    return controlcommon::PopupScript(
        {.open = "<script>",
         .declaresVariables = true,
         .windowName = "pop_pageL",
         .cookie = controlcommon::PopupChoiceCookie{.library = ftpclient::LibraryVariant::ArchiveControl,
                                                     .storeChecked = "  setCookie(\"MVVellumoPopup\",\"1\",\"/\");"}});
}

// Two trailing characters that read as a number (a sign, digits and one point, blanks around).
bool endsInNumber(const std::string& text) {
    // Looks at the last two characters only. "SCIENCE 10" gives "10" and "UNIT 7" gives " 7",
    // trimmed to "7": both are numbers. A one-character text such as "7" is refused, so a subject
    // is not cut down to nothing.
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
    // A tail of just a sign or a point, such as "-" or ".", passes the loop and is turned down
    // here.
    return digit;
}

// The archive's document folders: the custom folders, or the subfolders of the archive folder
// on the server (all but "images") in month order.
std::vector<std::string> archiveFolderList(const std::string& subject, const std::string& archive) {
    ModuleState& state = moduleState();
    // Custom folders are returned in the order they come, with no listing and no month sort.
    if (state.useCustomFolders) return CustomFolderNames();
    std::vector<std::string> folders;
    // GetDirectoryListing takes no folder, so the session has to be moved to the archive folder
    // first.
    session::SetFTPDirectory(RemoteFolder(SiteLevel::Archive, subject, archive));
    const std::shared_ptr<ftpclient::cDirList> list = session::GetDirectoryListing("*");
    // Item counts from 1, so the loop runs up to and including Count.
    for (int i = 1; i <= list->Count(); ++i) {
        const auto item = list->Item(i);
        // Plain files and null items are passed over. The test for "images" is case-sensitive.
        if (item && item->Directory && item->Filename != "images") folders.push_back(item->Filename);
    }
    // A folder name that is no month name cannot be sorted; such an archive keeps the
    // server's order rather than losing its pages.
    try {
        // SortMonthFolders replaces the list as its last step, so after a throw the folders still
        // stand as they were read and the handler has nothing to restore.
        SortMonthFolders(folders);
    } catch (const platform::RuntimeError&) {
    }
    return folders;
}

// Expects the session to stand in the archive folder and leaves it there again: the one step up
// undoes the one step down, so the next folder's relative name still resolves. A null result tells
// the caller that the folder could not be entered.
std::shared_ptr<const ftpclient::cDirList> listFolder(const std::string& folder) {
    if (!session::SetFTPDirectory(folder)) return nullptr;
    std::shared_ptr<const ftpclient::cDirList> list = session::GetDirectoryListing("*");
    session::SetFTPDirectory("..");
    return list;
}

// Turns a false result into an exception, so that a failed write reaches the same handlers as a
// failed upload.
void writeOrFail(const std::string& path, const std::string& text) {
    if (!WritePageFile(path, text)) throw platform::RuntimeError(75, "Path/File access error");
}

// "Delet" matches both "Delete" and "Deleting" in the caption. With no wizard open the answer is
// false.
bool deleteInProgress() {
    ftpclient::WizardProgress* wizard = archiveLibraryContext().wizardProgress();
    return wizard && platform::inStr(1, wizard->caption(), "Delet") > 0;
}

}  // namespace

std::string RebuildUpdatePageHead(const std::string& heading, const std::string& title,
                                  const std::string& instructor) {
    // Escaping runs once over the joined text, so callers pass a plain "&": "R&D" comes out as
    // "R&#38;D".
    return EscapeAmpersands(updatePageStart() + updatePageBanner(heading, title, instructor) + kUpdateSpacer);
}

std::string RebuildUpdatePageClosing() {
    return std::string(kUpdateSpacer) + kTestIndexLink + "<script src=init.js></script></BODY></HTML>";
}

std::string RebuildArchiveIndexHead(const std::string& heading, const std::string& title,
                                    const std::string& instructor) {
    const std::string page = "<html><head><title>" + title + "</title></head>" + kStylesheetLink +
                             "<body class=desktop onLoad=\"startUp();\">" + archiveIndexScript() +
                             controlcommon::PageBanner({.heading = heading, .title = title, .instructor = instructor});
    return EscapeAmpersands(page) + "<div id=\"main\"><table border=\"0\"><tr valign=top>";
}

std::string RebuildArchiveTitle(const std::string& subject, const std::string& archive) {
    // "SCIENCE_10" becomes "SCIENCE 10", then loses exactly two characters and ends as "SCIENCE "
    // with its blank. The underscores must go first, or a one-digit ending such as "_7" would not
    // read as a number.
    std::string t = replaceAll(ProperCase(subject), "_", " ");
    if (endsInNumber(t)) t.erase(t.size() - 2);
    // The second replacement is for the archive's own underscores: "grade_9" becomes "Grade 9".
    return replaceAll(ProperCase(archive) + " Archive - " + t, "_", " ");
}

bool RebuildArchive(const std::string&, const std::string& archive, const std::string& subject) {
    ModuleState& state = moduleState();
    state.courseName = subject;
    state.currentSubject = subject;
    // Not const, because GenArchivePage rewrites the title through its reference parameter.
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
    // std::copy does no bounds check, so monthNames must have room for twelve entries.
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

    // listFolder enters folders by relative name. With custom folders archiveFolderList returns
    // before its own directory change, so this walk is what brings the session to the archive
    // folder.
    session::SetFTPDirectory(state.remoteRoot);
    session::SetFTPDirectory(subject);
    session::SetFTPDirectory(archive);
    session::GetDirectoryListing("*");

    // Assigned, not appended, so text left from an earlier page is dropped; everything after this
    // line adds to it.
    state.pageBuffer = RebuildArchiveIndexHead(heading, title, instructor);
    // The folder list is an argument, so it is complete before the first column is written.
    // Positions count from 0 and control numbers from 1: of three folders with the second refused,
    // the controls are 1 and 3.
    controlcommon::AppendArchiveIndexColumns(
        state.pageBuffer, archiveFolderList(subject, archive), listFolder, controlcommon::MissingFolder::Skip,
        [&](std::size_t position, const std::string& folder) {
            // A folder passed over keeps its number free.
            AddFolderControls(subject, archive, static_cast<int>(position) + 1, folder);
        });
    state.pageBuffer += kArchiveIndexClosing;
    state.updatePageText += RebuildUpdatePageClosing();
    state.initScriptText += "}";

    // Sends both texts as they stand, so it has to follow the closings above. It handles its own
    // failures, which do not change the result returned here.
    UploadUpdatePage(subject, archive);

    try {
        // With a blank subject or archive no index page is written, and the result is still true.
        if (!platform::trim(subject).empty() && !platform::trim(archive).empty()) {
            const std::string local = MirrorFile(SiteLevel::Archive, "index.htm");
            writeOrFail(local, state.pageBuffer);
            if (session::SetFTPDirectory(RemoteFolder(SiteLevel::Archive, subject, archive)))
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
        // Declared inside the try block so that the folder is removed on success and on an
        // exception alike.
        platform::PrivateTempFolder folder;
        const std::string temp = folder.file(platform::FileSystemObject::GetTempName());
        const std::string remoteFolder = "/" + RemoteFolder(SiteLevel::Archive, subject, archive) + "/";
        // Holds references to the module state's texts, not copies. Both files go through the same
        // temporary file, one after the other.
        const struct {
            const std::string& text;
            const char* name;
        } files[] = {{state.updatePageText, "update.htm"}, {state.initScriptText, "init.js"}};
        for (const auto& file : files) {
            writeOrFail(temp, file.text);
            // If RemoteFolder already begins with a slash, the added one doubles it; the
            // replacement folds "//" into "/".
            session::FTPUploadFile(temp, replaceAll(remoteFolder + file.name, "//", "/"));
            // The mirror copy comes after the upload, so an upload that throws leaves this mirror
            // file as it was and ends the loop.
            if (!platform::FileSystemObject::CopyFile(temp, MirrorFile(SiteLevel::Archive, file.name), true))
                throw platform::RuntimeError(75, "Path/File access error");
        }
    } catch (const std::exception& e) {
        // While the wizard is deleting, the failure is passed over without a message box.
        if (!deleteInProgress()) platform::MsgBox(e.what(), platform::vbCritical, "UploadLinkfiles");
    }
}

}  // namespace archivectl
