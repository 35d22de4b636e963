#pragma once
// Every connection of the library is opened here: ConnectSession takes the subject's secure
// switch from Vellumo.ini, connects ftpSession with the login of the module state and aligns
// startFolder, remoteRoot and rdirText with the folder the server put the login in.
// CheckConnection is the guard the operations call before they use the session; it runs the
// connection dialog (frmMsg) only when the session has no current folder.
#include <functional>
#include <string>

namespace filemanager {

// What the connection dialog shows while ConnectSession runs.
struct ConnectView {
    std::function<void(bool secure)> showSecure;  // the lock picture
    std::function<void(bool busy)> showBusy;      // the dialog's own pointer
};

// One connection attempt. Shows "Connection Failed." when the server refuses; any other
// failure shows its description, empties startFolder and leaves a fresh, unconnected client.
void ConnectSession(const ConnectView& view = {});

// The subject's stored secure switch (currentSubject's "secure", decrypted); false when it is
// absent or does not decrypt.
bool StoredSecureSwitch();

// Shows the connection dialog (or, without one installed, connects directly) when
// ftpSession has no current folder; otherwise does nothing.
void CheckConnection();
// Installed by the windows side: shows frmMsg modally.
void setConnectionDialog(std::function<void()> showDialog);

// The provisional split of a site text with a path ("host/web"): the host and the remote root
// "web/VL/"; host empty when the text has no path of its own (no "/", or one at its end).
struct HostSplit {
    std::string host;
    std::string remoteRoot;
};
HostSplit SplitHostPath(const std::string& ftpHost);

// The part of rdirText in front of its first "/VL/" ("" when it begins with "VL/"); false
// when it holds neither.
bool RootInFrontOfVL(const std::string& rdirText, std::string& root);

}  // namespace filemanager
