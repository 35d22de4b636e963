#pragma once
// A library context for tests of the FTP client code: every flag and object is a public
// member the test sets and reads, the host-key question is answered from trustUnknownKeys
// (its fingerprint kept in askedFingerprint), and reconnect() only counts.
#include "FtpLibraryContext.h"

#include <string>

namespace ftpclient::test {

class TestLibraryContext : public FtpLibraryContext {
public:
    LibraryVariant kind = LibraryVariant::FileManager;
    bool cancel = false;
    bool loginCancelledFlag = false;
    bool spaceStopFlag = false;
    platform::ObjectRef host;
    std::string start;
    WizardProgress* wizard = nullptr;
    bool trustUnknownKeys = false;
    std::string askedFingerprint;
    int reconnects = 0;

    LibraryVariant variant() const override;
    bool& cancelFlag() override;
    platform::ObjectRef& hostObject() override;
    bool& loginCancelled() override;
    bool& spaceStop() override;
    std::string& startFolder() override;
    std::string programDrive() override;
    void reconnect() override;
    WizardProgress* wizardProgress() override;
    bool confirmHostKey(const std::string& host, const std::string& sha256Fingerprint) override;
};

}  // namespace ftpclient::test
