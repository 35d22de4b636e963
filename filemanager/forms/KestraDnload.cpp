// The Dn Del Rn button: opens the remote pane on the control's remote folder, where the
// teacher downloads, deletes and renames its documents; the text box's path is the pane's
// target for downloads. Changes made there rebuild the archive index page.
#include "ButtonPrologue.h"
#include "FolderAndPathSteps.h"
#include "Kestra.h"
#include "ModuleState.h"

namespace filemanager {

void Kestra::cmdDnload_Click() {
    ModuleState& state = moduleState();
    // Before anything else, so that even a press that ends early leaves the index rebuild on.
    state.updateArchive = 1;
    ButtonPrologue prologue(*this, ButtonEntry::Dnload);
    prologue.Start();
    if (!FolderAndPathSteps(prologue)) return;
    if (!prologue.LoginAndFolderSteps()) return;
    if (!state.loginCancelled) {
        prologue.run([&] { showRemote(); });
        if (state.loginSkip) {
            state.loginSkip = false;
            state.loggedIn = false;
        } else {
            state.loggedIn = true;
        }
    }
    prologue.defaultPointers();
}

}  // namespace filemanager
