// The Cindral component library: the class CMVCrypt.
#include "CMVCrypt.h"
#include "ClassRegistry.h"

VELLUMO_COMPONENT_CLASSES({{mvcrypt::kCMVCryptClassId, mvcrypt::kCMVCryptProgId, "CMVCrypt", &mvcrypt::CMVCrypt::Create}})
