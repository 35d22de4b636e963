#pragma once
// The module's FTP session as the panes' calls use it.
namespace ftpclient {
class cFTP;
}

namespace filemanager {

// The session of the module state; without one, run-time error 91, as a call on an object
// variable that is not set gives, so that the calling run takes its error route.
ftpclient::cFTP& PaneSession();

}  // namespace filemanager
