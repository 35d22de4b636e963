#pragma once
// The module state of the archive control library: the one set of module-level variables
// that all its forms and procedures share, and the context through which the FTP client
// code linked into the library reaches it.
#include "FtpLibraryContext.h"
#include "Variant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ftpclient {
class cFTP;
class CS;
}  // namespace ftpclient

namespace mvcrypt {
class _CMVCrypt;
}

namespace archivectl {

// Start and end of the current subject's date range, and its school, department and teacher,
// as read from its section of Vellumo.ini.
struct CourseSettings {
    std::string startMonth;
    std::string startYear;
    std::string endMonth;
    std::string endYear;
    std::string school;
    std::string dept;
    std::string tName;
};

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

struct ModuleState {
    std::shared_ptr<ftpclient::cFTP> ftpSession;
    platform::ObjectRef hostObject;
    std::shared_ptr<ftpclient::CS> csObject;
    // Shares ownership of its CMVCrypt object (mvcrypt::createCMVCrypt()).
    std::shared_ptr<mvcrypt::_CMVCrypt> cryptObject;

    bool cancelFlag = false;
    bool connectFailed = false;
    bool secureFtp = false;
    std::string ftpHost;
    std::string ftpUser;
    std::string ftpPassword;
    std::string siteText;
    // The FTP site typed into the maintenance wizard for a site the settings file does not
    // hold; while set, Connect uses it (and secureFtp as chosen there) instead of a subject's.
    std::string typedSite;
    std::string remoteRoot;
    std::string ftpHome;
    std::string currentSubject;
    std::string currentArchive;
    std::string courseName;
    std::string archName;
    std::string programFolder;   // ends in "\"
    std::string programDrive;    // "C"
    std::string windowsFolder;   // ends in "\"
    std::string windowsDrive;
    std::string browserPath;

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

    bool useCustomFolders = false;
    std::array<std::string, 13> customFolders;  // elements 1 to 12 used
    std::array<std::string, 12> monthNames;
    std::array<std::int16_t, 12> monthOrder{};
    CourseSettings courseSettings;

    std::string pageBuffer;
    std::string updatePageText;
    std::string initScriptText;

    // The control's answers to the browser's safety query.
    bool safeForScripting = false;
    bool safeForInitializing = false;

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
class ArchiveLibraryContext : public ftpclient::FtpLibraryContext {
public:
    explicit ArchiveLibraryContext(ModuleState& state) : state_(state) {}

    ftpclient::LibraryVariant variant() const override { return ftpclient::LibraryVariant::ArchiveControl; }
    bool& cancelFlag() override { return state_.cancelFlag; }
    platform::ObjectRef& hostObject() override { return state_.hostObject; }
    // Members of the file-manager library only.
    bool& loginCancelled() override { return loginCancelled_; }
    bool& spaceStop() override { return spaceStop_; }
    std::string& startFolder() override { return startFolder_; }
    std::string& homeFolder() override { return state_.ftpHome; }
    std::string programDrive() override;

    void reconnect() override;
    ftpclient::WizardProgress* wizardProgress() override;
    bool confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) override;

    // Installed by the forms: the status dialog's Connect, the maintenance wizard while it
    // is loaded, and the question about an unknown host key (refused while unset).
    std::function<void()> reconnectHook;
    std::function<ftpclient::WizardProgress*()> wizardProgressHook;
    std::function<bool(const std::string& host, const std::string& sha256Fingerprint)> confirmHostKeyHook;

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
