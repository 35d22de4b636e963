#pragma once
// The upload of one local file from the local file browser into the control's remote folder.
#include <string>

namespace filemanager {

// Uploads the file, rebuilds the archive index page when the page asked for it and reports
// success; true exactly when the transfer succeeded. A missing file or an extension the
// filter refuses uploads nothing (false).
bool UploadOneFile(const std::string& localPath);

// The remote path of the file: the control's folder (remoteBase, rdirText) anchored to
// startFolder, and the name after the last "\" of the local path.
std::string UploadTarget(const std::string& localPath);

// The refusal text of an extension the filter does not admit: "Please choose one of:" and
// the filter's entries, eight to a line, the last comma written as ".".
std::string AllowedExtensionsText();

}  // namespace filemanager
