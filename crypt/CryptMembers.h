#pragma once
// The late-bound members EncryptText(txt, pwd) and DecryptText(txt, pwd) that both
// classes register; the arguments are read and left unchanged.
#include "Dispatch.h"

#include <functional>
#include <string>

namespace mvcrypt {

using TextMethod = std::function<std::string(const std::string&, const std::string&)>;

// Wraps a two-text method for the dispatch table; missing arguments raise error 449.
platform::DispatchObject::Method textMethod(TextMethod method);

}  // namespace mvcrypt
