// The start-up of the file-manager control library, run once before its first control
// initialises.
#include "Kestra.h"

#include "ModuleState.h"
#include "frmMsg.h"

#include "LibraryVersion.h"
#include "MessageBox.h"
#include "Screen.h"

namespace filemanager {

void StartFileManagerLibrary() {
    static bool started = false;
    if (started) return;
    // Set before the work starts, so a call that comes in during start-up returns at once instead
    // of running it twice.
    started = true;
    ftpclient::ensureLibraryStarted();
    ModuleState& state = moduleState();
    state.safeForScripting = ftpclient::safeForScripting();
    state.safeForInitializing = ftpclient::safeForInitializing();
    // Code that holds only the module state can restore the pointer through this hook, without
    // calling the screen functions itself.
    state.hooks.defaultPointer = [] { platform::ui::setMousePointer(platform::ui::vbDefault); };
    installLibraryContext();
    InstallConnectionDialog();
    fileManagerContext().confirmHostKeyHook = &ConfirmHostKey;
    // The three numbers are read from the version already registered, so this call changes the
    // name and the texts but keeps the numbers.
    ftpclient::setLibraryVersion({"MVKestrin", ftpclient::libraryVersion().major, ftpclient::libraryVersion().minor,
                                  ftpclient::libraryVersion().revision, "Vellumo file manager control",
                                  "Copyright Vellumo", "Vellumo", "Vellumo",
                                  "Uploads, downloads and manages the documents of a course archive."});
}

}  // namespace filemanager
