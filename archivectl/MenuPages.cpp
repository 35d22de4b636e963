/*
 * Builds the two menu pages as single strings, writes them to the local mirror and uploads them to
 * the FTP server. A page is a head, one row per list entry read from the settings, and a fixed
 * tail; the head is ampersand-escaped as a whole, while the rows are escaped piece by piece before
 * they are appended. Both writers finish the local files before any remote call and stop there in
 * preview mode. The remote steps share moduleState(), above all remoteRoot and connectFailed, and
 * run through session::passOver with fallback results, so a writer carries on to its single
 * reconnect.
 */
#include "MenuPages.h"

#include "PageBanner.h"
#include "PopupScript.h"

#include "CMVCryptInterface.h"
#include "CryptClient.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PageParts.h"
#include "PageText.h"
#include "Profile.h"
#include "SessionCalls.h"
#include "SettingsStore.h"
#include "SiteTree.h"
#include "Strings.h"

#include <cctype>
#include <optional>

namespace archivectl {

namespace {

using ftpclient::DisplayName;
using ftpclient::EscapeAmpersands;
using ftpclient::JsEscape;
using ftpclient::ProperCase;
using platform::replaceAll;

// The order matters: uploadMenuFiles returns the result for the last name, so index.xsl decides.
const char* const kMenuFiles[] = {"index.htm", "index.xml", "index.xsl"};

// The fixed parts of a menu page head; the two menus differ only in these values.
struct MenuHeadValues {
    std::string titleElement;  // "<html><head><title>...</title></head>"
    std::string scriptOpen;    // "<script>  " or "<script>"
    std::string windowName;    // pop_pageM, pop_pageD
    std::string popupPicture;  // images/popup.gif, ../images/popup.gif
    std::string menuTitle;     // "Main", the subject
};

std::string menuPageHead(const MenuHeadValues& v, const std::string& heading, const std::string& instructor) {
    std::string page = v.titleElement;
    page += "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";
    page += "<body class=\"desktop\" onLoad=\"startUp();\">";
    page += controlcommon::PopupScript(
        {.open = v.scriptOpen,
         .declaresVariables = true,
         .windowName = v.windowName,
         .cookie = controlcommon::PopupChoiceCookie{.library = ftpclient::LibraryVariant::ArchiveControl}});
    page += controlcommon::PageBanner({.heading = heading,
                                       .title = "MENU - " + v.menuTitle,
                                       .instructor = instructor,
                                       .popupPicture = v.popupPicture});
    page += "<div id=\"menubox1\"></div><div id=\"menubox2\"></div><div id=\"menubox\"><span><table><tr>"
            "  <td class=\"mchar\" valign=\"top\"><img src=\"menuchar.gif\" border=\"0\"/></td>"
            "  <td valign=\"center\">    <table>";
    // Escaping covers the whole head, so heading, instructor and title must arrive raw; an "&#38;"
    // passed in would have its ampersand escaped again. Rows are added later and must bring their
    // own escaping.
    return EscapeAmpersands(page);
}

// A bare name: the file of that name in the Windows folder.
std::string settingsFile() { return kSettingsFile; }

// A value read as the menu writers read it: 255-character buffer, cut at NUL, not trimmed.
std::string readRaw(const std::string& section, const std::string& key, const std::string& fallback,
                    const std::string& file) {
    // Callers pass "--" as the fallback, which lets them tell a missing key from one stored with
    // an empty value.
    return platform::cutAtNul(platform::GetPrivateProfileString(section, key, fallback, 255, file));
}

// The entries of a list stem0, stem1, ... as the menus take them: count rows, each the next
// non-empty entry (index up to 1000); key of the index found is passed along.
template <typename AppendRow>
void forEachListRow(const std::string& section, const std::string& stem, const std::string& countKey,
                    AppendRow appendRow) {
    // The count is the number of rows, not the highest index. With a count of 2 and entries at 0
    // and 2, the first pass stops at 0 and sets next to 1; the second skips the empty 1 and stops
    // at 2.
    const std::int64_t n = platform::valInt(ReadSetting(section, countKey));
    int next = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        int k = next;
        std::string entry;
        for (; k <= 1000; ++k) {
            entry = ReadSetting(section, stem + std::to_string(k));
            if (!entry.empty()) break;
        }
        // Starting past the index just used keeps an entry from being listed twice.
        next = k + 1;
        appendRow(k, entry);
    }
}

std::string settingsKeyOrEmpty() {
    return session::passOver([] { return settingsKey(); }, std::string());
}

// The stored FTP site of the current subject, decrypted; nothing when none is stored.
std::optional<std::string> storedSiteOfCurrentSubject(const std::string& key) {
    ModuleState& state = moduleState();
    const std::string stored = readRaw(state.currentSubject, "ftpSite", "--", settingsFile());
    // Nothing stored and a failed decryption stay distinct: the first gives nullopt, and
    // recomputeRemoteRoot then keeps the old root; the second gives an empty string, which has no
    // slash and leads to the login folder's VL.
    if (stored == "--") return std::nullopt;
    return session::passOver(
        [&] {
            // The crypt object is created on first need and kept in the module state for later
            // calls.
            if (!state.cryptObject) state.cryptObject = mvcrypt::createCMVCrypt();
            return state.cryptObject->DecryptText(stored, key);
        },
        std::string());
}

std::string currentFolderOrEmpty() {
    return session::passOver([] { return session::GetFTPDirectory(); }, std::string());
}

void reconnectThroughStatusDialog() {
    moduleState().statusMode = 0;
    session::passOver([] { archiveLibraryContext().reconnect(); });
}

// remoteRoot from the current subject's stored site, the path found again below the login folder.
void recomputeRemoteRoot(const std::string& key) {
    ModuleState& state = moduleState();
    const std::optional<std::string> site = storedSiteOfCurrentSubject(key);
    if (!site) return;
    // inStr counts from 1 and gives 0 for no match, hence the p - 1 below, which keeps the slash:
    // "host/web" gives the path "/web".
    const std::size_t p = platform::inStr(1, *site, "/");
    if (p == 0) {
        state.remoteRoot = replaceAll(state.ftpHome + "/VL", "//", "/");
        return;
    }
    std::string path = site->substr(p - 1);
    std::string cur = currentFolderOrEmpty();
    // An empty folder is taken as a lost session: one reconnect, one more read. If that is empty
    // as well, the stored path is used on its own.
    if (cur.empty()) {
        reconnectThroughStatusDialog();
        cur = currentFolderOrEmpty();
    }
    // Three cases for the path "/web". A current folder that begins with it leaves it alone.
    // "/home/u" does not contain it, so the two are joined to "/home/u/web". In "/home/u/web/x" it
    // is found at position 8, so the first 7 characters go in front, again giving "/home/u/web"
    // and dropping what follows.
    if (cur.rfind(path, 0) != 0) {
        const std::size_t q = platform::inStr(1, cur, path);
        path = (q <= 1) ? cur + path : cur.substr(0, q - 1) + path;
    }
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    // A login folder of "/" would otherwise give "//path/VL", which no folder read back equals.
    state.remoteRoot = replaceAll("/" + path + "/VL", "//", "/");
}

// Uploads the three menu files of a mirror folder to the current remote folder; the last result.
bool uploadMenuFiles(SiteLevel level) {
    bool ok = false;
    // A failed upload does not end the loop; the remaining files are still tried.
    for (const char* name : kMenuFiles)
        ok = session::passOver([&] { return session::FTPUploadFile(MirrorFile(level, name), name); }, false);
    return ok;
}

bool folderReadBackEquals(const std::string& folder) {
    // The expected name gets a leading slash when it lacks one, so "web/VL" matches a server that
    // reports "/web/VL". Otherwise the comparison is exact, including case and any trailing slash.
    const std::string expected = (!folder.empty() && folder[0] == '/') ? folder : "/" + folder;
    return currentFolderOrEmpty() == expected;
}

// One reconnect through the status dialog, then the uploads again when the folder is reached.
void reconnectAndUpload(const std::string& folder, SiteLevel level) {
    reconnectThroughStatusDialog();
    if (moduleState().connectFailed) return;
    // The result of the folder change is dropped on purpose of the next line: the folder read back
    // decides, so nothing is uploaded into whatever folder the new session happens to start in.
    session::passOver([&] { return session::SetFTPDirectory(folder); }, false);
    if (folderReadBackEquals(folder)) uploadMenuFiles(level);
}

void writeMenuFiles(SiteLevel level, const std::string& page, bool withVariants) {
    WritePageFile(MirrorFile(level, "index.htm"), page);
    if (!withVariants) return;
    WritePageFile(MirrorFile(level, "index.xml"), XmlVariantText("index.xsl"));
    // The stylesheet carries the page itself, so it has to be built from the same text as
    // index.htm or the two forms drift apart.
    WritePageFile(MirrorFile(level, "index.xsl"), XslVariantText(MenuXslPageText(page)));
}

}  // namespace

