#include "ArchiveLibrary.h"
#include "frmMsg.h"

#include "MenuPages.h"
#include "ModuleState.h"
#include "RemoteTree.h"

#include "Forms.h"
#include "LibraryVersion.h"
#include "MessageBox.h"
#include "ScriptingSupport.h"

namespace archivectl {

void StartArchiveLibrary() {
    static bool started = false;
    if (started) return;
    started = true;
    ftpclient::ensureLibraryStarted();
    installLibraryContext();
    InstallMenuPageHooks();
    InstallRemoteTreeHooks();
    ArchiveLibraryContext& context = archiveLibraryContext();
    context.reconnectHook = [] { platform::ui::Forms::get<frmMsg>().Connect(); };
    context.confirmHostKeyHook = &ConfirmHostKey;
    ftpclient::setLibraryVersion({"MVVellumoFtp", ftpclient::libraryVersion().major, ftpclient::libraryVersion().minor,
                                  ftpclient::libraryVersion().revision, "Vellumo archive control", "Copyright Vellumo",
                                  "Vellumo", "Vellumo", "Creates and maintains course archives on a web site."});
}

}  // namespace archivectl
