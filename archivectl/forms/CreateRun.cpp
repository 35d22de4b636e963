#include "CreateRun.h"
#include "frmCreate.h"
#include "frmMsg.h"
#include "ListCombo.h"

#include "ListHelpers.h"
#include "ModuleState.h"
#include "SettingsStore.h"
#include "SiteTree.h"
#include "SkinUpload.h"

#include "CryptClient.h"
#include "FileSystemObject.h"
#include "Forms.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "RuntimeError.h"
#include "Screen.h"
#include "Strings.h"
#include "Twips.h"
#include "cFTP.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace archivectl {

namespace {

const char* const kCreateTitle = "Create Framework";
// The subject name that no section of Vellumo.ini has: Connect then uses the form's values.
const std::string kNoSection("|\0", 2);

struct CheckMessage {
    const char* text;
    const char* title;
};
const CheckMessage kSubjectBlank{"Subject cannot be blank.\r\nEnter a subject.\r\nie. MPM2DI\r\n(Course ID)",
                                 "Enter a subject name"};
const CheckMessage kArchiveBlank{"Archive cannot be blank.\r\nEnter an archive.\r\nie. homework",
                                 "Enter an archive name"};
const CheckMessage kSubjectInvalid{"Course Name contains invalid characters or is greater than 64 chars.",
                                   "Validation"};
const CheckMessage kArchiveInvalid{"Archive Name contains invalid characters or is greater than 64 chars.",
                                   "Validation"};

// The settings key of the run in progress, taken once at its start.
std::string& runKey() {
    static std::string key;
    return key;
}

std::string text(const QLineEdit* field) { return field->text().toStdString(); }
void setText(QLineEdit* field, const std::string& value) { field->setText(QString::fromStdString(value)); }

void pointersToDefault(frmCreate& form) {
    platform::ui::setMousePointer(platform::ui::vbDefault);
    form.unsetCursor();
}

void hourglass(frmCreate& form) {
    platform::ui::setMousePointer(platform::ui::vbHourglass);
    form.setCursor(Qt::WaitCursor);
}

// The library's FTP client; a missing one (released by a failed connection) is replaced,
// so that the step that needs it runs once more on the new object and never loops.
std::shared_ptr<ftpclient::cFTP> ftp() {
    ModuleState& state = moduleState();
    if (!state.ftpSession) state.ftpSession = std::make_shared<ftpclient::cFTP>();
    return state.ftpSession;
}

void switchFormOff(frmCreate& form) {
    for (QWidget* w : std::initializer_list<QWidget*>{form.cmdGo, form.cmdView, form.FrRange, form.FrFtp, form.FrScope,
                                                      form.FrFiles, form.FrData, form.chkMenu})
        w->setEnabled(false);
}

// "." and ".." name the folder itself and the one above it on every server.
bool onlyDots(const std::string& name) {
    const std::string trimmed = platform::trim(name);
    return !trimmed.empty() && trimmed.find_first_not_of('.') == std::string::npos;
}

// The subject or archive name check of a run; false after its message.
bool nameCheck(frmCreate& form, ListCombo* list, const std::string& allowed, const CheckMessage& message) {
    const std::string name = list->text();
    if (ValidName(name, allowed) && !onlyDots(name)) return true;
    pointersToDefault(form);
    platform::MsgBox(message.text, platform::vbCritical, message.title);
    // A second click passes when blanks were the only fault.
    list->setText(platform::replaceAll(list->text(), " ", "_"));
    SwitchFormOn(form);
    list->setFocus();
    if (list->lineEdit()) list->lineEdit()->selectAll();
    return false;
}

bool blank(const std::string& value) { return platform::trim(value).empty(); }

bool blankCheck(const std::string& value, QWidget* focus, const CheckMessage& message) {
    if (!blank(value)) return true;
    platform::MsgBox(message.text, platform::vbCritical, message.title);
    focus->setFocus();
    return false;
}

// --- The Create run -------------------------------------------------------------------

// A stop asked for by Exit: the form back on, nothing undone, cancelFlag left set.
bool cancelled(frmCreate& form, bool turn = true) {
    if (turn) platform::doEvents();
    if (!moduleState().cancelFlag) return false;
    for (QWidget* w : std::initializer_list<QWidget*>{form.FrData, form.FrRange, form.FrFtp, form.cmdGo})
        w->setEnabled(true);
    return true;
}

// What the run saw go wrong on the server without stopping: the closing message says so.
struct RunProblems {
    bool uploadFailed = false;
};

std::string encrypt(const std::string& value) {
    ModuleState& state = moduleState();
    if (!state.cryptObject) state.cryptObject = mvcrypt::createCMVCrypt();
    return state.cryptObject->EncryptText(value, runKey());
}

// Steps 3 to 11: the subject's settings. Everything is encrypted before the first write,
// so a failing encryption object leaves Vellumo.ini as it was.
void saveSettings(frmCreate& form, const std::string& S, const std::string& A) {
    ModuleState& state = moduleState();
    const std::string pwd = encrypt(text(form.txtPwd));
    const std::string usid = encrypt(text(form.txtUserid));
    const std::string site = encrypt(text(form.txtFtp));
    const std::string secure = encrypt(form.chkSecure->isChecked() ? "1" : "0");

    // A new subject, or one whose section outlived its list entry, gets a free list entry.
    int i = FindIniEntry(kSettingsSection, "course", S, "numClasses");
    if (i < 0) i = AddListEntry(kSettingsSection, "course", "numClasses", S);
    WriteSetting(kSettingsSection, "burl" + std::to_string(i), text(form.txtBurl));
    WriteSetting(kSettingsSection, "course" + std::to_string(i), S);
    WriteSetting(S, "ftpPwd", pwd);
    if (FindIniEntry(S, "dir", A, "numDirs") < 0) AddListEntry(S, "dir", "numDirs", A);
    WriteSetting(S, "ftpUsid", usid);
    WriteSetting(S, "ftpSite", site);
    WriteSetting(S, "secure", secure);
    WriteSetting(kSettingsSection, "lastCourse", S);
    WriteSetting(kSettingsSection, "lastDir", A);
    WriteSetting(S, "school", text(form.txtTid));
    WriteSetting(S, "dept", text(form.txtDept));
    WriteSetting(S, "tName", text(form.txtInstr));
    const std::span<const std::string> months(state.monthNames);
    WriteSetting(S, "startMonth", std::to_string(ArrayPosition(months, form.cbStartMonth->text())));
    WriteSetting(S, "startYear", form.cbStartYear->text());
    WriteSetting(S, "endMonth", std::to_string(ArrayPosition(months, form.cbEndMonth->text())));
    WriteSetting(S, "endYear", form.cbEndYear->text());
    state.currentSubject = S;
}

// Creates a folder below the current remote one; a new menu level gets the blank page.
void createMenuLevel(const std::string& folder, const std::string& remoteFolder, const std::string& mirrorFile,
                     RunProblems& problems) {
    if (!ftp()->CreateFTPDirectory(folder)) return;  // it exists: nothing to add
    EnsureMirrorFolders();
    platform::FileSystemObject::WriteAllBytes(mirrorFile, std::string(kBlankPage) + "\r\n");
    if (!ftp()->FTPUploadFile(mirrorFile, remoteFolder + "/index.htm")) problems.uploadFailed = true;
    ftp()->DeleteFTPFile(remoteFolder + "/index.xml");
    ftp()->DeleteFTPFile(remoteFolder + "/index.xsl");
}

std::int16_t monthAt(int position) {
    if (position < 0 || position > 11) throw platform::RuntimeError::subscriptOutOfRange();
    return moduleState().monthOrder[static_cast<std::size_t>(position)];
}

void createMonthFolders(frmCreate& form) {
    const std::int16_t endMonth = monthAt(form.getIndex(*form.cbEndMonth, form.cbEndMonth->text()));
    int position = form.getIndex(*form.cbStartMonth, form.cbStartMonth->text());
    if (position < 0) position = 0;
    form.cbStartMonth->setListIndex(position);
    const std::int16_t startMonth = monthAt(position);
    for (const std::string& name :
         MonthFolderNames(startMonth, form.cbStartYear->text(), endMonth, form.cbEndYear->text()))
        ftp()->CreateFTPDirectory(name);
}

bool missingRemote(const std::string& remoteFile) { return ftp()->GetFTPFileSize(remoteFile) < 1; }

// After the uploads: every default skin file and page of the archive's levels is on the
// server, each page as large as its copy in the mirror.
bool uploadsComplete(const std::string& R, const std::string& S, const std::string& A) {
    static const char* const menuFiles[] = {"logo.gif", "title1.jpg", "archive.css", "dpat.gif", "menuchar.gif"};
    static const char* const archiveFiles[] = {"logo.gif", "title1.jpg", "archive.css", "dpat.gif"};
    static const char* const pages[] = {"index.htm",  "index.xml",  "index.xsl", "update.htm",
                                        "update.xml", "update.xsl", "init.js"};
    for (const std::string& level : {R, R + "/" + S})
        for (const char* name : menuFiles)
            if (missingRemote(level + "/" + name)) return false;
    for (const std::string& name : imagesLevelFiles())
        if (missingRemote(R + "/images/" + name)) return false;
    const std::string archive = R + "/" + S + "/" + A;
    for (const char* name : archiveFiles)
        if (missingRemote(archive + "/" + name)) return false;
    for (const char* name : pages) {
        const std::string mirror = MirrorFile(SiteLevel::Archive, name);
        std::string bytes;
        if (!platform::FileSystemObject::ReadAllBytes(mirror, bytes)) continue;
        if (ftp()->GetFTPFileSize(archive + "/" + name) != static_cast<std::int32_t>(bytes.size())) return false;
    }
    return true;
}

void showBusyPanel(frmCreate& form) {
    QFrame* panel = form.FrMsg;
    platform::ui::setTopTwips(panel, form.heightTwips() / 2 - platform::ui::heightTwips(panel) / 2 - 300);
    platform::ui::setLeftTwips(panel, form.widthTwips() / 2 - platform::ui::widthTwips(panel) / 2 - 300);
    panel->show();
    panel->raise();
}

// The Create run proper, after the common part; returns at a cancel check.
void createSteps(frmCreate& form) {
    ModuleState& state = moduleState();
    RunProblems problems;
    form.cmdGo->setEnabled(false);
    hourglass(form);
    showBusyPanel(form);

    std::string S = text(form.txtCourse);
    std::string A = text(form.txtMainDir);
    saveSettings(form, S, A);
    if (cancelled(form)) return;

    const std::string R = state.remoteRoot;
    ftp()->SetFTPDirectory("/");
    createMenuLevel(R, R, MirrorFile(SiteLevel::Site, "index.htm"), problems);
    ftp()->SetFTPDirectory(R);
    if (cancelled(form, false)) return;
    platform::doEvents();
    UploadSkinFiles("M", R);
    if (cancelled(form, false)) return;
    ftp()->CreateFTPDirectory("images");
    ftp()->SetFTPDirectory("images");
    if (cancelled(form)) return;
    UploadSkinFiles("A", R + "/images");
    ftp()->SetFTPDirectory("..");

    setText(form.txtCourse, platform::upperCase(text(form.txtCourse)));
    setText(form.txtMainDir, platform::lowerCase(text(form.txtMainDir)));
    S = text(form.txtCourse);
    A = text(form.txtMainDir);
    if (cancelled(form)) return;

    createMenuLevel(S, R + "/" + S, MirrorFile(SiteLevel::Subject, "index.htm"), problems);
    ftp()->SetFTPDirectory(S);
    if (cancelled(form)) return;
    UploadSkinFiles("M", R + "/" + S);
    if (cancelled(form)) return;
    ftp()->CreateFTPDirectory(A);
    ftp()->SetFTPDirectory(A);
    if (cancelled(form)) return;
    UploadSkinFiles("A", R + "/" + S + "/" + A);

    if (state.useCustomFolders) {
        for (std::size_t j = 1; j <= 12; ++j)
            if (!state.customFolders[j].empty()) ftp()->CreateFTPDirectory(state.customFolders[j]);
    } else {
        createMonthFolders(form);
    }
    if (cancelled(form)) return;

    for (QCheckBox* box : {form.chkMainM, form.chkArchM, form.chkArch}) box->setChecked(true);
    form.GenPage(S, A, form.chkMenu->isChecked() ? 1 : 0);

    pointersToDefault(form);
    platform::doEvents();
    if (state.cancelFlag) {
        form.cmdGo->setEnabled(true);
        return;
    }
    form.FrMsg->hide();

    if (!state.connectFailed) {
        QApplication::beep();
        const std::string u = ArchiveWebAddress(text(form.txtBurl), S, A);
        form.cmdGo->setEnabled(true);
        pointersToDefault(form);
        if (!state.cancelFlag) {
            if (!uploadsComplete(R, S, A)) problems.uploadFailed = true;
            std::string message =
                "Directory Structure has been created.\r\nThe URL associated with this archive is:\r\n\r\n" + u;
            int style = platform::vbInformation;
            if (problems.uploadFailed) {
                message += "\r\n\r\nSome files could not be uploaded to the FTP site.\r\n"
                           "Please press Create again to complete the archive.";
                style = platform::vbExclamation;
            }
            platform::MsgBox(message, style, kCreateTitle);
        } else {
            state.cancelFlag = false;
        }
    }
    state.runPending = false;
    for (QWidget* w : std::initializer_list<QWidget*>{form.FrRange, form.FrData, form.FrFtp}) w->setEnabled(true);
    EndRun(form);
}

}  // namespace

