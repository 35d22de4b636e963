#pragma once
// The settings of the archive control: Vellumo.ini (the subject list, and per subject its
// encrypted FTP login, archives, custom folders, school, department, teacher and date
// range) and mv.ini (the browser program). Both files lie in the Windows folder.
//
// Reading convention: a 256-character buffer (at most 254 characters come back), the
// default " ", cut at the first NUL and trimmed; missing, empty and blank values all read "".
// Lists are a count key and entries stem0, stem1, ... with holes where entries were removed.
#include "ListHelpers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace archivectl {

inline constexpr const char* kSettingsFile = "Vellumo.ini";
inline constexpr const char* kSettingsSection = "Vellumo";
inline constexpr const char* kBrowserFile = "mv.ini";

// The fields of the site creation form (frmCreate) that the store reads and fills.
struct CreateFormFields {
    std::string txtCourse;   // subject
    std::string txtMainDir;  // archive
    std::string txtBurl;     // "Website:"
    std::string txtFtp;
    std::string txtUserid;
    std::string txtPwd;
    std::string txtDept;
    std::string txtInstr;
    std::string txtTid;      // school
    std::string cbDir;       // text of the subject list
    std::string cbarch;      // text of the archive list
    int chkSecure = 0;
    bool imglockVisible = false;
    std::string lblCF = "Off";
    bool dateListsEnabled = true;  // cbStartMonth, cbStartYear, cbEndMonth, cbEndYear
    ComboList cbStartMonth;
    ComboList cbStartYear;
    ComboList cbEndMonth;
    ComboList cbEndYear;
};

// The fields of the custom-folder dialog (frmBuckets) that SaveBuckets reads.
struct BucketsFormFields {
    int chkBuckets = 0;
    std::array<std::string, 12> txtFld;  // txtFld(0) .. txtFld(11)
};

// A value of Vellumo.ini by the reading convention; untrimmed keeps surrounding blanks.
std::string ReadSetting(const std::string& section, const std::string& key);
std::string ReadSettingUntrimmed(const std::string& section, const std::string& key);
// Writes one value; a new Vellumo.ini is created readable by its owner only.
void WriteSetting(const std::string& section, const std::string& key, const std::string& value);
// Removes a whole section.
void RemoveSettingsSection(const std::string& section);
// Adds value to the list stem<i> / countKey of section at the first empty index (never over
// a live entry), raises the count and returns the index.
int AddListEntry(const std::string& section, const std::string& stem, const std::string& countKey,
                 const std::string& value);

// Index of the entry of stem<i> equal to value without regard to case; -1 when absent or
// when the count key reads empty.
std::int16_t FindIniEntry(const std::string& section, const std::string& stem, const std::string& value,
                          const std::string& countKey);
// Index of archive among the subject's dir<i> entries (exact comparison), -1 when absent.
int FindDirIndex(const std::string& subject, const std::string& archive);

// Drops a subject whose folder is gone from the server, then rebuilds the main menu page.
bool RemoveCourseEntry(const std::string& subject);
// Drops an archive whose folder is gone from the server (and the subject folder when it was
// the last), then rebuilds the menu pages.
bool RemoveDirEntry(const std::string& archive, const std::string& subject);
// Loads the subject's login (decrypted with the settings key), date range and names into the
// module state and the form; false, after the message "Data missing", without an FTP site.
bool LoadCourseSettings(const std::string& section, CreateFormFields& frmCreate);
// Loads the archive's custom-folder switch and names; an unlisted archive has none.
std::int16_t LoadCourseDirs(const std::string& subject, const std::string& archive, CreateFormFields& frmCreate);
// Adds the archive (and a new subject) to the lists and stores its custom-folder switch and
// names from the dialog.
bool SaveBuckets(const std::string& subject, const std::string& archive, CreateFormFields& frmCreate,
                 const BucketsFormFields& frmBuckets);

// The browser path named by key ie of section Mardelvo in mv.ini; nothing when no entry exists.
std::optional<std::string> ReadBrowserPath();

}  // namespace archivectl
