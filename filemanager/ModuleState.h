#pragma once
// The module state of the file-manager control library: the one set of module-level
// variables that every Kestra control of a page, every window of the library and the FTP
// client code linked into it share. A button handler fills it from its own control's rdir,
// opens a modal window, and the window reads it back.
#include "ControlLibraryContext.h"
#include "ControlModuleState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace filemanager {

// The title of a message box that shows none of its own.
inline constexpr const char* kProgramTitle = "MVKestrinQ9";
// The shared settings file, resolved by the profile functions to the Windows folder.
inline constexpr const char* kSettingsFile = "Vellumo.ini";

using controlcommon::CourseSettings;

// Work of the window side that engine procedures need; installed by the library's start-up.
struct ModuleHooks {
    // Gives the screen its normal pointer back (before a message box).
    std::function<void()> defaultPointer;
};

// The members both control libraries keep come from ControlModuleState.
struct ModuleState : controlcommon::ControlModuleState {
    // Connection and login.
    bool batchUpload = false;
    bool loggedIn = false;
    bool loginSkip = false;
    bool loginCancelled = false;
    bool loginWasReset = false;
    // Set by ResetLogin: the standing connection was made with the login that was reset, so
    // the next login typed into the dialog is stored only once a fresh connection with it
    // succeeded.
    bool loginToBeChecked = false;
    // While such a login is tried: the secure switch typed with it, which the connection takes
    // in place of the stored one.
    std::optional<bool> typedSecure;
    std::string startFolder;

    // Remote paths ("/"-separated).
    std::string rdirText;
    std::string currentFolder;
    std::string rootPart;
    std::string remoteBase;
    std::string remoteDir;
    std::string remoteParentDir;
    std::string paneFolder;

    // Subject settings and limits.
    std::string lastLocalDir;
    std::vector<std::string> customFolders;  // elements 1 to 12 once ReadCourseDirs ran
    std::int32_t uploadCapacityMB = 0;
    std::string extFilter;                  // "*.*;" once GetLogin ran
    std::vector<std::string> extFilterList;  // extFilter split at ";"
    std::int16_t updateArchive = 0;
    bool indexUploadFailed = false;

    // Local folders and programs.
    std::string programFilesFolder;
    std::string wordpadFolder;
    std::string wordFolder;
    std::string viewFile;
    double selectedFileSize = 0;

    // Pane, transfer and stop flags.
    bool spaceStop = false;
    bool paneBusy = false;
    bool paneLoading = false;
    bool paneSwitched = false;
    bool connectionLost = false;
    bool remoteClosedByUser = false;
    std::string switchSelection;
    std::string selectedName;
    std::int32_t selectedIndex = 0;

    // The library's start-up answers to the browser's safety query.
    bool safeForScripting = false;
    bool safeForInitializing = false;

    ModuleHooks hooks;
};

// The library's one module state (one user-interface thread).
ModuleState& moduleState();
// Clears every member back to its load-time value, keeping the installed hooks (tests).
void resetModuleState();

// The scrambler of the module state, created when it is missing.
ftpclient::CS& scrambler();
// The settings key from the scrambler's hidden-value store; the password of the login values.
std::string settingsKey();
// Runs the defaultPointer hook when one is installed.
void restoreDefaultPointer();

// The module state as the FTP client code sees it; the question about an unknown host key
// is confirmHostKeyHook.
class FileManagerContext : public controlcommon::ControlLibraryContext {
public:
    explicit FileManagerContext(ModuleState& state) : ControlLibraryContext(state), state_(state) {}

    ftpclient::LibraryVariant variant() const override { return ftpclient::LibraryVariant::FileManager; }
    bool& loginCancelled() override { return state_.loginCancelled; }
    bool& spaceStop() override { return state_.spaceStop; }
    std::string& startFolder() override { return state_.startFolder; }

private:
    ModuleState& state_;
};

FileManagerContext& fileManagerContext();
// Makes the file-manager context the one the FTP client code uses.
void installLibraryContext();

}  // namespace filemanager
