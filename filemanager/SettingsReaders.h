#pragma once
// The readers that load one subject's stored login, switches, date range, heading texts and
// last local folder from Vellumo.ini into the module state and derive the control's remote
// paths, the reader of an archive's custom folders, and the one-key access to the file.
#include <string>

namespace filemanager {

// One value of Vellumo.ini (empty default, 255-character buffer).
std::string ReadIniValue(const std::string& section, const std::string& key);
// Writes one plain value; the file is created readable by its owner only (it holds the login).
bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value);

// The button prologue's reader: login, secure and batch switches, course settings, last local
// folder and the remote paths of rdirText. Shows nothing; a failing step is skipped.
bool ReadCourseSettings(const std::string& subject);
// The archive index refresh's reader: as ReadCourseSettings without the two switches, with the
// whole site text as the host.
bool ReadArchiveSettings(const std::string& subject);
// Finds archive in the subject's archive list and loads whether it uses custom folders and
// their names (customFolders[1..12]).
bool ReadCourseDirs(const std::string& subject, const std::string& archive);

}  // namespace filemanager
