#include "ModuleState.h"

#include "ResetKeepingHooks.h"
#include "Scrambler.h"
#include "SettingsKey.h"

namespace archivectl {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

void resetModuleState() { controlcommon::resetKeepingHooks(moduleState()); }

ftpclient::CS& scrambler() { return controlcommon::scramblerOf(moduleState()); }

std::string settingsKey() { return controlcommon::settingsKeyOf(moduleState()); }

void ArchiveLibraryContext::reconnect() {
    if (reconnectHook) reconnectHook();
}

ftpclient::WizardProgress* ArchiveLibraryContext::wizardProgress() {
    return wizardProgressHook ? wizardProgressHook() : nullptr;
}

ArchiveLibraryContext& archiveLibraryContext() {
    static ArchiveLibraryContext context(moduleState());
    return context;
}

void installLibraryContext() { ftpclient::setLibraryContext(&archiveLibraryContext()); }

}  // namespace archivectl
