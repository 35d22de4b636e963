#pragma once
// The names under which an upload's bytes wait on the server until they are complete,
// and under which an old file is moved aside while its replacement takes its name.
// Both roads use the one form, so the page writers and panes can pass over them.
#include <string>

namespace platform {

// A fresh name of the form "~radXXXXX.tmp" (X a hexadecimal digit).
std::string transferTemporaryName();
// True for a name of that form: one of the system's own temporary files, never a document.
bool isTransferTemporaryName(const std::string& name);

}  // namespace platform
