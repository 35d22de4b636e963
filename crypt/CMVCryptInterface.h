#pragma once
// The interfaces of the two text encryption classes, bound at build time. A caller gets
// them from the object with queryInterface(<interface identifier>); the object keeps
// them alive, so hold the object's reference as long as the interface is used.
#include <cstdint>
#include <string>

namespace mvcrypt {

inline constexpr const char* kCMVCryptClassId = "{97D951C0-99B1-4DFC-A910-860F98A5B31C}";
inline constexpr const char* kCMVCryptProgId = "Cindral.CMVCrypt";
inline constexpr const char* kCMVCryptInterfaceId = "{D68504BE-5059-49CC-B5B2-EF336A60D213}";

inline constexpr const char* kCMVWebCryptClassId = "{48B93BAB-EDA7-4DB9-AD0A-4BD959546801}";
inline constexpr const char* kCMVWebCryptProgId = "Dorvessa.CMVWebCrypt";
inline constexpr const char* kCMVWebCryptInterfaceId = "{507E87C9-E55D-4D86-BE7E-7E1B72F265DF}";

// Texts are UTF-8. Failures arrive as platform::RuntimeError.
class _CMVCrypt {
public:
    // The cipher text of txt under pwd, or "" when txt is empty.
    virtual std::string EncryptText(const std::string& txt, const std::string& pwd) = 0;
    // The text of the cipher text txt under pwd, or "" when txt is empty.
    virtual std::string DecryptText(const std::string& txt, const std::string& pwd) = 0;

protected:
    ~_CMVCrypt() = default;
};

class _CMVWebCrypt {
public:
    virtual std::string EncryptText(const std::string& txt, const std::string& pwd) = 0;
    virtual std::string DecryptText(const std::string& txt, const std::string& pwd) = 0;
    virtual std::int16_t getVersion() = 0;

protected:
    ~_CMVWebCrypt() = default;
};

}  // namespace mvcrypt
