#include "FtpLibraryContext.h"

namespace ftpclient {

namespace {

// Stands in while no control library has installed its own context (tools, tests).
class DefaultContext : public FtpLibraryContext {
public:
    LibraryVariant variant() const override { return LibraryVariant::FileManager; }
    bool& cancelFlag() override { return cancel_; }
    platform::ObjectRef& hostObject() override { return host_; }
    bool& loginCancelled() override { return loginCancelled_; }
    bool& spaceStop() override { return spaceStop_; }
    std::string& startFolder() override { return startFolder_; }
    std::string programDrive() override { return "C"; }
    bool confirmHostKey(const std::string&, const std::string&) override { return false; }

private:
    bool cancel_ = false, loginCancelled_ = false, spaceStop_ = false;
    platform::ObjectRef host_;
    std::string startFolder_;
};

FtpLibraryContext*& installed() {
    static FtpLibraryContext* context = nullptr;
    return context;
}

}  // namespace

FtpLibraryContext& libraryContext() {
    static DefaultContext fallback;
    return installed() ? *installed() : fallback;
}

void setLibraryContext(FtpLibraryContext* context) { installed() = context; }

}  // namespace ftpclient
