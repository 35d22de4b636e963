#include "ArchiveIndexRefresh.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "PathProcedures.h"
#include "ScreenPointer.h"
#include "SettingsReaders.h"

#include "AppendArchiveIndexColumns.h"
#include "ArchiveMonthRange.h"
#include "PageBanner.h"
#include "PopupScript.h"
#include "WritePageFile.h"
#include "XmlVariantText.h"
#include "XslVariantText.h"

#include "MessageBox.h"
#include "PageText.h"
#include "PathMapper.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "cDirList.h"
#include "cFTP.h"

#include <algorithm>
#include <array>

namespace filemanager {

namespace {

const std::array<std::string, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

const char* const kIndexFiles[] = {"index.htm", "index.xml", "index.xsl"};

ftpclient::cFTP& session() {
    ModuleState& state = moduleState();
    if (!state.ftpSession) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return *state.ftpSession;
}

bool sessionLost() { return session().GetFTPDirectory().empty(); }

bool beginsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The mirror's copy of an archive index file, as a host path.
std::string mirrorFile(const std::string& name) {
    return platform::hostPath(moduleState().programFolder + "Course\\Archive\\" + name);
}

// The folder's listing; an empty list when the server gave none.
std::shared_ptr<ftpclient::cDirList> listCurrentFolder() {
    ftpclient::cFTP& ftp = session();
    std::shared_ptr<ftpclient::cDirList> list = ftp.GetDirectoryListing("*");
    if (!list) list = ftp.Directory();
    if (!list) list = std::make_shared<ftpclient::cDirList>();
    return list;
}

// The folder's listing, entered from the archive folder; null when it cannot be entered.
std::shared_ptr<const ftpclient::cDirList> listFolder(const std::string& folder) {
    ftpclient::cFTP& ftp = session();
    if (!ftp.SetFTPDirectory(folder)) return nullptr;
    std::shared_ptr<const ftpclient::cDirList> list = listCurrentFolder();
    ftp.SetFTPDirectory("..");
    return list;
}

// The custom folders that are set, in their order.
std::vector<std::string> customFolderList() {
    const std::vector<std::string>& custom = moduleState().customFolders;
    std::vector<std::string> folders;
    for (std::size_t j = 1; j <= 12 && j < custom.size(); ++j)
        if (!custom[j].empty()) folders.push_back(custom[j]);
    return folders;
}

void writeOrFail(const std::string& name, const std::string& text) {
    if (!controlcommon::WritePageFile(mirrorFile(name), text)) throw platform::RuntimeError(75, "Path/File access error");
}

void showIndexNotUploaded(const std::string& failed) {
    showHourglass(false);
    platform::MsgBox("The archive index page could not be updated on the webserver.\r\nNot uploaded: " + failed,
                     platform::vbExclamation, "Update");
}

// Each file goes up under a temporary name and replaces the one on the server only once it
// has arrived, so the page that stands is never deleted first: a refused upload keeps it.
void uploadIndexFiles(const std::string& archiveFolder) {
    ModuleState& state = moduleState();
    state.cancelFlag = false;
    std::string failed;
    if (!session().SetFTPDirectory(archiveFolder)) {
        for (const char* name : kIndexFiles) failed += (failed.empty() ? "" : ", ") + std::string(name);
        state.indexUploadFailed = true;
        showIndexNotUploaded(failed);
        return;
    }
    for (const char* name : kIndexFiles) {
        if (sessionLost()) {
            CheckConnection();
            session().SetFTPDirectory(archiveFolder);
        }
        if (session().FTPUploadFile(mirrorFile(name), name)) continue;
        state.indexUploadFailed = true;
        failed += (failed.empty() ? "" : ", ") + std::string(name);
    }
    if (!failed.empty()) showIndexNotUploaded(failed);
}

}  // namespace

std::string ArchiveIndexTitle(const std::string& archive, const std::string& subject) {
    std::string title = platform::upperCase(archive.substr(0, 1)) + (archive.empty() ? "" : archive.substr(1));
    title += " Archive - " + subject;
    return ftpclient::ProperCase(platform::replaceAll(title, "_", " "));
}

std::string ArchiveIndexHeading(const std::string& school, const std::string& dept) {
    return school + " - " + platform::upperCase(dept);
}

std::string ArchiveIndexHead(const std::string& title, const std::string& heading, const std::string& teacher) {
    std::string page = "<html><head><title>" + title + "</title>";
    page += "<meta name=\"description\" content=\"Mardelvo Vellumo\"></meta>";
    page += "<meta name=\"robots\" content=\"none\"></meta>";
    page += "<meta name=\"googlebot\" content=\"noarchive\"></meta>";
    page += "<meta http-equiv=\"cache-control\" content=\"no-cache\"></meta>";
    page += "<meta http-equiv=\"pragma\" content=\"no-cache\"></meta>";
    page += "<meta http-equiv=\"expires\" content=\"-1\"></meta>";
    page += "</head>";
    page += "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/>";
    page += "<body class=\"desktop\" onLoad=\"startUp();\">";
    page += controlcommon::PopupScript({.open = "<script>",
                                        .declaresVariables = true,
                                        .windowName = "pop_pageL",
                                        .cookie = controlcommon::PopupChoiceCookie{
                                            .library = ftpclient::LibraryVariant::FileManager}});
    page += controlcommon::PageBanner({.heading = heading, .title = title, .instructor = teacher});
    return ftpclient::EscapeAmpersands(page);
}

std::string ArchiveIndexTail() {
    return "</tr></table></div></body><head><meta http-equiv=\"pragma\" content=\"no-cache\"></meta>"
           "<meta http-equiv=\"expires\" content=\"-1\"></meta></head></html>";
}

std::vector<std::string> ArchiveMonthFolders(const std::string& startMonth, const std::string& startYear,
                                             const std::string& endMonth, const std::string& endYear) {
    std::vector<std::string> folders;
    for (const controlcommon::ArchiveMonth& m : controlcommon::ArchiveMonthRange(
             platform::valInt(startMonth) - 1, startYear, platform::valInt(endMonth) - 1, endYear))
        folders.push_back(kMonthNames[static_cast<std::size_t>(m.month)] + "_" + m.year);
    return folders;
}

bool GenArchiveIndex() {
    ModuleState& state = moduleState();
    ReadCourseDirs(state.currentSubject, state.currentArchive);
    try {
        if (!beginsWith(state.remoteParentDir, state.startFolder))
            state.remoteParentDir = FoldSlashes(state.startFolder + state.remoteParentDir);
        state.remoteRoot = FoldSlashes("/" + state.remoteRoot);
        if (!beginsWith(state.remoteRoot, state.startFolder))
            state.remoteRoot = FoldSlashes(state.startFolder + state.remoteRoot);

        // The folders are entered from the archive folder; without it the page would lose
        // every column, so the page that stands is kept.
        if (!session().SetFTPDirectory(state.remoteParentDir)) return false;
        listCurrentFolder();

        const CourseSettings& course = state.courseSettings;
        const std::string title = ArchiveIndexTitle(state.currentArchive, state.currentSubject);
        state.pageBuffer = ArchiveIndexHead(title, ArchiveIndexHeading(course.school, course.dept), course.tName);
        state.pageBuffer += "<div id=\"main\"><table border=\"0\"><tr valign=\"top\">";
        const std::vector<std::string> folders =
            state.useCustomFolders
                ? customFolderList()
                : ArchiveMonthFolders(course.startMonth, course.startYear, course.endMonth, course.endYear);
        controlcommon::AppendArchiveIndexColumns(state.pageBuffer, folders, listFolder);
        state.pageBuffer += ArchiveIndexTail();

        if (!platform::trim(state.currentSubject).empty() && !platform::trim(state.currentArchive).empty()) {
            writeOrFail(kIndexFiles[0], state.pageBuffer);
            writeOrFail(kIndexFiles[1], controlcommon::XmlVariantText("index.xsl"));
            writeOrFail(kIndexFiles[2], controlcommon::XslVariantText(state.pageBuffer));
            // Into the archive folder the columns were listed from: after a reconnect remoteRoot
            // names the folder in front of VL, which holds no archive.
            uploadIndexFiles(state.remoteParentDir);
        }
        return true;
    } catch (const std::exception& failure) {
        platform::MsgBox(failure.what(), platform::vbOKOnly, kProgramTitle);
        return false;
    }
}

void UpdateArchiveIndex() {
    ModuleState& state = moduleState();
    std::copy(kMonthNames.begin(), kMonthNames.end(), state.monthNames.begin());
    try {
        if (sessionLost()) {
            const std::string subject = state.currentSubject;
            ReadArchiveSettings(subject);
            if (sessionLost()) CheckConnection();
            if (sessionLost()) return;
            // The paths were built before the login folder was known; build them again under it.
            ReadArchiveSettings(subject);
        }
        showHourglass(true);
        GenArchiveIndex();
        showHourglass(false);
    } catch (const platform::RuntimeError& failure) {
        showHourglass(false);
        if (failure.number() == 91)
            platform::MsgBox("Must get a connection first.", platform::vbCritical, "Update");
    } catch (const std::exception&) {
        showHourglass(false);
    }
}

}  // namespace filemanager
