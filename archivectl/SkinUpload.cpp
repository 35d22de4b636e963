#include "SkinUpload.h"

#include "FileSystemObject.h"
#include "ModuleState.h"
#include "SessionCalls.h"
#include "SiteTree.h"
#include "Strings.h"

#include <utility>

namespace archivectl {

namespace {

struct SkinFile {
    const char* remoteName;
    const char* menuSource;     // at level "M"
    const char* archiveSource;  // at any other level; nullptr: not handled there
};

const SkinFile kSkinFiles[] = {
    {"logo.gif", "logo_.gif", "logo_.gif"},
    {"title1.jpg", "title1_.jpg", "title1_.jpg"},
    {"archive.css", "archivem.css", "archive_.css"},
    {"dpat.gif", "dpat_.gif", "dpat_.gif"},
    {"menuchar.gif", "menuchar_.gif", nullptr},
};

// The picture set of the images folder, in upload order.
const char* const kPictureSet[] = {
    "title1.jpg",  "get_adobe_reader.gif", "popup.gif",   "icn_asf.gif", "icn_avi.gif", "icn_bmp.gif",
    "icn_doc.gif", "icn_exe.gif",          "icn_fil.gif", "icn_gif.gif", "icn_htm.gif", "icn_jpg.gif",
    "icn_mid.gif", "icn_pdf.gif",          "icn_png.gif", "icn_ppt.gif", "icn_swf.gif", "icn_txt.gif",
    "icn_wav.gif", "icn_xls.gif",          "icn_xml.gif", "icn_zip.gif"};

// Not found, not readable, or empty.
bool missingRemote(const std::string& name) { return session::GetFTPFileSize(name) < 1; }

}  // namespace

void MirrorDefaultSkin(bool siteLevel, bool subjectLevel, bool archiveLevel) {
    const ModuleState& state = moduleState();
    if (state.programFolder.empty()) return;
    const std::pair<SiteLevel, bool> levels[] = {
        {SiteLevel::Site, siteLevel}, {SiteLevel::Subject, subjectLevel}, {SiteLevel::Archive, archiveLevel}};
    for (const auto& [level, wanted] : levels) {
        if (!wanted || !platform::FileSystemObject::FolderExists(MirrorFolder(level))) continue;
        for (const SkinFile& file : kSkinFiles) {
            const char* source = level == SiteLevel::Archive ? file.archiveSource : file.menuSource;
            const std::string target = MirrorFile(level, file.remoteName);
            if (source && !platform::FileSystemObject::FileExists(target))
                platform::FileSystemObject::CopyFile(state.programFolder + source, target, false);
        }
    }
}

void UploadSkinFiles(const std::string& level, const std::string& remoteFolder) {
    const ModuleState& state = moduleState();
    const std::string remembered = session::GetFTPDirectory();
    const std::string folder = platform::replaceAll(remoteFolder, "//", "/");
    const bool entered = session::SetFTPDirectory(folder);
    const bool menuLevel = platform::upperCase(level) == "M";

    if (entered && folder != RemoteFolder(SiteLevel::Images)) {
        for (const SkinFile& file : kSkinFiles) {
            const char* source = menuLevel ? file.menuSource : file.archiveSource;
            if (source && missingRemote(file.remoteName))
                session::FTPUploadFile(state.programFolder + source, file.remoteName);
        }
    } else if (entered && missingRemote("popup.gif")) {
        for (const char* name : kPictureSet) session::FTPUploadFile(MirrorFile(SiteLevel::Images, name), name);
    }
    session::SetFTPDirectory(remembered);
}

}  // namespace archivectl
