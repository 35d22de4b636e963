/*
 * Returns the first non-empty choice, so "" and "D" give "D".
 */
#include "ProgramDrive.h"

namespace controlcommon {

std::string programDriveOf(const std::string& programDrive, const std::string& windowsDrive) {
    if (!programDrive.empty()) return programDrive;
    if (!windowsDrive.empty()) return windowsDrive;
    return "C";
}

}  // namespace controlcommon
