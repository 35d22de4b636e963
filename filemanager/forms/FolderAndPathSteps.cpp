#include "FolderAndPathSteps.h"
#include "ButtonPrologue.h"

namespace filemanager {

bool FolderAndPathSteps(ButtonPrologue& prologue) {
    // A check that fails by a run-time error has not refused the click.
    bool go = true;
    prologue.run([&] { prologue.FolderSplit(); });
    prologue.run([&] { go = prologue.ParameterCheck(); });
    if (!go) return false;
    prologue.run([&] { prologue.LastLocalFolder(); });
    prologue.run([&] { go = prologue.LocalPathCheck(); });
    return go;
}

}  // namespace filemanager
