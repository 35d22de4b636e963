#pragma once
// What the page writers of the archive control library have in common: the page files and
// their XML and XSL wrappers and the archive index columns (written once for both control
// libraries, named here as the archive control's own), and the pieces only this library
// writes: the folder table of the update page, the init script and the index page's closing.
// Pieces that differ between the writers stay with each writer.
#include "AppendArchiveIndexColumn.h"
#include "WritePageFile.h"
#include "XmlVariantText.h"
#include "XslVariantText.h"

#include <string>

namespace archivectl {

using controlcommon::AppendArchiveIndexColumn;
using controlcommon::WritePageFile;
using controlcommon::XmlVariantText;
using controlcommon::XslVariantText;

// A name placed inside a double-quoted script string: "\" and '"' escaped, nothing else.
std::string QuotedScriptName(const std::string& name);

// The update page's table of folder number n: the label arch<n> and the control VLFtp<n>.
std::string UpdateFolderTable(int n);
// The spacer before and after the folder tables.
inline constexpr const char* kUpdateSpacer = "<div style=\"height:60px;\"></div>";
// The "Test index" link of the update page.
inline constexpr const char* kTestIndexLink =
    "<div class=\"ndx\"><a href=\"#\" onClick=\"doPopup('index.htm');\" style=\"background-color:black;\">"
    "<font color=\"white\" face=\"tahoma\">Test index</font></a></div>";

// The init script's first pieces with the title statement, "&" already written as "&#38;".
std::string InitScriptHead(const std::string& subject, const std::string& archive);
// The six statements of folder number n: the control's rdir, vl and loadfunc, and its label.
// folderPath and folder are written as they are, escaped only against breaking the string.
std::string InitScriptFolderLines(int n, const std::string& folderPath, const std::string& folder);
// The remote path that a control works on: remoteRoot below the login folder, then the
// subject, the archive and the folder.
std::string ControlFolderPathFromRoot(const std::string& remoteRoot, const std::string& ftpHome,
                                      const std::string& subject, const std::string& archive,
                                      const std::string& folder);

// The end of the archive index page after the last column.
inline constexpr const char* kArchiveIndexClosing = "</tr></table></div></body></html>";

}  // namespace archivectl
