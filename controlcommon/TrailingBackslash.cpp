/*
 * Adds a backslash only where none ends the folder; "" becomes "\".
 */
#include "TrailingBackslash.h"

namespace controlcommon {

std::string withTrailingBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += "\\";
    return folder;
}

}  // namespace controlcommon
