// The Ostrale component library: the class CMVhttp2file.
#include "CMVhttp2file.h"
#include "ClassRegistry.h"

VELLUMO_COMPONENT_CLASSES({{ostrale::kCMVhttp2fileClassId, ostrale::kCMVhttp2fileProgId, "CMVhttp2file",
                            &ostrale::CMVhttp2file::Create}})
