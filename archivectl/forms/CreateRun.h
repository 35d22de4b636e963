#pragma once
// The action of the site creation form's action button (cmdGo): the common part of every
// run (name checks, normalisation, switching the form off, a fresh connection through the
// status dialog) and, in create mode, the Create run, which stores the subject's settings,
// builds the archive's folder tree on the server, uploads the default skin files and the
// archive's pages and reports the archive's web address.
//
// The form's cmdGo handler calls CreateRun(*this) in create mode. The Generate run of
// generate mode reuses RunChecksAndConnect, SwitchFormOn, RunFailed and EndRun.
#include <exception>
#include <string>

namespace archivectl {

class frmCreate;

// The whole action of cmdGo in create mode: RunChecksAndConnect, then the Create run, with
// the failure handling of a run around both. Returns when the run has ended, stopped at a
// failed check or connection, or stopped quietly at a cancel check.
void CreateRun(frmCreate& form);

// The common part of a run up to the mode's own run. False when the run stops here (a
// failed check or connection has shown its message and switched the form back on; the
// generate mode's "nothing ticked" stops without a message). Throws run-time failures of
// its later steps to the caller, who passes them to RunFailed.
bool RunChecksAndConnect(frmCreate& form);

// Enables what a failed check, a failed connection and the failure handling give back:
// cmdGo and FrData, and the frames and buttons of the form's mode.
void SwitchFormOn(frmCreate& form);

// The failure handling of a run: pointers to default, the failure's description in a
// message box, the form switched back on, the status dialog and busy panel hidden,
// cancelFlag cleared.
void RunFailed(frmCreate& form, const std::exception& failure);

// The common end of both runs: cancelFlag cleared, cmdGo enabled.
void EndRun(frmCreate& form);

// The web address of an archive: burl & "/VL/" & subject & "/" & archive with every "//"
// behind the scheme made "/", and "http://" put in front when no scheme is given.
std::string ArchiveWebAddress(const std::string& burl, const std::string& subject, const std::string& archive);

}  // namespace archivectl
