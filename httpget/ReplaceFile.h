#pragma once
// Writing a downloaded file in place of an existing one.
#include <string>

namespace ostrale {

// Writes bytes into the file at hostPath: into a temporary file beside it, flushed to
// disk and then renamed over it, so the file holds exactly the new bytes (an older,
// longer file leaves no tail behind) and a failed write leaves the old file whole. An
// existing file keeps its permissions; a link is followed to the file it names.
// Throws platform::RuntimeError with the Basic runtime's number and description: 76
// "Path not found", 70 "Permission denied", 61 "Disk full", 75 "Path/File access error".
void ReplaceFile(const std::string& hostPath, const std::string& bytes);

}  // namespace ostrale
