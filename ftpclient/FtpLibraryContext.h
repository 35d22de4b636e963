#pragma once
// What the shared FTP client code needs of the control library it is linked into:
// that library's module state (cancel flag, host object, start folder, ...), its
// reconnect step and its maintenance wizard's progress controls. Each control library
// installs one context when it starts; the FTP client never reaches another library's state.
#include "Dispatch.h"

#include <string>

namespace ftpclient {

enum class LibraryVariant { ArchiveControl, FileManager };

// The progress controls of the archive control library's maintenance wizard.
class WizardProgress {
public:
    virtual ~WizardProgress() = default;
    virtual bool isVisible() const = 0;
    virtual std::string caption() const = 0;
    virtual void stopBusyTimer() = 0;                       // Timer1
    virtual void setBarRange(int minimum, int maximum) = 0;  // pb1
    virtual void setBarValue(int value) = 0;
    virtual void setSizeCaption(const std::string& text) = 0;  // lblSize
};

class FtpLibraryContext {
public:
    virtual ~FtpLibraryContext() = default;
    virtual LibraryVariant variant() const = 0;

    // Module flags and objects, read and written in place.
    virtual bool& cancelFlag() = 0;
    virtual platform::ObjectRef& hostObject() = 0;
    // File-manager library only; the archive library keeps dummies.
    virtual bool& loginCancelled() = 0;
    virtual bool& spaceStop() = 0;
    virtual std::string& startFolder() = 0;
    // Archive control library: the login folder that its connect dialog keeps (ftpHome),
    // emptied when the connection closes; the file-manager library keeps a dummy.
    virtual std::string& homeFolder() { return homeFolder_; }
    // Drive letter of the program folder ("C").
    virtual std::string programDrive() = 0;

    // Archive control library: reopens the shared connection (the status dialog's Connect).
    virtual void reconnect() {}
    // Archive control library: the maintenance wizard while it is loaded, else nullptr.
    virtual WizardProgress* wizardProgress() { return nullptr; }
    // Asks the teacher whether to trust a server's unknown host key.
    virtual bool confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) = 0;

private:
    std::string homeFolder_;
};

// The context of the library this code is linked into; a plain default until one is installed.
FtpLibraryContext& libraryContext();
void setLibraryContext(FtpLibraryContext* context);

}  // namespace ftpclient
