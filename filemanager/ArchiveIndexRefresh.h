#pragma once
// The refresh of an archive's index page after the control changed the archive's folders:
// every month or custom folder is listed on the server, the page is built with its XML and
// XSL wrappers, written into the local mirror (programFolder "Course\Archive\") and uploaded
// into the archive folder over the page the site creation wrote.
#include <string>
#include <vector>

namespace filemanager {

// Makes sure the session stands (settings read again and a reconnection when it was lost),
// then rebuilds and uploads the page under the hourglass. "Must get a connection first." when
// there is no FTP client at all.
void UpdateArchiveIndex();

// Lists the archive's folders, writes the three files into the mirror and uploads them, each
// replacing its copy on the server only once it has arrived; an upload that fails sets
// indexUploadFailed and is reported in one box naming the files. False after an error (its
// description shown).
bool GenArchiveIndex();

// The page from "<html>" up to the logo division, "&" written as "&#38;".
std::string ArchiveIndexHead(const std::string& title, const std::string& heading, const std::string& teacher);
// The page's closing pieces after the last column.
std::string ArchiveIndexTail();

// The month folders the page looks for, in order, from the start month and year to the end
// month and year (texts as stored), at most twelve, at least the start month.
std::vector<std::string> ArchiveMonthFolders(const std::string& startMonth, const std::string& startYear,
                                             const std::string& endMonth, const std::string& endYear);

// The page's title and heading from the archive, the subject, the school and the department.
std::string ArchiveIndexTitle(const std::string& archive, const std::string& subject);
std::string ArchiveIndexHeading(const std::string& school, const std::string& dept);

}  // namespace filemanager
