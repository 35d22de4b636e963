/*
 * Fills the program folder and drive of the module state, taking an empty registry result as a
 * missing entry.
 */
#include "ProgramFolder.h"
#include "TrailingBackslash.h"

#include "PathMapper.h"
#include "RegistryHelpers.h"

#include <filesystem>

namespace controlcommon {

namespace {

std::string currentFolder() {
    // With the error_code overload a failed lookup does not raise a filesystem_error.
    std::error_code error;
    return withTrailingBackslash(platform::windowsPath(std::filesystem::current_path(error).string()));
}

}  // namespace

void setProgramFolder(ControlModuleState& state) {
    state.programFolder = ftpclient::GetRegValueFolder(ftpclient::HKEY_LOCAL_MACHINE, kAppPathsKey, "");
    if (!state.programFolder.empty()) {
        // The first character is the drive letter: "D:\Vellumo\" gives "D".
        state.programDrive = state.programFolder.substr(0, 1);
    } else {
        state.programFolder = currentFolder();
        state.programDrive = state.windowsDrive;
    }
}

}  // namespace controlcommon
