#pragma once
// Names that come from a server. A listed name is shown as the server gives it, but it
// becomes part of a local path only when it names one file inside its folder.
#include <string>

namespace platform {

// False for "" , "." and "..", and for a name holding "/", "\", NUL, CR or LF: such a name
// would leave its folder, or name another file, once joined to a local path.
bool localNameAllowed(const std::string& name);
// The name for a message: each control character (a line break, say) shown as "?".
std::string printableName(const std::string& name);

}  // namespace platform
