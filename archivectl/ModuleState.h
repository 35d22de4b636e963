#pragma once
// The module state of the archive control library: the one set of module-level variables
// that all its forms and procedures share, and the context through which the FTP client
// code linked into the library reaches it.
#include "ControlLibraryContext.h"
#include "ControlModuleState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace archivectl {

using controlcommon::CourseSettings;

// Work that other parts of the library own and install when the library starts. An empty
// hook is skipped, except remoteDirExists, which then answers true (the entries are kept).
struct ModuleHooks {
    // The remote folder can still be entered (the maintenance wizard's RemoteDirExists).
    std::function<bool(const std::string& remoteFolder)> remoteDirExists;
    // Removes or moves a remote tree (the maintenance wizard's MoveOrDeleteRemote).
    std::function<void(const std::string& remoteFolder, const std::string& localFolder, const std::string& mode,
                       const std::string& level)>
        moveOrDeleteRemote;
    // The remote folder holds a folder other than "images" (the maintenance wizard's
    // RemoteFolderHoldsFolders); true when that cannot be told.
    std::function<bool(const std::string& remoteFolder)> remoteFolderHoldsFolders;
    // Disables and repaints the maintenance wizard's cmdOK button.
    std::function<void()> disableWizardOk;
    // The menu page writers.
    std::function<bool(const std::string& heading, const std::string& instructor)> genMainMenu;
    std::function<bool(const std::string& subject, const std::string& heading, const std::string& instructor,
                       int marks)>
        genCourseMenu;
};

// The members both control libraries keep come from ControlModuleState.
struct ModuleState : controlcommon::ControlModuleState {
    bool connectFailed = false;
    // The FTP site typed into the maintenance wizard for a site the settings file does not
    // hold; while set, Connect uses it (and secureFtp as chosen there) instead of a subject's.
    std::string typedSite;
    std::string ftpHome;
    std::string courseName;
    std::string archName;

    bool controlDisabled = false;
    bool fullInit = false;
    std::int16_t createMode = 0;  // 0 create, 2 generate
    bool updateMode = false;
    bool previewMode = false;
    bool runPending = false;
    bool validationError = false;
    std::int16_t statusMode = 0;
    std::int16_t maintOperation = 0;  // 0 Copy/Move Down, 1 Delete Dir, 2 Copy Up
    std::int16_t moveFlag = 0;        // with operation 0: 1 Move Down

    std::array<std::string, 13> customFolders;  // elements 1 to 12 used
    std::array<std::int16_t, 12> monthOrder{};

    std::string updatePageText;
    std::string initScriptText;

    ModuleHooks hooks;
};

// The library's one module state.
ModuleState& moduleState();
// Clears every member back to its load-time value (tests, library unload).
void resetModuleState();

// The scrambler of the module state, created when it is missing.
ftpclient::CS& scrambler();
// The settings key from the scrambler's hidden-value store.
std::string settingsKey();

// The module state as the FTP client code sees it.
class ArchiveLibraryContext : public controlcommon::ControlLibraryContext {
public:
    explicit ArchiveLibraryContext(ModuleState& state) : ControlLibraryContext(state), state_(state) {}

    ftpclient::LibraryVariant variant() const override { return ftpclient::LibraryVariant::ArchiveControl; }
    // Members of the file-manager library only.
    bool& loginCancelled() override { return loginCancelled_; }
    bool& spaceStop() override { return spaceStop_; }
    std::string& startFolder() override { return startFolder_; }
    std::string& homeFolder() override { return state_.ftpHome; }

    void reconnect() override;
    ftpclient::WizardProgress* wizardProgress() override;

    // Installed by the forms: the status dialog's Connect and the maintenance wizard while
    // it is loaded. The question about an unknown host key is confirmHostKeyHook.
    std::function<void()> reconnectHook;
    std::function<ftpclient::WizardProgress*()> wizardProgressHook;

private:
    ModuleState& state_;
    bool loginCancelled_ = false;
    bool spaceStop_ = false;
    std::string startFolder_;
};

// The library's context over moduleState(); installLibraryContext() makes it the one the
// FTP client code uses.
ArchiveLibraryContext& archiveLibraryContext();
void installLibraryContext();

}  // namespace archivectl
