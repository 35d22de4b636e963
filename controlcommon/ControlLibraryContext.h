#pragma once
// What the FTP client code reaches of a control library's module state in the same way in
// both libraries; each library's context derives from it and answers the rest.
#include "ControlModuleState.h"
#include "FtpLibraryContext.h"

#include <functional>
#include <string>

namespace controlcommon {

class ControlLibraryContext : public ftpclient::FtpLibraryContext {
public:
    using HostKeyQuestion = std::function<bool(const std::string& host, const std::string& sha256Fingerprint)>;

    explicit ControlLibraryContext(ControlModuleState& state) : state_(state) {}

    bool& cancelFlag() override { return state_.cancelFlag; }
    platform::ObjectRef& hostObject() override { return state_.hostObject; }
    std::string programDrive() override;
    // Asks confirmHostKeyHook; an unknown host key is refused while none is installed.
    bool confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) override;

    // Installed by the library's start-up: the Yes/No question about an unknown host key.
    HostKeyQuestion confirmHostKeyHook;

private:
    ControlModuleState& state_;
};

}  // namespace controlcommon
