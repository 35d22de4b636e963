#pragma once
// The hand-over of a single-file upload of a secure batch subject to the batch secure-FTP
// program mvsftp: a two-line script (cd into the control's folder, put the file) and the
// program's argument vector. The password travels in the program's environment, never on
// its command line, where every user of the machine could read it.
#include "Process.h"

#include <string>

namespace filemanager {

// The variable in which mvsftp finds the password.
inline constexpr const char* kBatchPasswordVariable = "VELLUMO_SFTP_PASSWORD";

// remoteDir with up to three leading "/" removed: the script's cd is relative to the login folder.
std::string BatchRemoteFolder(const std::string& remoteDir);
// The script: 'cd "folder"' and 'put -u "local path"', each ended by CR LF, operands quoted
// so that the program reads back exactly these names.
std::string BatchScriptText(const std::string& remoteDir, const std::string& localPath);
// The program start: mvsftp -l user -b script -be -k -mv done site, the password in the
// environment, minimized.
platform::ProgramStart BatchProgramStart(const std::string& program, const std::string& user,
                                         const std::string& password, const std::string& scriptPath,
                                         const std::string& site);
// The batch program: mvsftp in the program folder when it is there, else found on the
// program search path.
std::string BatchProgram(const std::string& programFolder);
enum class BatchLaunch {
    Launched,
    BadName,     // the folder or the file holds CR, LF or NUL: nothing written, nothing started
    NotWritten,  // the script could not be written (or a name has no ANSI form)
    NotStarted,  // the program could not be started
};
// Writes the script into programFolder under a fresh temporary name (".tmp", ANSI text) and
// starts the program without waiting. The script's path comes back in scriptPath (empty when
// the names were refused). The batch program runs every line of its script, so a line break
// in an operand would add a command of its own: such names are refused before anything is
// written.
BatchLaunch LaunchSecureBatchUpload(const std::string& localPath, std::string& scriptPath);

}  // namespace filemanager
