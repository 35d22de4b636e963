#pragma once
#include <map>
#include <string>

namespace controlcommon {

// The stored properties of a control instance, by bag key.
using PropertyBag = std::map<std::string, std::string>;

}  // namespace controlcommon
