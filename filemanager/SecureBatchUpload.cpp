#include "SecureBatchUpload.h"

#include "ModuleState.h"

#include "AnsiText.h"
#include "CommandText.h"
#include "FileSystemObject.h"
#include "LocalFileHelpers.h"
#include "Strings.h"

namespace filemanager {

std::string BatchRemoteFolder(const std::string& remoteDir) {
    std::string folder = remoteDir;
    for (int i = 0; i < 3 && !folder.empty() && folder.front() == '/'; ++i) folder.erase(0, 1);
    return folder;
}

std::string BatchScriptText(const std::string& remoteDir, const std::string& localPath) {
    return sftp::composeCommand("cd ", {BatchRemoteFolder(remoteDir)}) + "\r\n" +
           sftp::composeCommand("put -u ", {localPath}) + "\r\n";
}

platform::ProgramStart BatchProgramStart(const std::string& program, const std::string& user,
                                         const std::string& password, const std::string& scriptPath,
                                         const std::string& site) {
    platform::ProgramStart start;
    start.arguments = {program, "-l", user, "-b", scriptPath, "-be", "-k", "-mv", "done", site};
    start.environment[kBatchPasswordVariable] = password;
    start.style = platform::WindowStyle::Minimized;
    return start;
}

std::string BatchProgram(const std::string& programFolder) {
    const std::string local = programFolder + "mvsftp";
    if (!programFolder.empty() && platform::FileSystemObject::FileExists(local)) return local;
    return "mvsftp";
}

BatchLaunch LaunchSecureBatchUpload(const std::string& localPath, std::string& scriptPath) {
    ModuleState& state = moduleState();
    scriptPath.clear();
    if (platform::hasLineBreakOrNul(state.remoteDir) || platform::hasLineBreakOrNul(localPath))
        return BatchLaunch::BadName;
    scriptPath = state.programFolder + ftpclient::TempFileName() + ".tmp";
    // The program reads the script in the system's ANSI code page; a name outside it cannot
    // be written there and is not handed over half-translated.
    const auto script = platform::utf8ToAnsi(BatchScriptText(state.remoteDir, localPath));
    if (!script || !platform::FileSystemObject::WriteAllBytes(scriptPath, *script)) return BatchLaunch::NotWritten;
    const platform::ProgramStart start = BatchProgramStart(BatchProgram(state.programFolder), state.ftpUser,
                                                           state.ftpPassword, scriptPath, state.siteText);
    if (platform::startProgram(start) > 0) return BatchLaunch::Launched;
    // No program will read it.
    ftpclient::DeleteLocalFile(scriptPath);
    return BatchLaunch::NotStarted;
}

}  // namespace filemanager
