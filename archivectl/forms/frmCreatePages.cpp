// The page work of the site creation form: the pages of a run (GenPage), the update page
// files (uploadLinkFiles) and the teacher's skin and pictures (uploadMainFiles).
#include "frmCreate.h"

#include "FileSystemObject.h"
#include "ListCombo.h"
#include "MenuPages.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "PageParts.h"
#include "PageText.h"
#include "RuntimeError.h"
#include "SessionCalls.h"
#include "SiteTree.h"
#include "SkinUpload.h"
#include "Strings.h"
#include "cDirList.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace archivectl {

namespace {

using platform::FileSystemObject;

std::string s(const QLineEdit* field) { return field->text().toStdString(); }
std::string s(const QLabel* label) { return label->text().toStdString(); }

// Positions the client on the archive folder and lists it; the results are not used.
void positionOnArchive(const std::string& subject, const std::string& archive) {
    const ModuleState& state = moduleState();
    if (state.previewMode) return;
    session::passOver([&] {
        session::SetFTPDirectory(state.remoteRoot);
        session::SetFTPDirectory(subject);
        session::SetFTPDirectory(archive);
        session::GetDirectoryListing("*");
    });
}

// A probe into a folder of the archive: false when it cannot be entered (or there is no client).
bool enterFolder(const std::string& folder) {
    return session::passOver([&] { return session::SetFTPDirectory(folder); }, false);
}

// The listing of the folder the client stands in, left again for the archive folder.
std::shared_ptr<const ftpclient::cDirList> listAndLeave() {
    std::shared_ptr<const ftpclient::cDirList> listing = session::GetDirectoryListing("*");
    session::SetFTPDirectory("..");
    return listing;
}

// A preview asks the server nothing: every folder gets its control and an empty column, so
// that the mirror's pages look as the site's will.
std::shared_ptr<const ftpclient::cDirList> previewListing() { return std::make_shared<const ftpclient::cDirList>(); }

std::shared_ptr<const ftpclient::cDirList> listMonthFolder(const std::string& folder) {
    if (moduleState().previewMode) return previewListing();
    return enterFolder(folder) ? listAndLeave() : nullptr;
}

// A custom folder counts as entered when the client stands in a folder of its name.
std::shared_ptr<const ftpclient::cDirList> listCustomFolder(const std::string& folder) {
    if (folder.empty()) return nullptr;
    if (moduleState().previewMode) return previewListing();
    enterFolder(folder);
    const std::string current = session::passOver([] { return session::GetFTPDirectory(); }, std::string());
    const bool entered =
        current.size() >= folder.size() && current.compare(current.size() - folder.size(), folder.size(), folder) == 0;
    return entered ? listAndLeave() : nullptr;
}

}  // namespace

// The blank page at an unticked upper level: always into the mirror, onto the server only
// when "&Blank UnChecked Files" is ticked and not previewing. The subject level also loses
// the XML form of its old menu page.
static void putBlankPage(frmCreate& form, SiteLevel level) {
    ModuleState& state = moduleState();
    const std::string local = level == SiteLevel::Site ? MirrorFile(SiteLevel::Site, "index.htm")
                                                       : state.programFolder + "Course/index.htm";
    if (!WritePageFile(local, kBlankPage)) throw platform::RuntimeError(75, "Path/File access error");
    if (!form.chkMenu->isChecked() || state.previewMode) return;
    if (level == SiteLevel::Site) {
        session::FTPUploadFile(local, RemoteFolder(SiteLevel::Site) + "/index.htm");
        return;
    }
    const std::string folder = RemoteFolder(SiteLevel::Subject, s(form.txtCourse)) + "/";
    session::FTPUploadFile(local, folder + "index.htm");
    session::DeleteFTPFile(folder + "index.xml");
    session::DeleteFTPFile(folder + "index.xsl");
}

