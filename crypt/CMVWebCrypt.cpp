/*
 * Offers the same encryption as CMVCrypt under its own interface, plus a version number. Calls by
 * member name and calls through _CMVWebCrypt reach the same methods, which hand the texts to
 * crypt_.
 */
#include "CMVWebCrypt.h"

#include "CryptMembers.h"
#include "Strings.h"

namespace mvcrypt {

CMVWebCrypt::CMVWebCrypt() {
    addMethod("EncryptText",
              textMethod([this](const std::string& txt, const std::string& pwd) { return EncryptText(txt, pwd); }));
    addMethod("DecryptText",
              textMethod([this](const std::string& txt, const std::string& pwd) { return DecryptText(txt, pwd); }));
    // Arguments are ignored, and the 16-bit version is widened to int for the Variant.
    addMethod("getVersion", [this](platform::VariantArgs&) { return platform::Variant(int{getVersion()}); });
}

std::string CMVWebCrypt::EncryptText(const std::string& txt, const std::string& pwd) {
    return crypt_.EncryptText(txt, pwd);
}
std::string CMVWebCrypt::DecryptText(const std::string& txt, const std::string& pwd) {
    return crypt_.DecryptText(txt, pwd);
}
std::int16_t CMVWebCrypt::getVersion() { return kVersion; }

void* CMVWebCrypt::queryInterface(const std::string& interfaceId) {
    // Identifiers are compared without regard to case. The result must be cast back to
    // _CMVWebCrypt*, the base whose address is returned.
    if (platform::equalsNoCase(interfaceId, kCMVWebCryptInterfaceId)) return static_cast<_CMVWebCrypt*>(this);
    return DispatchObject::queryInterface(interfaceId);
}

platform::Dispatch* CMVWebCrypt::Create() { return new CMVWebCrypt; }

}  // namespace mvcrypt
