/*
 * Makes sure the parent folder exists, then converts the text and writes it in one call; either
 * step failing gives false.
 */
#include "WritePageFile.h"

#include "AnsiText.h"
#include "FileSystemObject.h"

namespace controlcommon {

using platform::FileSystemObject;

bool WritePageFile(const std::string& path, const std::string& text) {
    const std::string folder = FileSystemObject::GetParentFolderName(path);
    // An empty folder means a bare file name, so there is nothing to create.
    if (!folder.empty() && !FileSystemObject::FolderExists(folder) && !FileSystemObject::CreateFolder(folder))
        return false;
    return FileSystemObject::WriteAllBytes(path, platform::utf8ToAnsiLossy(text) + "\r\n");
}

}  // namespace controlcommon