bool frmCreate::GenPage(const std::string& subject, const std::string& archive, int blankUnchecked) {
    ModuleState& state = moduleState();
    try {
        positionOnArchive(subject, archive);
        if (state.createMode == 0) {
            txtInstructor->setText(txtInstr->text());
            std::string title;
            if (!archive.empty())
                title = platform::upperCase(archive.substr(0, 1)) + archive.substr(1) + " Archive - " +
                        platform::upperCase(subject);
            txtTitle->setText(QString::fromStdString(ftpclient::ProperCase(platform::replaceAll(title, "_", " "))));
            txtHeading->setText(txtTid->text() + " - " + txtDept->text().toUpper());
        }

        if (blankUnchecked == 1) {
            if (chkMainM->isChecked())
                GenMainMenu(s(txtHeading), s(txtInstructor));
            else
                putBlankPage(*this, SiteLevel::Site);
            // The course menu of a run carries no marks links.
            if (chkArchM->isChecked())
                GenCourseMenu(s(txtCourse), s(txtHeading), s(txtInstructor), 0);
            else
                putBlankPage(*this, SiteLevel::Subject);
        } else {
            if (!chkMainM->isChecked()) putBlankPage(*this, SiteLevel::Site);
            if (!chkArchM->isChecked()) putBlankPage(*this, SiteLevel::Subject);
        }

        if (!chkArch->isChecked()) return false;

        // The date range; a list without a selection counts from its first entry.
        auto position = [this](ListCombo* list) {
            const int i = getIndex(*list, list->text());
            return i < 0 ? 0 : i;
        };
        const std::string endYear = cbEndYear->text();
        const int endMonth = state.monthOrder[static_cast<std::size_t>(position(cbEndMonth))];
        const std::string startYear = cbStartYear->text();
        cbStartMonth->setCurrentIndex(position(cbStartMonth));
        const int startMonth = state.monthOrder[static_cast<std::size_t>(cbStartMonth->currentIndex())];

        const PageGeneratorFields fields = pageFields();
        positionOnArchive(fields.txtCourse, fields.txtMainDir);
        BeginGeneratedPages(fields);

        if (!state.useCustomFolders) {
            std::vector<std::string> months;
            for (const RangeMonth& m : MonthRange(startMonth, startYear, endMonth, endYear))
                months.push_back(state.monthNames[static_cast<std::size_t>(m.month)] + "_" + m.year);
            AddGeneratedFolders(fields, months, 1, listMonthFolder);
        } else {
            // Custom folder j is folder number j + 1; an unset one keeps its number free.
            const std::vector<std::string> custom(state.customFolders.begin() + 1, state.customFolders.begin() + 13);
            AddGeneratedFolders(fields, custom, 2, listCustomFolder);
        }
        EndGeneratedPages();
        archivectl::uploadLinkFiles(fields);
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbOKOnly, "");
        return false;
    }
    if (platform::trim(s(txtCourse)).empty() || platform::trim(s(txtMainDir)).empty()) return true;
    return WriteArchiveIndexFiles(pageFields());
}

void frmCreate::uploadLinkFiles() { archivectl::uploadLinkFiles(pageFields()); }

std::string frmCreate::prepareStyleSheet(const std::string& source, const std::string& mode, std::string& work) {
    work.clear();
    try {
        std::string bytes;
        if (!FileSystemObject::ReadAllBytes(source, bytes)) throw platform::RuntimeError(53, "File not found");
        for (std::string line : platform::split(bytes, "\n")) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            work += line + "\r\n";
        }
        // A last line ended by a line break gives no line of its own.
        if (!bytes.empty() && bytes.back() == '\n') work.resize(work.size() - 2);
        using platform::replaceAll;
        if (mode == "A") {
            work = replaceAll(work, "/*@A/", "/*@A*/");
            work = replaceAll(work, "/@A_*/", "/*@A_*/");
            work = replaceAll(work, "/*@M*/", "/*@M/");
            work = replaceAll(work, "/*@M_*/", "/@M_*/");
        } else {
            work = replaceAll(work, "/*@A*/", "/*@A/");
            work = replaceAll(work, "/*@A_*/", "/@A_*/");
            work = replaceAll(work, "/*@M/", "/*@M*/");
            work = replaceAll(work, "/@M_*/", "/*@M_*/");
        }
        const std::string path = moduleState().programFolder + FileSystemObject::GetTempName();
        if (!FileSystemObject::WriteAllBytes(path, work + "\r\n"))
            throw platform::RuntimeError(75, "Path/File access error");
        return path;
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical, "Reading File");
        return "";
    }
}

