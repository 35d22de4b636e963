#pragma once
// The working steps behind the Upload button that Dn Del Rn and the tests share.
#include <string>

namespace filemanager {

class ButtonPrologue;
class Kestra;

// Uploads the local file into the control's remote folder (then rebuilds the archive index
// when the page passed its window object), or opens the local pane on a local folder. True
// when a file arrived.
bool UploadOrOpenLocal(ButtonPrologue& prologue, const std::string& path);
// Opens the remote pane on the control's remote folder with path as the download target.
// Always false.
bool ShowRemote(Kestra& control, ButtonPrologue& prologue, const std::string& path);

}  // namespace filemanager
