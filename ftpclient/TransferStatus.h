#pragma once
// The status callback that the FTP client hands to the secure-FTP library. The library
// calls it while a command works; 1 lets it go on, 0 stops it. The archive control
// library shows the transfer's progress on its maintenance wizard and calls the host's
// CallBack on cancel; the file-manager library calls Close on the page's window object.
#include <cstdint>
#include <string>

namespace ftpclient {

std::int32_t TransferStatus();

// The same for a given status text: "<anything>,<percent>,...,<bytes>".
std::int32_t TransferStatusFor(const std::string& statusText);

// Bytes as the wizard's size caption: "123.5 KB" below 1,000,000, else "2.35 MB".
std::string TransferSizeText(std::int32_t bytes);

}  // namespace ftpclient
