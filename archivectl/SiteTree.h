#pragma once
// The layout of the archive site tree on the FTP server and of the local mirror under the
// program folder: folder names, remote paths, local mirror folders and the month folders of
// an archive's date range.
#include "ArchiveMonthRange.h"

#include <string>
#include <vector>

namespace archivectl {

enum class SiteLevel { Site, Images, Subject, Archive };

// S: the subject in upper case with blanks as "_".
std::string SubjectFolderName(const std::string& subject);
// A: the archive in lower case with blanks as "_".
std::string ArchiveFolderName(const std::string& archive);

// Remote folders below moduleState().remoteRoot: R, R/images, R/S, R/S/A.
std::string RemoteFolder(SiteLevel level, const std::string& subject = "", const std::string& archive = "");

// Local mirror folders (Windows paths ending in "\"): programFolder, programFolder & "Course\",
// programFolder & "Course\Archive\". The images level has no mirror; it maps to programFolder & "images\".
std::string MirrorFolder(SiteLevel level);
std::string MirrorFile(SiteLevel level, const std::string& fileName);
// Creates the mirror's folders when missing; false when one cannot be made.
bool EnsureMirrorFolders();

// "September_2006".
std::string MonthFolderName(int monthIndex, const std::string& year);
// One month of an archive's date range: month 0-based (0 January) and its year.
using RangeMonth = controlcommon::ArchiveMonth;
// The months from the start month to the end month, both included, at most 12, rolling over
// into the next year after December; an end before or equal to the start gives the start
// month only. Months are 0-based (0 January).
std::vector<RangeMonth> MonthRange(int startMonth, const std::string& startYear, int endMonth,
                                   const std::string& endYear);
// The folder names of MonthRange, named by MonthFolderName.
std::vector<std::string> MonthFolderNames(int startMonth, const std::string& startYear, int endMonth,
                                          const std::string& endYear);
// The document folders of the current archive: the non-empty custom folders when
// useCustomFolders is set, else nothing (the month folders come from the date range).
std::vector<std::string> CustomFolderNames();

// The default skin and picture sources in the program folder.
inline constexpr const char* kDefaultSkinFiles[] = {"logo_.gif", "title1_.jpg", "archivem.css", "archive_.css",
                                                    "dpat_.gif", "menuchar_.gif"};
// Files of the images level (R/images and programFolder & "images\").
const std::vector<std::string>& imagesLevelFiles();
// The blank page that a new menu level gets.
inline constexpr const char* kBlankPage = "<html><head><title></title></head><body></body></html>";

}  // namespace archivectl
