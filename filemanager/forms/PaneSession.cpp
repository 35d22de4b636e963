#include "PaneSession.h"

#include "ModuleState.h"

#include "RuntimeError.h"
#include "cFTP.h"

namespace filemanager {

ftpclient::cFTP& PaneSession() {
    ModuleState& state = moduleState();
    if (!state.ftpSession) throw platform::RuntimeError(91, "Object variable or With block variable not set");
    return *state.ftpSession;
}

}  // namespace filemanager
