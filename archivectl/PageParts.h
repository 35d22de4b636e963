#pragma once
// What the page writers of the archive control library have in common: writing a page file,
// the XML and XSL wrappers, and the pieces of the archive pages whose text is the same in
// every writer (the folder table of the update page, the init script, the archive index
// columns and closing). Pieces that differ between the writers stay with each writer.
#include <string>

namespace ftpclient {
class cDirList;
}

namespace archivectl {

// Writes text as one line followed by CR LF in Windows-1252, replacing the file. Characters
// without a code become "?". The folder is created when missing; the bytes go to a temporary
// file renamed over the old one, so a failed write leaves the old page whole.
bool WritePageFile(const std::string& path, const std::string& text);

// The XML variant of a page: four lines naming stylesheetName ("index.xsl", "update.xsl");
// the last line's CR LF is added by WritePageFile.
std::string XmlVariantText(const std::string& stylesheetName);
// The XSL variant of a page: the three header lines, the page text (SingleRootPageText) with
// "</xsl:template>" on the same line, and the closing tag.
std::string XslVariantText(const std::string& pageText);
// The page text as one document: a style sheet link written before the html tag (the update
// page) moves to the start of the head, else the transform yields two top-level elements,
// which browsers refuse to show.
std::string SingleRootPageText(const std::string& pageText);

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

// One column of the archive index page: the folder's heading and, when its listing holds
// any entry, the table of its file rows.
void AppendArchiveIndexColumn(std::string& pageBuffer, const std::string& folder, const ftpclient::cDirList& list);
// The end of the archive index page after the last column.
inline constexpr const char* kArchiveIndexClosing = "</tr></table></div></body></html>";

}  // namespace archivectl
