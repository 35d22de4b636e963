#pragma once
#include <string>

namespace controlcommon {

// The folder as the module state keeps folders: ending in "\".
std::string withTrailingBackslash(std::string folder);

}  // namespace controlcommon