std::string MainMenuPageHead(const std::string& heading, const std::string& instructor) {
    return menuPageHead({"<html><head><title>Vellumo</title></head>", "<script>  ", "pop_pageM", "images/popup.gif",
                         "Main"},
                        heading, instructor);
}

std::string CourseMenuPageHead(const std::string& subject, const std::string& heading,
                               const std::string& instructor) {
    // The browser title keeps the subject as stored, while the banner shows spaces: "SCIENCE_10"
    // gives "Vellumo - SCIENCE_10" and "MENU - SCIENCE 10". The picture path climbs one level
    // because this page lies in a subject folder.
    return menuPageHead({"<html><head><title>Vellumo - " + subject + "</title></head>", "<script>", "pop_pageD",
                         "../images/popup.gif", replaceAll(subject, "_", " ")},
                        heading, instructor);
}

std::string MenuRow(const std::string& link, const std::string& displayName) {
    // Only the link passes through JsEscape, since it sits inside a quoted script string where an
    // apostrophe would end the argument. The blank is written as "&#160;" because the same text
    // must parse as XML, which does not define "&nbsp;".
    return "    <tr><td><span class=\"mitm\">&#160;</span><a href=\"#\" onClick=\"doPopup('" + JsEscape(link) +
           "');\">" + displayName + "</a></td></tr>";
}

