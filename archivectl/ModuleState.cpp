#include "ModuleState.h"
#include "CS.h"
#include "ProgramDrive.h"

namespace archivectl {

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

ftpclient::CS& scrambler() {
    ModuleState& state = moduleState();
    if (!state.csObject) state.csObject = std::make_shared<ftpclient::CS>();
    return *state.csObject;
}

std::string settingsKey() { return scrambler().GetHiddenValue(ftpclient::kSettingsKeyCode, "", ""); }

std::string ArchiveLibraryContext::programDrive() {
    return controlcommon::programDriveOf(state_.programDrive, state_.windowsDrive);
}

void ArchiveLibraryContext::reconnect() {
    if (reconnectHook) reconnectHook();
}

ftpclient::WizardProgress* ArchiveLibraryContext::wizardProgress() {
    return wizardProgressHook ? wizardProgressHook() : nullptr;
}

bool ArchiveLibraryContext::confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) {
    return confirmHostKeyHook ? confirmHostKeyHook(host, sha256Fingerprint) : false;
}

ArchiveLibraryContext& archiveLibraryContext() {
    static ArchiveLibraryContext context(moduleState());
    return context;
}

void installLibraryContext() { ftpclient::setLibraryContext(&archiveLibraryContext()); }

}  // namespace archivectl
