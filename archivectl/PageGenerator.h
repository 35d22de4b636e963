#pragma once
// The archive pages as the site creation form's page generator writes them for a Create or
// Generate run (and a Preview): the archive index page with its XML and XSL wrappers, the
// update page with its XML and XSL variants, and the init script. The texts are built in the
// module state (pageBuffer, updatePageText, initScriptText) while the run walks the folders.
#include "AppendArchiveIndexColumns.h"

#include <string>
#include <vector>

namespace ftpclient {
class cDirList;
}

namespace archivectl {

// The values of the site creation form's fields that the page generator reads.
struct PageGeneratorFields {
    std::string txtTitle;       // page title
    std::string txtHeading;     // school and department
    std::string txtInstructor;  // instructor
    std::string txtCourse;      // subject folder
    std::string txtMainDir;     // archive folder
    int chkMainM = 0;           // site root level, ticked when > 0
    int chkArchM = 0;           // subject level
    int chkArch = 0;            // archive level
    int chkMenu = 0;            // "&Blank UnChecked Files"
};

// The archive index page up to its folder columns: the page skeleton, "&" written as "&#38;",
// then the main division and the start of its table.
std::string ArchiveIndexPageHead(const std::string& title, const std::string& heading,
                                 const std::string& instructor);
// The update page up to its folder tables, "&" written as "&#38;".
std::string UpdatePageHead(const std::string& title, const std::string& heading, const std::string& instructor);
// The update page's closing pieces.
std::string UpdatePageClosing();

// Starts the three texts of a run in the module state.
void BeginGeneratedPages(const PageGeneratorFields& fields);
// Adds folder number n (entered on the server, with its listing) to the three texts.
void AddGeneratedFolder(const PageGeneratorFields& fields, int n, const std::string& folder,
                        const ftpclient::cDirList& listing);
// Adds each folder that listFolder lists (null: passed over) to the three texts, numbered
// from firstNumber by its place in folders, so a folder passed over keeps its number free.
void AddGeneratedFolders(const PageGeneratorFields& fields, const std::vector<std::string>& folders, int firstNumber,
                         const controlcommon::ListFolder& listFolder);
// Adds folder number n's table to the update page and its lines to the init script, for the
// archive folder subject/archive.
void AddFolderControls(const std::string& subject, const std::string& archive, int n, const std::string& folder);
// Closes the three texts.
void EndGeneratedPages();

// Writes update.htm, update.xml, update.xsl and (unless cancelled) init.js into the mirror's
// archive folder and, unless previewing, uploads them to the archive folder.
void uploadLinkFiles(const PageGeneratorFields& fields);
// Writes index.htm, index.xml and index.xsl of the archive into the mirror and, unless
// previewing, uploads them. False when cancelled or when writing failed (after a message box).
bool WriteArchiveIndexFiles(const PageGeneratorFields& fields);

}  // namespace archivectl
