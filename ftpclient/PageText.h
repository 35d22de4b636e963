#pragma once
// Pieces of the generated web pages that both control libraries build: the file rows of the
// archive index page, display names, file-type icons, proper case, script escaping and the
// pop-up cookie script. No message, no network, no disk.
//
// Names that come from a server listing may hold characters that would break the page:
// BuildFileRows escapes "<", ">" and '"' where such a name goes into markup and "\" and '"'
// where it goes into a script string; ordinary names come out unchanged. Page writers that
// place listing names themselves use MarkupEscapeName and ScriptEscapeName the same way.
#include "FtpLibraryContext.h"
#include "cDirList.h"

#include <string>

namespace ftpclient {

// One file row of the archive index page for the file fileName in folderPath. The link
// names the file by its bytes on the server (serverBytes, else the UTF-8 of fileName),
// each byte outside ASCII and each "\" percent-encoded, so that a web server finds the
// file whatever the page's code page; other ASCII names stand in the link as they are.
std::string FileRow(const std::string& fileName, const std::string& folderPath,
                    const std::string& serverBytes = {});

// Appends a row to pageBuffer for every entry of list that is not a folder, in list order.
void BuildFileRows(std::string& pageBuffer, const cDirList& list, const std::string& folderPath);

// Every "_" replaced by a blank.
std::string DisplayName(const std::string& name);
// "../../images/icn_<type>.gif" for the known types, "../../images/icn_fil.gif" for others,
// "" for a name without a ".".
std::string FileIconPath(const std::string& fileName);
// The first character and the first non-blank after each run of blanks in upper case.
std::string ProperCase(const std::string& text);
// Every "'" written as "\'"; nothing else changes.
std::string JsEscape(const std::string& text);

// Every "&" written as "&#38;", as the pages write it before their variable rows.
std::string EscapeAmpersands(const std::string& text);
// For listing names in markup: "<", ">" and '"' written as "&#60;", "&#62;" and "&#34;".
std::string MarkupEscapeName(const std::string& text);
// For listing names in a script string: "\" written as "\\", "'" as "\'" and '"' as "\"".
// Apply it in place of JsEscape (it includes it).
std::string ScriptEscapeName(const std::string& text);

// Appends the setCookie, getCookie and startUp functions, in the form of the library this
// code is linked into (libraryContext().variant()), or of the library given.
void AddCookieScript(std::string& page);
void AddCookieScript(std::string& page, LibraryVariant variant);

}  // namespace ftpclient
