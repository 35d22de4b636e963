#include "ModuleState.h"

#include "ResetKeepingHooks.h"
#include "Scrambler.h"
#include "SettingsKey.h"

namespace filemanager {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

void resetModuleState() { controlcommon::resetKeepingHooks(moduleState()); }

void restoreDefaultPointer() {
    if (moduleState().hooks.defaultPointer) moduleState().hooks.defaultPointer();
}

ftpclient::CS& scrambler() { return controlcommon::scramblerOf(moduleState()); }

std::string settingsKey() { return controlcommon::settingsKeyOf(moduleState()); }

FileManagerContext& fileManagerContext() {
    static FileManagerContext context(moduleState());
    return context;
}

void installLibraryContext() { ftpclient::setLibraryContext(&fileManagerContext()); }

}  // namespace filemanager
