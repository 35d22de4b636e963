#pragma once
// Temporary names and quiet deletion of local files.
#include <string>

namespace ftpclient {

// A fresh temporary file name without folder and extension; nothing is created.
std::string TempFileName();
// Deletes a local file; any failure is ignored.
void DeleteLocalFile(const std::string& path);

}  // namespace ftpclient
