// The MVKestrin component library: the file-manager control Kestra.
#include "Kestra.h"

#include "ClassRegistry.h"

VELLUMO_COMPONENT_CLASSES({{filemanager::kKestraClassId, filemanager::kKestraProgId, "Kestra",
                            &filemanager::Kestra::Create, true}})
