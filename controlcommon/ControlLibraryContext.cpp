#include "ControlLibraryContext.h"
#include "ProgramDrive.h"

namespace controlcommon {

std::string ControlLibraryContext::programDrive() { return programDriveOf(state_.programDrive, state_.windowsDrive); }

bool ControlLibraryContext::confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) {
    return confirmHostKeyHook ? confirmHostKeyHook(host, sha256Fingerprint) : false;
}

}  // namespace controlcommon
