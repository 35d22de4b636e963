#pragma once
// Classification of a file by the extension of its name: the extension itself, the picture
// the panes show for it, whether the extension filter admits it, and the transfer type an
// "Auto" transfer uses for it.
#include <cstdint>
#include <string>

namespace filemanager {

// The lower-cased text after the last "." of name; empty when it has none.
std::string FileExt(const std::string& name);
// The picture of the panes' file-type image list (1 to 27) for a lower-cased extension;
// 1 for any other.
std::int32_t FileIconIndex(const std::string& ext);
// True when the module state's extension filter admits ext; false before GetLogin set one.
bool ExtInFilter(const std::string& ext);
// True when name's extension is one of the text extensions (sent as text).
bool IsTextTransfer(const std::string& name);
// Text transfer for the text extensions, binary for every other file.
void SetTransferByExt(const std::string& name);

}  // namespace filemanager
