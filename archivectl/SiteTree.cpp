#include "SiteTree.h"
#include "ListHelpers.h"
#include "ModuleState.h"
#include "PathMapper.h"
#include "Strings.h"

#include <filesystem>

namespace archivectl {

std::string SubjectFolderName(const std::string& subject) {
    return platform::replaceAll(platform::upperCase(subject), " ", "_");
}

std::string ArchiveFolderName(const std::string& archive) {
    return platform::replaceAll(platform::lowerCase(archive), " ", "_");
}

std::string RemoteFolder(SiteLevel level, const std::string& subject, const std::string& archive) {
    const std::string& root = moduleState().remoteRoot;
    switch (level) {
        case SiteLevel::Site: return root;
        case SiteLevel::Images: return root + "/images";
        case SiteLevel::Subject: return root + "/" + subject;
        case SiteLevel::Archive: return root + "/" + subject + "/" + archive;
    }
    return root;
}

std::string MirrorFolder(SiteLevel level) {
    const std::string& program = moduleState().programFolder;
    switch (level) {
        case SiteLevel::Site: return program;
        case SiteLevel::Images: return program + "images\\";
        case SiteLevel::Subject: return program + "Course\\";
        case SiteLevel::Archive: return program + "Course\\Archive\\";
    }
    return program;
}

std::string MirrorFile(SiteLevel level, const std::string& fileName) { return MirrorFolder(level) + fileName; }

bool EnsureMirrorFolders() {
    if (moduleState().programFolder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(platform::hostPath(MirrorFolder(SiteLevel::Archive)), ec);
    return !ec && std::filesystem::is_directory(platform::hostPath(MirrorFolder(SiteLevel::Archive)));
}

std::string MonthFolderName(int monthIndex, const std::string& year) {
    return englishMonthNames().at(static_cast<std::size_t>(monthIndex)) + "_" + year;
}

std::vector<RangeMonth> MonthRange(int startMonth, const std::string& startYear, int endMonth,
                                   const std::string& endYear) {
    return controlcommon::ArchiveMonthRange(startMonth, startYear, endMonth, endYear);
}

std::vector<std::string> MonthFolderNames(int startMonth, const std::string& startYear, int endMonth,
                                          const std::string& endYear) {
    std::vector<std::string> names;
    for (const RangeMonth& m : MonthRange(startMonth, startYear, endMonth, endYear))
        names.push_back(MonthFolderName(m.month, m.year));
    return names;
}

std::vector<std::string> CustomFolderNames() {
    std::vector<std::string> names;
    const ModuleState& state = moduleState();
    if (!state.useCustomFolders) return names;
    for (int j = 1; j <= 12; ++j)
        if (!state.customFolders[j].empty()) names.push_back(state.customFolders[j]);
    return names;
}

const std::vector<std::string>& imagesLevelFiles() {
    static const std::vector<std::string> files = {
        "popup.gif",   "title1.jpg",  "get_adobe_reader.gif", "icn_asf.gif", "icn_avi.gif", "icn_bmp.gif",
        "icn_doc.gif", "icn_exe.gif", "icn_fil.gif",          "icn_gif.gif", "icn_htm.gif", "icn_jpg.gif",
        "icn_mid.gif", "icn_pdf.gif", "icn_png.gif",          "icn_ppt.gif", "icn_swf.gif", "icn_txt.gif",
        "icn_wav.gif", "icn_xls.gif", "icn_xml.gif",          "icn_zip.gif"};
    return files;
}

}  // namespace archivectl
