#pragma once
// The text encryption class of the Dorvessa library: CMVCrypt's behaviour and a version.
#include "CMVCryptInterface.h"
#include "Dispatch.h"
#include "TextCrypt.h"

namespace mvcrypt {

class CMVWebCrypt : public platform::DispatchObject, public _CMVWebCrypt {
public:
    static constexpr std::int16_t kVersion = 3;

    CMVWebCrypt();

    std::string EncryptText(const std::string& txt, const std::string& pwd) override;
    std::string DecryptText(const std::string& txt, const std::string& pwd) override;
    std::int16_t getVersion() override;
    void* queryInterface(const std::string& interfaceId) override;

    static platform::Dispatch* Create();

private:
    TextCrypt crypt_;
};

}  // namespace mvcrypt