bool HasUrlScheme(const std::string& address) {
    const std::size_t colon = address.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        // The cast is needed because the cctype functions are undefined for negative char values,
        // which bytes above 127 can be.
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string SubjectWebLink(const std::string& webAddress, const std::string& subject) {
    std::string link = webAddress;
    if (link.empty() || link.back() != '/') link += "/";
    link += "VL/" + subject;
    return HasUrlScheme(link) ? link : "http://" + link;
}

std::string MainMenuRow(const std::string& subject, const std::string& webAddress) {
    const std::string link = webAddress.empty() ? subject : SubjectWebLink(webAddress, subject);
    return MenuRow(EscapeAmpersands(link), EscapeAmpersands(DisplayName(subject)));
}

std::string CourseMenuRow(const std::string& archive) {
    // Lower-casing after the escape is harmless because "&#38;" has no letters. The name is put in
    // proper case before its escape: "grade_9" links to "grade_9" and shows as "Grade 9".
    return MenuRow(platform::lowerCase(EscapeAmpersands(archive)),
                   EscapeAmpersands(ProperCase(DisplayName(archive))));
}

std::string MarksRows(const std::string& userId, const std::string& subject) {
    const std::string base = kMarksServiceBase;
    // The separator is already in its escaped form, since these rows join the page after the head
    // was escaped.
    const std::string marks = base + "/pnrapp/app_marksn.aspx?u=" + userId + "&#38;c=" + subject;
    const std::string logoff = base + "/pnrapp/app_logoutn.aspx?u=" + userId;
    const std::string start = "<tr><td><span class=\"mitm\">&#160;</span><a href=\"#\" onClick=\"doPopup('";
    return start + JsEscape(marks) + "');\">Marks</a></td></tr>" + start + JsEscape(logoff) +
           "');\">Logoff</a></td></tr>";
}

std::string MenuPageTail() { return "    </table>  </td></tr></table></span></div></body></html>"; }

std::string MenuXslPageText(const std::string& pageText) {
    // Both replacements match the popup script's text to the letter. If PopupScript changes its
    // spelling or spacing, nothing is replaced and the links of the stylesheet page lead to the
    // plain folder again.
    const std::string opened = replaceAll(pageText, "window.open(p,", "window.open(p + \"/index.xml\",");
    return replaceAll(opened, "location.href = p;", "location.href = p + \"/index.xml\";");
}

void GenMainMenu(const std::string& heading, const std::string& instructor) {
    ModuleState& state = moduleState();
    const std::string key = settingsKeyOrEmpty();

    std::string page = MainMenuPageHead(heading, instructor);
    forEachListRow(kSettingsSection, "course", "numClasses", [&](int k, const std::string& subject) {
        // k is the index where the subject was found, not the row number, so burl1 stays paired
        // with course1 even when course0 is empty.
        page += MainMenuRow(subject, ReadSetting(kSettingsSection, "burl" + std::to_string(k)));
    });
    page += MenuPageTail();

    // A preview leaves the XML and XSL variants of the site level as they are.
    writeMenuFiles(SiteLevel::Site, page, !state.previewMode);
    if (state.previewMode) return;

    recomputeRemoteRoot(key);
    // The copy makes the first attempt and the retry aim at the same folder.
    const std::string root = state.remoteRoot;
    bool ok = session::passOver([&] { return session::SetFTPDirectory(root); }, false);
    if (ok) ok = uploadMenuFiles(SiteLevel::Site);
    // Reached when the folder change or the last upload failed.
    if (!ok) reconnectAndUpload(root, SiteLevel::Site);
}

void GenCourseMenu(const std::string& subject, const std::string& heading, const std::string& instructor,
                   std::int16_t marks) {
    ModuleState& state = moduleState();

    std::string page = CourseMenuPageHead(subject, heading, instructor);
    forEachListRow(subject, "dir", "numDirs",
                   [&](int, const std::string& archive) { page += CourseMenuRow(archive); });

    std::string userId = readRaw(kSettingsSection, "userid", "--", settingsFile());
    if (userId == "--") userId.clear();
    // The question appears only when the caller asks for the links and Pinaroll.ini has a student
    // entry in its Reports section.
    if (marks == 1 && readRaw("Reports", "student", "--", "Pinaroll.ini") != "--") {
        userId = platform::trim(platform::InputBox(
            "Please enter your Mardelvo Pinaroll userid\r\nOR\r\npress the cancel button to omit this link.",
            "Pinaroll Website Integration", userId));
        // Cancelling gives an empty text, as does an entry of blanks after trimming. Either way
        // the rows are left out and the stored userid is not overwritten.
        if (!userId.empty()) {
            WriteSetting(kSettingsSection, "userid", userId);
            page += MarksRows(userId, state.currentSubject);
        }
    }
    page += MenuPageTail();

    // A blank subject has no folder to write to, so the page is dropped here, before any file or
    // remote call.
    if (platform::trim(subject).empty()) return;
    writeMenuFiles(SiteLevel::Subject, page, true);
    if (state.previewMode) return;

    const std::string folder = RemoteFolder(SiteLevel::Subject, subject);
    // Here the reconnect depends on the folder change alone; the upload result is not consulted.
    if (session::passOver([&] { return session::SetFTPDirectory(folder); }, false))
        uploadMenuFiles(SiteLevel::Subject);
    else
        reconnectAndUpload(folder, SiteLevel::Subject);
}

void InstallMenuPageHooks() {
    ModuleHooks& hooks = moduleState().hooks;
    hooks.genMainMenu = [](const std::string& heading, const std::string& instructor) {
        GenMainMenu(heading, instructor);
        // The hook reports true once the writer returns, whatever became of the upload.
        return true;
    };
    hooks.genCourseMenu = [](const std::string& subject, const std::string& heading, const std::string& instructor,
                             int marks) {
        GenCourseMenu(subject, heading, instructor, static_cast<std::int16_t>(marks));
        return true;
    };
}

}  // namespace archivectl
