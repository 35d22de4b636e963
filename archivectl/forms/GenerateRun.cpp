#include "GenerateRun.h"
#include "CreateRun.h"
#include "ListCombo.h"
#include "frmCreate.h"
#include "frmMsg.h"
#include "frmViewer.h"

#include "MenuPages.h"
#include "ModuleState.h"
#include "PageParts.h"
#include "SessionCalls.h"
#include "SiteTree.h"

#include "AppendArchiveIndexColumns.h"
#include "PageBanner.h"
#include "PopupScript.h"
#include "cDirList.h"

#include "FileSystemObject.h"
#include "Forms.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "Strings.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace archivectl {

namespace {

const char* const kSubjectBlank = "Subject cannot be blank.\r\nEnter a subject.\r\nie. MPM2DI\r\n(Course ID)";
const char* const kSubjectBlankTitle = "Enter a subject name";
const char* const kArchiveBlank = "Archive cannot be blank.\r\nEnter an archive.\r\nie. homework";
const char* const kArchiveBlankTitle = "Enter an archive name";

// The run leaves at once: Exit was pressed (quiet stop), the reconnection failed, or a
// month folder of the range is missing on the server (Archive Error). Each has shown what
// it has to show and left the form as that stop leaves it.
struct RunStopped {};

std::string text(const QLineEdit* field) { return field->text().toStdString(); }

void pointersToDefault(frmCreate& form) {
    platform::ui::setMousePointer(platform::ui::vbDefault);
    form.unsetCursor();
}

void enable(std::initializer_list<QWidget*> controls) {
    for (QWidget* w : controls) w->setEnabled(true);
}

// What a quiet stop and a reconnect stop give back; the busy panel and pointer stay.
void enableAfterStop(frmCreate& form) {
    enable({form.cmdGo, form.cmdView, form.FrData, form.FrScope, form.FrFiles, form.chkMenu});
}

// Gives the message loop a turn, so that Exit is seen; a set cancelFlag stops quietly.
void turnAndPoll(frmCreate& form) {
    platform::doEvents();
    if (!moduleState().cancelFlag) return;
    enableAfterStop(form);
    throw RunStopped{};
}

bool previewing() { return moduleState().previewMode; }

// Changes to the archive folder (three steps) and lists it; nothing of it is tested.
void enterArchiveFolder(const std::string& subject, const std::string& archive) {
    if (previewing()) return;
    const std::string root = moduleState().remoteRoot;
    session::passOver([&] {
        session::SetFTPDirectory(root);
        session::SetFTPDirectory(subject);
        session::SetFTPDirectory(archive);
        session::GetDirectoryListing("*");
    });
}

std::int16_t monthOrderAt(int position) {
    if (position < 0 || position > 11) throw platform::RuntimeError::subscriptOutOfRange();
    return moduleState().monthOrder[static_cast<std::size_t>(position)];
}

const std::string& monthNameOf(std::int64_t month) {
    if (month < 1 || month > 12) throw platform::RuntimeError::subscriptOutOfRange();
    return moduleState().monthNames[static_cast<std::size_t>(month - 1)];
}

// Steps 6 and 7: the subject's stored range into the four lists (hidden in generate mode).
void loadDateRange(frmCreate& form, const std::string& subject) {
    struct Entry {
        const char* key;
        ListCombo* list;
        bool month;
    } entries[] = {{"startMonth", form.cbStartMonth, true},
                   {"startYear", form.cbStartYear, false},
                   {"endMonth", form.cbEndMonth, true},
                   {"endYear", form.cbEndYear, false}};
    for (const Entry& e : entries) {
        const std::string value = ReadSetting(subject, e.key);
        if (value.empty()) continue;
        const std::string item = e.month ? monthNameOf(platform::valInt(value)) : value;
        e.list->setListIndex(form.getIndex(*e.list, item));
    }
    for (ListCombo* list : {form.cbStartMonth, form.cbEndMonth, form.cbStartYear, form.cbEndYear})
        list->setListIndex(form.getIndex(*list, list->text()));
}

// The blank page at each unticked level, when "&Blank UnChecked Files" is ticked.
void blankUncheckedLevels(frmCreate& form, const std::string& S, const std::string& A) {
    ModuleState& state = moduleState();
    state.pageBuffer = kBlankPage;
    if (!form.chkMenu->isChecked()) return;
    const std::string R = state.remoteRoot;
    // Uploads and deletions of the blank pages are not looked at.
    auto put = [](const std::string& local, const std::string& remote) {
        session::passOver([&] { session::FTPUploadFile(local, remote); });
    };
    auto remove = [](const std::string& remote) { session::passOver([&] { session::DeleteFTPFile(remote); }); };

    if (!form.chkMainM->isChecked()) {
        const std::string local = state.programFolder + "index.htm";
        WritePageFile(local, state.pageBuffer);
        if (!previewing()) {
            put(local, R + "/" + "index.htm");
            remove(R + "/" + "index.xml");
            remove(R + "/" + "index.xsl");
        }
    }
    if (!form.chkArchM->isChecked()) {
        const std::string local = state.programFolder + "Course\\index.htm";
        WritePageFile(local, state.pageBuffer);
        if (!previewing()) {
            put(local, R + "/" + S + "/" + "index.htm");
            remove(R + "/" + S + "/" + "index.xml");
            remove(R + "/" + S + "/" + "index.xsl");
        }
    }
    if (!form.chkArch->isChecked()) {
        const std::string index = state.programFolder + "Course\\Archive\\index.htm";
        const std::string update = state.programFolder + "Course\\Archive\\update.htm";
        WritePageFile(index, state.pageBuffer);
        WritePageFile(update, state.pageBuffer);
        if (!previewing()) {
            const std::string folder = R + "/" + S + "/" + A;
            put(index, folder + "/index.htm");
            put(update, folder + "/update.htm");
            for (const char* name : {"/index.xml", "/index.xsl", "/update.xml", "/update.xsl"}) remove(folder + name);
        }
    }
}

// The archive index page of the Generate run up to its folder columns, "&" left as it is.
std::string archiveIndexHead(const std::string& title, const std::string& heading, const std::string& instructor) {
    return "<html><head><title>" + title + "</title></head>" +
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"archive.css\"/><body class=\"desktop\">" +
           controlcommon::PopupScript({.open = "<script>  ", .declaresVariables = false, .windowName = "pop_pageL"}) +
           controlcommon::PageBanner({.heading = heading,
                                      .title = title,
                                      .instructor = instructor,
                                      .logoImage = "<img src=\"logo.gif\" border=\"0\"></img>"}) +
           "<div id=\"main\"><table border=\"0\"><tr valign=\"top\">";
}

// A folder's listing, entered from the archive folder; null when it cannot be entered.
std::shared_ptr<const ftpclient::cDirList> listFolder(const std::string& folder) {
    if (!session::passOver([&] { return session::SetFTPDirectory(folder); }, false)) return nullptr;
    std::shared_ptr<const ftpclient::cDirList> listing = session::GetDirectoryListing("*");
    session::SetFTPDirectory("..");
    return listing;
}

// The Archive Error stop: the form stays off and the busy panel shown; Exit leaves it.
[[noreturn]] void archiveError(frmCreate& form) {
    pointersToDefault(form);
    platform::MsgBox("Error in folders on server.\r\nPlease re-create the archive folders.", platform::vbCritical,
                     "Archive Error");
    throw RunStopped{};
}

// Steps 15 and 16: the columns of the month range or of the custom folders.
void folderColumns(frmCreate& form, int startMonth, const std::string& startYear, int endMonth,
                   const std::string& endYear) {
    ModuleState& state = moduleState();
    if (!state.useCustomFolders) {
        std::vector<std::string> folders;
        for (const RangeMonth& m : MonthRange(startMonth, startYear, endMonth, endYear))
            folders.push_back(state.monthNames[static_cast<std::size_t>(m.month)] + "_" + m.year);
        if (!controlcommon::AppendArchiveIndexColumns(state.pageBuffer, folders, listFolder,
                                                      controlcommon::MissingFolder::Stop))
            archiveError(form);
        turnAndPoll(form);
    }
    if (state.useCustomFolders) {
        turnAndPoll(form);
        // A missing custom folder gets no column.
        controlcommon::AppendArchiveIndexColumns(state.pageBuffer, CustomFolderNames(), listFolder);
    }
}

// The page into the mirror and, when that worked, onto the server. A page that
// could not be written is not uploaded: the copy in the mirror would be an older page.
void writeArchiveIndex(const std::string& S, const std::string& A) {
    ModuleState& state = moduleState();
    if (platform::trim(S).empty() || platform::trim(A).empty()) return;
    const std::string local = state.programFolder + "Course\\Archive\\index.htm";
    if (!WritePageFile(local, state.pageBuffer)) {
        EnsureMirrorFolders();
        if (!WritePageFile(local, state.pageBuffer)) {
            platform::MsgBox("The archive index page could not be written to " + local + ".", platform::vbCritical,
                             "Path/File access error");
            return;
        }
    }
    if (previewing()) return;
    const bool entered = session::passOver(
        [&] { return session::SetFTPDirectory(RemoteFolder(SiteLevel::Archive, S, A)); }, false);
    if (entered) session::passOver([&] { session::FTPUploadFile(local, "index.htm"); });
}

// The steps of the Generate run after the common part.
void generateSteps(frmCreate& form) {
    ModuleState& state = moduleState();
    state.cancelFlag = false;
    form.cmdView->setEnabled(false);
    QFrame* panel = form.FrMsg;
    platform::ui::setTopTwips(panel, form.heightTwips() / 2 - platform::ui::heightTwips(panel) / 2 - 300);
    platform::ui::setLeftTwips(panel, form.widthTwips() / 2 - platform::ui::widthTwips(panel) / 2 - 300);
    panel->show();
    panel->raise();
    form.setCursor(Qt::WaitCursor);
    platform::ui::setMousePointer(platform::ui::vbHourglass);

    const std::string S = text(form.txtCourse);
    const std::string A = text(form.txtMainDir);
    enterArchiveFolder(S, A);
    turnAndPoll(form);
    form.loadCourseDirs(S, A);
    loadDateRange(form, S);
    turnAndPoll(form);

    const std::string endYear = form.cbEndYear->text();
    const int endMonth = monthOrderAt(form.getIndex(*form.cbEndMonth, form.cbEndMonth->text()));
    const std::string startYear = form.cbStartYear->text();
    const int startMonth = monthOrderAt(form.cbStartMonth->listIndex());

    const std::string heading = text(form.txtHeading);
    const std::string instructor = text(form.txtInstructor);
    if (form.chkMainM->isChecked()) GenMainMenu(heading, instructor);
    if (form.chkArchM->isChecked()) GenCourseMenu(S, heading, instructor, 1);
    blankUncheckedLevels(form, S, A);
    turnAndPoll(form);

    if (!form.chkArch->isChecked()) {
        form.uploadMainFiles();
        form.FrMsg->hide();
        pointersToDefault(form);
        const bool any = form.chkArch->checkState() == Qt::Checked || form.chkArchM->checkState() == Qt::Checked ||
                         form.chkMainM->checkState() == Qt::Checked || form.chkMenu->checkState() == Qt::Checked;
        if (any && !previewing())
            platform::MsgBox("Archive pages have been created.", platform::vbInformation, "Generate Vellumo Pages");
        enable({form.cmdGo, form.cmdView, form.FrData, form.FrFiles, form.FrScope, form.chkMenu});
        return;
    }

    if (!previewing()) {
        if (session::passOver([] { return session::GetFTPDirectory(); }, std::string()).empty()) {
            state.statusMode = 0;
            platform::ui::Forms::get<frmMsg>().showModal();
            if (state.connectFailed) {
                enableAfterStop(form);
                throw RunStopped{};
            }
        }
        turnAndPoll(form);
        enterArchiveFolder(S, A);
    }
    state.pageBuffer = archiveIndexHead(text(form.txtTitle), heading, instructor);
    if (!previewing()) folderColumns(form, startMonth, startYear, endMonth, endYear);
    state.pageBuffer += kArchiveIndexClosing;
    writeArchiveIndex(S, A);

    turnAndPoll(form);
    form.uploadMainFiles();
    form.GenPage(platform::trim(S), platform::trim(A), form.chkMenu->isChecked() ? 1 : 0);
    pointersToDefault(form);
    form.FrMsg->hide();
    enable({form.cmdGo, form.cmdView, form.FrScope, form.FrFiles, form.FrData, form.chkMenu});
    if (!previewing() && !state.cancelFlag)
        platform::MsgBox("Done.", platform::vbInformation, "Genarate Vellumo Pages");
    EndRun(form);
}

bool blankCheck(const std::string& value, QWidget* focus, const char* message, const char* title) {
    if (!platform::trim(value).empty()) return true;
    platform::MsgBox(message, platform::vbCritical, title);
    focus->setFocus();
    return false;
}

// previewMode for the length of a Preview, also when it ends by a failure.
struct PreviewScope {
    PreviewScope() { moduleState().previewMode = true; }
    ~PreviewScope() { moduleState().previewMode = false; }
};

}  // namespace

