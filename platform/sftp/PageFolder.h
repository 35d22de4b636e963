#pragma once
// A web page saved together with the folder of its parts: "x.htm" beside "x_files".
// On the server the folder's name has every blank written as "_" and every apostrophe
// removed, and the uploaded page refers to it under that name. Internal to platform_sftp.
#include "SftpTransfer.h"

#include <string>

namespace sftp::detail {

// The folder's name as it is stored on the server, for a page or folder name.
std::string storedFolderName(const std::string& folderName);

// Uploads the page's local folder (when there is one) and then the page with its
// references to the folder rewritten to the stored name.
TransferOutcome putPage(const std::string& localWindowsPath, const std::string& remotePath);
// Downloads the page's remote folder (when there is one) beside the local page, then the page.
TransferOutcome getPage(const std::string& remotePath, const std::string& localWindowsPath);
// Deletes the page's remote folder (when there is one), then the page.
TransferOutcome deletePage(const std::string& remotePath);

}  // namespace sftp::detail
