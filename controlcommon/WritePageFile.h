#pragma once
#include <string>

namespace controlcommon {

// Writes text as one line followed by CR LF in Windows-1252, replacing the file. Characters
// without a code become "?". The folder is created when missing; the bytes go to a temporary
// file renamed over the old one, so a failed write leaves the old page whole.
bool WritePageFile(const std::string& path, const std::string& text);

}  // namespace controlcommon
