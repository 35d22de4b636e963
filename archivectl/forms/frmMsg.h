#pragma once
// The connection status dialog: a borderless strip that says "Busy..." and, one second
// after it is shown, opens the library's shared FTP session (Connect) for the current
// subject or the values in the module state. Callers show it modally and then test
// moduleState().connectFailed.
#include "ConnectStatusForm.h"

#include <string>

namespace archivectl {

// Timer1, Label1 and Image1 (the lock, while a secure connection is opened) come from
// ConnectStatusForm.
class frmMsg : public controlcommon::ConnectStatusForm {
    Q_OBJECT
public:
    frmMsg();

    // Opens ftpSession and sets remoteRoot, ftpHome and connectFailed; shows its own
    // message on a failure. Unloads the dialog at its end, shown or not.
    void Connect() override;

protected:
    void beforeConnecting() override;

private:
    void dropSession();
};

// The remote root of a site text's path: "/" & path & "/VL" with "//" made "/"; "/VL"
// without a path. A trailing "/" of the site text is no path of its own.
struct SiteSplit {
    std::string host;  // empty when the site text names no host of its own (no "/")
    std::string remoteRoot;
};
SiteSplit SplitSiteText(const std::string& siteText);

// The folder that holds VL: the remote root without "/VL", "/" for the root "/VL".
std::string FolderAboveRoot(const std::string& remoteRoot);

}  // namespace archivectl
