#pragma once
// The path procedures the buttons, the panes and the local file browser share: the split of
// a control's folder text, the way into the control's remote folder, the check (and
// creation) of a local path and the check of a plain name.
#include <string>

namespace filemanager {

// Every "//" replaced by "/", the replacement done twice (as every remote path is folded).
std::string FoldSlashes(const std::string& path);

// Takes the last three "/"-separated parts of path as folder, archive and subject and what
// stands before them as rest; all four are overwritten.
void SplitRemotePath(const std::string& path, std::string& subject, std::string& archive, std::string& folder,
                     std::string& rest);

// Builds remoteRoot and remoteDir from the split path and startFolder and makes remoteDir the
// session's current folder; true when the server now reports exactly remoteDir.
bool GotoArchiveDir();

// True when the local file or folder exists; offers to create a missing folder (a path that
// ends in "\").
bool ConfirmLocalPath(std::string& path);

// Creates every prefix of path that ends in "\"; false when the drive is not there or a
// folder cannot be made.
bool MakeLocalDir(const std::string& path);

// True when the lower-cased name is shorter than 65 characters and every character is in
// allowed (empty: letters, digits and "_").
bool ValidPlainName(const std::string& name, const std::string& allowed);

}  // namespace filemanager
