#pragma once
// File versions as the installer compares them.
#include "FileVersion.h"

#include <string>

namespace setup {

// Fills info from the file's version information; false, info untouched, when it has none.
bool GetFileVersion(const std::string& path, platform::FixedFileInfo& info);
// "major.minor.build.revision" of the file; "0.0.0.0" without version information.
std::string fileVersionText(const std::string& path);
// The comparison form: four parts of at least four digits, padded with "0" to 16 characters.
std::string FormatVersion(const std::string& version);

}  // namespace setup
