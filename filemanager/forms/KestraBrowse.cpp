// The Browse button: the local file browser opens at the text box's folder with its file
// selected, and the path chosen there waits in the text box for Upload.
#include "ButtonPrologue.h"
#include "Kestra.h"
#include "ModuleState.h"
#include "frmDir.h"

#include "DriveList.h"
#include "FileList.h"
#include "FolderList.h"
#include "Forms.h"
#include "ListBoxObject.h"

#include <QLabel>
#include <QListWidget>

namespace filemanager {

namespace {

// Drive, folder and file of the text in the local file browser.
void positionLocalBrowser(Kestra& control, const std::string& path) {
    frmDir& browser = platform::ui::Forms::get<frmDir>();
    const std::size_t slash = path.rfind('\\');
    browser.Drive1->setDrive(QString::fromStdString(path));
    browser.setFolder(path.substr(0, slash));
    control.fixselect(ListBoxObject(browser.List2), path.substr(slash + 1));
    browser.lblFile->setText(QString::fromStdString(browser.folderText()));
}

}  // namespace

void Kestra::cmdBrowse_Click() {
    ModuleState& state = moduleState();
    ButtonPrologue prologue(*this, ButtonEntry::Browse);
    prologue.Start();
    bool go = true;
    if (!prologue.run([&] { prologue.FolderSplit(); })) return;
    if (!prologue.run([&] { prologue.LastLocalFolder(); })) return;
    if (!prologue.run([&] { go = prologue.LocalPathCheck(); }) || !go) return;
    if (state.currentSubject.empty()) {
        if (!prologue.run([&] {
                prologue.SubjectLookup();
                prologue.LastLocalFolder();
            }))
            return;
    }
    if (!prologue.run([&] { go = prologue.LoginStep(); }) || !go) {
        prologue.defaultPointers();
        return;
    }
    const std::string path = text();
    if (!path.empty() && !prologue.run([&] { positionLocalBrowser(*this, path); })) return;
    // A secure or batch subject is not checked on the server.
    if (!state.batchUpload && !state.secureFtp) {
        if (!prologue.run([&] { go = prologue.FolderCheck(); })) return;
        if (!go) {
            prologue.defaultPointers();
            return;
        }
    }
    prologue.defaultPointers();
    if (!prologue.run([&] {
            frmDir& browser = platform::ui::Forms::get<frmDir>();
            browser.showModal();
            // The close box unloads the window; OK and Exit only hide it.
            if (!platform::ui::Forms::isLoaded<frmDir>()) return;
            const std::string chosen = platform::ui::Forms::get<frmDir>().lblFile->text().toStdString();
            if (chosen.empty()) return;
            prologue.setText(chosen);
            platform::ui::Forms::unload<frmDir>();
        }))
        return;
}

}  // namespace filemanager
