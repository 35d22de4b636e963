#include "ModuleState.h"
#include "CS.h"
#include "ProgramDrive.h"

namespace filemanager {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

void resetModuleState() {
    ModuleState& state = moduleState();
    ModuleHooks hooks = std::move(state.hooks);  // installed by the library, not load-time values
    state = ModuleState{};
    state.hooks = std::move(hooks);
}

void restoreDefaultPointer() {
    if (moduleState().hooks.defaultPointer) moduleState().hooks.defaultPointer();
}

ftpclient::CS& scrambler() {
    ModuleState& state = moduleState();
    if (!state.csObject) state.csObject = std::make_shared<ftpclient::CS>();
    return *state.csObject;
}

std::string settingsKey() { return scrambler().GetHiddenValue(ftpclient::kSettingsKeyCode, "", ""); }

std::string FileManagerContext::programDrive() {
    return controlcommon::programDriveOf(state_.programDrive, state_.windowsDrive);
}

bool FileManagerContext::confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) {
    return confirmHostKeyHook ? confirmHostKeyHook(host, sha256Fingerprint) : false;
}

FileManagerContext& fileManagerContext() {
    static FileManagerContext context(moduleState());
    return context;
}

void installLibraryContext() { ftpclient::setLibraryContext(&fileManagerContext()); }

}  // namespace filemanager
