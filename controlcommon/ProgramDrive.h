#pragma once
#include <string>

namespace controlcommon {

// The drive letter of the program folder ("C"). A stored control instance starts without
// one; the Windows drive stands in, and "C" when neither is known.
std::string programDriveOf(const std::string& programDrive, const std::string& windowsDrive);

}  // namespace controlcommon