bool RunChecksAndConnect(frmCreate& form) {
    ModuleState& state = moduleState();
    runKey() = settingsKey();
    if (state.ftpSession) {
        try {
            state.ftpSession->CloseConnection();
        } catch (const std::exception&) {
        }
    }
    state.cancelFlag = false;

    if (state.createMode == 2 && !form.chkArch->isChecked() && !form.chkArchM->isChecked() &&
        !form.chkMainM->isChecked() && !form.chkMenu->isChecked()) {
        pointersToDefault(form);
        return false;
    }

    if (!blankCheck(text(form.txtCourse), form.cbDir, kSubjectBlank)) return false;
    if (!blankCheck(form.cbDir->text(), form.cbDir, kSubjectBlank)) return false;
    if (!blankCheck(text(form.txtMainDir), form.cbarch, kArchiveBlank)) return false;
    if (!blankCheck(form.cbarch->text(), form.cbarch, kArchiveBlank)) return false;

    switchFormOff(form);
    if (!nameCheck(form, form.cbDir, kSubjectCharacters, kSubjectInvalid)) return false;
    if (!nameCheck(form, form.cbarch, kArchiveCharacters, kArchiveInvalid)) return false;
    form.loadCourseDirs(text(form.txtCourse), text(form.txtMainDir));

    setText(form.txtCourse, SubjectFolderName(text(form.txtCourse)));
    setText(form.txtMainDir, ArchiveFolderName(text(form.txtMainDir)));
    form.setCursor(Qt::WaitCursor);
    state.secureFtp = form.chkSecure->isChecked();
    ftp()->secure(state.secureFtp);

    if (!state.previewMode && ftp()->GetFTPDirectory().empty()) {
        state.currentSubject = kNoSection;
        state.ftpHost = text(form.txtFtp);
        state.ftpUser = text(form.txtUserid);
        state.ftpPassword = text(form.txtPwd);
        platform::ui::setMousePointer(platform::ui::vbHourglass);
        state.statusMode = 0;
        platform::ui::Forms::get<frmMsg>().showModal();
        if (state.connectFailed) {
            pointersToDefault(form);
            SwitchFormOn(form);
            return false;
        }
        ftp()->SetFTPDirectory(state.remoteRoot);  // a first run has no root folder yet
    }
    pointersToDefault(form);
    return true;
}