void GenerateRun(frmCreate& form) {
    try {
        if (!RunChecksAndConnect(form)) return;
        generateSteps(form);
    } catch (const RunStopped&) {
    } catch (const std::exception& failure) {
        RunFailed(form, failure);
    }
}

void PreviewRun(frmCreate& form) {
    if (!blankCheck(text(form.txtCourse), form.cbDir, kSubjectBlank, kSubjectBlankTitle)) return;
    if (!blankCheck(form.cbDir->text(), form.cbDir, kSubjectBlank, kSubjectBlankTitle)) return;
    if (!blankCheck(text(form.txtMainDir), form.cbarch, kArchiveBlank, kArchiveBlankTitle)) return;
    if (!blankCheck(form.cbarch->text(), form.cbarch, kArchiveBlank, kArchiveBlankTitle)) return;

    PreviewScope preview;
    // Touching the viewer loads it, in preview mode.
    platform::ui::Forms::get<frmViewer>().chkpopup->setVisible(false);
    form.cmdGo_Click();
    pointersToDefault(form);
    frmViewer& viewer = platform::ui::Forms::get<frmViewer>();
    viewer.cbSubject->setVisible(false);
    viewer.cbArchive->setVisible(false);
    viewer.showModal();
    form.FrMsg->hide();
    enable({form.FrFiles, form.FrScope, form.FrData});
}

}  // namespace archivectl
