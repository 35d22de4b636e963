#pragma once
// Whole-file transfers over the session, with the status text and callback kept up
// to date after every block. A transfer never leaves a half-written file in place of
// a good one: downloads go to a temporary local file renamed over the target, uploads
// to a temporary remote name that takes the target's name only when complete, the old
// file never removed first. Internal to platform_sftp.
#include <string>

namespace sftp::detail {

enum class TransferResult { Done, Failed, Stopped };

struct TransferOutcome {
    TransferResult result = TransferResult::Failed;
    std::string message;  // why it failed, for the reply
};

// Sends the local (host) file to the remote path.
TransferOutcome uploadFile(const std::string& localPath, const std::string& remotePath);
// Sends bytes held in memory to the remote path, shown in the status under the given name.
TransferOutcome uploadBytes(const std::string& bytes, const std::string& shownName,
                            const std::string& remotePath);
// Fetches the remote file into the local (host) path.
TransferOutcome downloadFile(const std::string& remotePath, const std::string& localPath);

}  // namespace sftp::detail
