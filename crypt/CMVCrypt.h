#pragma once
// The text encryption class of the Cindral library, which both control libraries create.
#include "CMVCryptInterface.h"
#include "Dispatch.h"
#include "TextCrypt.h"

namespace mvcrypt {

class CMVCrypt : public platform::DispatchObject, public _CMVCrypt {
public:
    CMVCrypt();

    std::string EncryptText(const std::string& txt, const std::string& pwd) override;
    std::string DecryptText(const std::string& txt, const std::string& pwd) override;
    void* queryInterface(const std::string& interfaceId) override;

    static platform::Dispatch* Create();

private:
    TextCrypt crypt_;
};

}  // namespace mvcrypt
