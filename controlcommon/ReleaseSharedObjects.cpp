#include "ReleaseSharedObjects.h"

#include "cFTP.h"

namespace controlcommon {

void releaseSharedObjects(ControlModuleState& state) noexcept {
    try {
        if (state.ftpSession) state.ftpSession->CloseConnection();
    } catch (...) {
        // A connection that cannot be closed in order is dropped all the same.
    }
    state.ftpSession.reset();
    state.cryptObject.reset();
    state.csObject.reset();
}

}  // namespace controlcommon
