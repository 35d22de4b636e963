#pragma once
// The menu pages of the archive site: the main menu page in the site root, listing every
// subject, and the course menu page in a subject folder, listing its archives (with the two
// marks-service links on request). Each writer puts the page and its XML and XSL variants
// into the local mirror and uploads them, reconnecting once when the server is gone.
#include <cstdint>
#include <string>

namespace archivectl {

// The marks service of the Pinaroll marks program (scheme and host).
inline constexpr const char* kMarksServiceBase = "https://www.mardelvo.com";

// The page text up to the menu rows, "&" already written as "&#38;".
std::string MainMenuPageHead(const std::string& heading, const std::string& instructor);
std::string CourseMenuPageHead(const std::string& subject, const std::string& heading, const std::string& instructor);
// One menu row for a link and its display name, both already escaped.
std::string MenuRow(const std::string& link, const std::string& displayName);
// The row of subject s of the main menu, with the subject's web address (may be empty).
std::string MainMenuRow(const std::string& subject, const std::string& webAddress);
// The row of archive a of a course menu.
std::string CourseMenuRow(const std::string& archive);
// The Marks and Logoff rows of a course menu.
std::string MarksRows(const std::string& userId, const std::string& subject);
// The pieces after the menu rows.
std::string MenuPageTail();
// The page text of index.xsl: every link opens the index.xml of the folder it names.
std::string MenuXslPageText(const std::string& pageText);

// The web address of a subject's folder: address & "/" & "VL/" & subject, with "http://" in
// front unless the address already names a scheme ("https://...", "ftp://...").
std::string SubjectWebLink(const std::string& webAddress, const std::string& subject);
// The address begins with a URL scheme followed by "://".
bool HasUrlScheme(const std::string& address);

// Builds, writes and uploads the main menu page.
void GenMainMenu(const std::string& heading, const std::string& instructor);
// Builds, writes and uploads the course menu page of subject; marks 1 offers the marks rows.
void GenCourseMenu(const std::string& subject, const std::string& heading, const std::string& instructor,
                   std::int16_t marks);

// Makes the menu writers the ones the settings store calls (ModuleHooks).
void InstallMenuPageHooks();

}  // namespace archivectl
