// The Dorvessa component library: the class CMVWebCrypt.
#include "CMVWebCrypt.h"
#include "ClassRegistry.h"

VELLUMO_COMPONENT_CLASSES(
    {{mvcrypt::kCMVWebCryptClassId, mvcrypt::kCMVWebCryptProgId, "CMVWebCrypt", &mvcrypt::CMVWebCrypt::Create}})
