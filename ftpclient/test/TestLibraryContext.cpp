#include "TestLibraryContext.h"

namespace ftpclient::test {

LibraryVariant TestLibraryContext::variant() const { return kind; }
bool& TestLibraryContext::cancelFlag() { return cancel; }
platform::ObjectRef& TestLibraryContext::hostObject() { return host; }
bool& TestLibraryContext::loginCancelled() { return loginCancelledFlag; }
bool& TestLibraryContext::spaceStop() { return spaceStopFlag; }
std::string& TestLibraryContext::startFolder() { return start; }
std::string TestLibraryContext::programDrive() { return "C"; }
void TestLibraryContext::reconnect() { ++reconnects; }
WizardProgress* TestLibraryContext::wizardProgress() { return wizard; }

bool TestLibraryContext::confirmHostKey(const std::string&, const std::string& sha256Fingerprint) {
    askedFingerprint = sha256Fingerprint;
    return trustUnknownKeys;
}

}  // namespace ftpclient::test