void frmCreate::uploadMainFiles() {
    ModuleState& state = moduleState();
    const std::string subject = s(txtCourse);
    const std::string archive = s(txtMainDir);
    if (platform::trim(subject).empty() || platform::trim(archive).empty()) return;

    session::passOver([] { EnsureMirrorFolders(); });
    bool goAhead = false;
    if (!state.previewMode)
        goAhead = session::passOver(
            [&] { return session::SetFTPDirectory(RemoteFolder(SiteLevel::Archive, subject, archive)); }, false);

    const bool archiveLevel = chkArch->isChecked();
    const bool subjectLevel = chkArchM->isChecked();
    const bool rootLevel = chkMainM->isChecked();
    // The default look first: the teacher's own files below replace it.
    session::passOver([&] { MirrorDefaultSkin(rootLevel, subjectLevel, archiveLevel); });

    // One row of the table: the file, uploaded under its remote name and mirrored.
    auto row = [&](const std::string& local, bool ticked, const std::string& remoteName, SiteLevel mirror,
                   const std::string& mirrorName, bool resultGoesOn) {
        if (local.empty() || !ticked) return;
        session::passOver([&] {
            if (state.previewMode || !goAhead) return;
            const bool sent = session::FTPUploadFile(local, remoteName);
            if (resultGoesOn) goAhead = sent;
        });
        session::passOver([&] { FileSystemObject::CopyFile(local, MirrorFile(mirror, mirrorName), true); });
    };
    auto dropCopy = [](std::string& path) {
        if (!path.empty() && FileSystemObject::FileExists(path)) FileSystemObject::DeleteFile(path);
        path.clear();
    };

    const std::string pattern = s(lblPattern);
    row(pattern, archiveLevel, "dpat.gif", SiteLevel::Archive, "dpat.gif", true);
    row(pattern, subjectLevel, "../dpat.gif", SiteLevel::Subject, "dpat.gif", false);
    row(pattern, rootLevel, "../../dpat.gif", SiteLevel::Site, "dpat.gif", false);

    const std::string skin = s(lblSkin);
    std::string work;
    std::string copy;
    if (!skin.empty() && archiveLevel) {
        copy = prepareStyleSheet(skin, "A", work);
        row(copy, true, "archive.css", SiteLevel::Archive, "archive.css", false);
        dropCopy(copy);
    }
    if (!skin.empty() && (rootLevel || subjectLevel)) {
        copy = prepareStyleSheet(skin, "M", work);
        row(copy, rootLevel, "../../archive.css", SiteLevel::Site, "archive.css", true);
        row(copy, subjectLevel, "../archive.css", SiteLevel::Subject, "archive.css", true);
    }
    dropCopy(copy);

    const std::string logo = s(lblIcon);
    row(logo, archiveLevel, "logo.gif", SiteLevel::Archive, "logo.gif", false);
    row(logo, subjectLevel, "../logo.gif", SiteLevel::Subject, "logo.gif", false);
    row(logo, rootLevel, "../../logo.gif", SiteLevel::Site, "logo.gif", false);

    const std::string menuChar = s(lblMenuChr);
    row(menuChar, subjectLevel, "../menuchar.gif", SiteLevel::Subject, "menuchar.gif", true);
    row(menuChar, rootLevel, "../../menuchar.gif", SiteLevel::Site, "menuchar.gif", true);

    const std::string titleImage = s(lblTitleImg);
    row(titleImage, archiveLevel, "title1.jpg", SiteLevel::Archive, "title1.jpg", false);
    row(titleImage, subjectLevel, "../title1.jpg", SiteLevel::Subject, "title1.jpg", true);
    row(titleImage, rootLevel, "../../title1.jpg", SiteLevel::Site, "title1.jpg", true);
}

}  // namespace archivectl
