#pragma once
// The start-up of the archive control library, run once before its first control
// initialises: the safety answers, the module state as the FTP client code sees it, the
// menu page writers, the reconnect step (the status dialog's Connect), the question
// about an unknown host key, and the version texts of the About box.
#include "HostKeyQuestion.h"
#include <string>

namespace archivectl {

void StartArchiveLibrary();

// The question asked before a secure connection trusts a server's unknown host key;
// true when the teacher answered Yes.
using ftpclient::ConfirmHostKey;

}  // namespace archivectl
