// The MVVellumoFtp component library: the archive control VellumoFtp.
#include "VellumoFtp.h"

#include "ClassRegistry.h"

VELLUMO_COMPONENT_CLASSES({{archivectl::kVellumoFtpClassId, archivectl::kVellumoFtpProgId, "VellumoFtp",
                            &archivectl::VellumoFtp::Create, true}})
