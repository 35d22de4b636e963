#pragma once
// For callers of the Cindral library: a new CMVCrypt object, created by class identifier,
// as its build-time interface. The returned pointer shares ownership of the object.
#include "CMVCryptInterface.h"
#include "ClassRegistry.h"
#include "RuntimeError.h"

#include <memory>

namespace mvcrypt {

// Throws platform::RuntimeError 429 when the class is not registered.
inline std::shared_ptr<_CMVCrypt> createCMVCrypt() {
    platform::ObjectRef object = platform::createObject(kCMVCryptClassId);
    auto* crypt = static_cast<_CMVCrypt*>(object->queryInterface(kCMVCryptInterfaceId));
    if (!crypt)
        throw platform::RuntimeError(430, "Class does not support Automation or does not support expected interface");
    return std::shared_ptr<_CMVCrypt>(object, crypt);
}

}  // namespace mvcrypt
