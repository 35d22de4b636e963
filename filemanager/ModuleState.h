#pragma once
// The module state of the file-manager control library: the one set of module-level
// variables that every Kestra control of a page, every window of the library and the FTP
// client code linked into it share. A button handler fills it from its own control's rdir,
// opens a modal window, and the window reads it back.
#include "FtpLibraryContext.h"
#include "Variant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ftpclient {
class cFTP;
class CS;
}  // namespace ftpclient

namespace mvcrypt {
class _CMVCrypt;
}

namespace filemanager {

// The title of a message box that shows none of its own.
inline constexpr const char* kProgramTitle = "MVKestrinQ9";
// The shared settings file, resolved by the profile functions to the Windows folder.
inline constexpr const char* kSettingsFile = "Vellumo.ini";

// startMonth, startYear, endMonth, endYear, school, dept and tName of the subject's section.
struct CourseSettings {
    std::string startMonth;
    std::string startYear;
    std::string endMonth;
    std::string endYear;
    std::string school;
    std::string dept;
    std::string tName;
};

// Work of the window side that engine procedures need; installed by the library's start-up.
struct ModuleHooks {
    // Gives the screen its normal pointer back (before a message box).
    std::function<void()> defaultPointer;
};

struct ModuleState {
    // Objects.
    std::shared_ptr<ftpclient::cFTP> ftpSession;
    std::shared_ptr<ftpclient::CS> csObject;
    std::shared_ptr<mvcrypt::_CMVCrypt> cryptObject;
    platform::ObjectRef hostObject;

    // Connection and login.
    std::string siteText;
    std::string ftpHost;
    std::string ftpUser;
    std::string ftpPassword;
    bool secureFtp = false;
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
    std::string currentSubject;
    std::string currentArchive;
    std::string currentFolder;
    std::string rootPart;
    std::string remoteRoot;
    std::string remoteBase;
    std::string remoteDir;
    std::string remoteParentDir;
    std::string paneFolder;

    // Subject settings and limits.
    std::string lastLocalDir;
    CourseSettings courseSettings;
    bool useCustomFolders = false;
    std::vector<std::string> customFolders;  // elements 1 to 12 once ReadCourseDirs ran
    std::array<std::string, 12> monthNames;
    std::int32_t uploadCapacityMB = 0;
    std::string extFilter;                  // "*.*;" once GetLogin ran
    std::vector<std::string> extFilterList;  // extFilter split at ";"
    std::int16_t updateArchive = 0;
    bool indexUploadFailed = false;

    // Local folders and programs.
    std::string programFolder;  // ends in "\"
    std::string programDrive;   // "C"
    std::string windowsFolder;  // ends in "\"
    std::string windowsDrive;
    std::string browserPath;
    std::string programFilesFolder;
    std::string wordpadFolder;
    std::string wordFolder;
    std::string viewFile;
    double selectedFileSize = 0;
    std::string pageBuffer;

    // Pane, transfer and stop flags.
    bool cancelFlag = false;
    bool spaceStop = false;
    bool paneBusy = false;
    bool paneLoading = false;
    bool paneSwitched = false;
    bool connectionLost = false;
    bool remoteClosedByUser = false;
    std::string switchSelection;
    std::string selectedName;
    std::int32_t selectedIndex = 0;

    // The control's answers to the browser's safety query.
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

// The module state as the FTP client code sees it.
class FileManagerContext : public ftpclient::FtpLibraryContext {
public:
    explicit FileManagerContext(ModuleState& state) : state_(state) {}

    ftpclient::LibraryVariant variant() const override { return ftpclient::LibraryVariant::FileManager; }
    bool& cancelFlag() override { return state_.cancelFlag; }
    platform::ObjectRef& hostObject() override { return state_.hostObject; }
    bool& loginCancelled() override { return state_.loginCancelled; }
    bool& spaceStop() override { return state_.spaceStop; }
    std::string& startFolder() override { return state_.startFolder; }
    std::string programDrive() override;
    bool confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) override;

    // Installed by the library's start-up: the Yes/No question about an unknown host key
    // (refused while unset).
    std::function<bool(const std::string& host, const std::string& sha256Fingerprint)> confirmHostKeyHook;

private:
    ModuleState& state_;
};

FileManagerContext& fileManagerContext();
// Makes the file-manager context the one the FTP client code uses.
void installLibraryContext();

}  // namespace filemanager
