/*
 * Offers text encryption in two ways: by member name through the dispatch table filled in the
 * constructor, and directly through the _CMVCrypt interface. Both end in the same crypt_ calls.
 */
#include "CMVCrypt.h"

#include "CryptMembers.h"
#include "Strings.h"

namespace mvcrypt {

CMVCrypt::CMVCrypt() {
    addMethod("EncryptText",
              textMethod([this](const std::string& txt, const std::string& pwd) { return EncryptText(txt, pwd); }));
    addMethod("DecryptText",
              textMethod([this](const std::string& txt, const std::string& pwd) { return DecryptText(txt, pwd); }));
}

std::string CMVCrypt::EncryptText(const std::string& txt, const std::string& pwd) {
    return crypt_.EncryptText(txt, pwd);
}
std::string CMVCrypt::DecryptText(const std::string& txt, const std::string& pwd) {
    return crypt_.DecryptText(txt, pwd);
}

void* CMVCrypt::queryInterface(const std::string& interfaceId) {
    // A caller must cast the void pointer back to exactly _CMVCrypt*, since that base may lie at a
    // different address than the object.
    if (platform::equalsNoCase(interfaceId, kCMVCryptInterfaceId)) return static_cast<_CMVCrypt*>(this);
    return DispatchObject::queryInterface(interfaceId);
}

platform::Dispatch* CMVCrypt::Create() { return new CMVCrypt; }

}  // namespace mvcrypt
