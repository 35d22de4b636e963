#pragma once
// The wildcard match of a listing filter, the same on the plain and the secure road.
#include <string>

namespace platform {

// "*" any run of characters, "?" one character, without regard to case; "", "*" and
// "*.*" match every name. Every character of the name is literal: a "*" or "?" in a
// file name matches only a wildcard or itself.
bool wildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace platform