void SwitchFormOn(frmCreate& form) {
    form.cmdGo->setEnabled(true);
    form.FrData->setEnabled(true);
    const std::int16_t mode = moduleState().createMode;
    if (mode == 2) {
        for (QWidget* w : std::initializer_list<QWidget*>{form.FrScope, form.FrFiles, form.cmdView, form.chkMenu})
            w->setEnabled(true);
    } else if (mode == 0) {
        form.FrRange->setEnabled(true);
        form.FrFtp->setEnabled(true);
    }
}

void RunFailed(frmCreate& form, const std::exception& failure) {
    pointersToDefault(form);
    platform::MsgBox(failure.what(), platform::vbCritical, "");
    SwitchFormOn(form);
    platform::ui::Forms::unload<frmMsg>();
    form.FrMsg->hide();
    moduleState().cancelFlag = false;
}

void EndRun(frmCreate& form) {
    moduleState().cancelFlag = false;
    form.cmdGo->setEnabled(true);
}

void CreateRun(frmCreate& form) {
    try {
        if (!RunChecksAndConnect(form)) return;
        createSteps(form);
    } catch (const std::exception& failure) {
        RunFailed(form, failure);
    }
}

std::string ArchiveWebAddress(const std::string& burl, const std::string& subject, const std::string& archive) {
    const std::string u = burl + "/VL/" + subject + "/" + archive;
    std::string scheme;
    for (const char* known : {"http://", "https://"})
        if (platform::startsWithNoCase(u, known)) scheme = u.substr(0, std::string(known).size());
    const std::string rest = platform::replaceAll(u.substr(scheme.size()), "//", "/");
    return (scheme.empty() ? std::string("http://") : scheme) + rest;
}

}  // namespace archivectl
