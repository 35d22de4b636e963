#pragma once
// The rebuild of an archive's pages from the folders found on the server, after the
// maintenance wizard has moved or deleted some: the archive index page, the update page with
// one file-manager control per folder and its init script, and the two menu pages.
#include <string>

namespace archivectl {

// The update page's text up to the folder tables, "&" already written as "&#38;".
std::string RebuildUpdatePageHead(const std::string& heading, const std::string& title,
                                  const std::string& instructor);
// The update page's closing pieces after the folder tables.
std::string RebuildUpdatePageClosing();
// The archive index page's text up to the folder columns, "&" written as "&#38;" before the
// logo division.
std::string RebuildArchiveIndexHead(const std::string& heading, const std::string& title,
                                    const std::string& instructor);
// The archive index page's title: "<Archive> Archive - <Subject>", a trailing number of the
// subject dropped, "_" made blanks.
std::string RebuildArchiveTitle(const std::string& subject, const std::string& archive);

// Rebuilds the archive's pages from the server; always true. The first argument is not used.
bool RebuildArchive(const std::string& unused, const std::string& archive, const std::string& subject);
// Builds, writes and uploads the archive's pages; the title comes back in its page form.
// False when writing or uploading the archive index page failed (after a message box).
bool GenArchivePage(const std::string& subject, const std::string& archive, const std::string& heading,
                    std::string& title, const std::string& instructor);
// Writes the update page and the init script of the module state through a private temporary
// file, uploads them to the archive folder and copies them into the mirror.
void UploadUpdatePage(const std::string& subject, const std::string& archive);

}  // namespace archivectl
