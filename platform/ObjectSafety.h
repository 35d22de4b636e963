#pragma once
// The safety query a container makes before it lets a page script a control or initialise
// it from page data (the stand-in for IObjectSafety). A control offers it through
// Dispatch::queryInterface(kIObjectSafety).
#include <cstdint>
#include <string>

namespace platform {

inline constexpr const char* kIObjectSafety = "{CB5BDC81-93C1-11CF-8F20-00805F2CD064}";
inline constexpr const char* kIDispatch = "{00020400-0000-0000-C000-000000000046}";
inline constexpr const char* kIPersistStorage = "{0000010A-0000-0000-C000-000000000046}";
inline constexpr const char* kIPersistStream = "{00000109-0000-0000-C000-000000000046}";
inline constexpr const char* kIPersistPropertyBag = "{37D84F60-42CB-11CE-8135-00AA004BB851}";

// Option bits.
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 1;
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 2;

// Result codes.
inline constexpr long S_OK = 0;
inline constexpr long E_FAIL = static_cast<long>(0x80004005L);

class ObjectSafety {
public:
    virtual ~ObjectSafety() = default;
    // An empty interface identifier stands for "no interface given".
    virtual long GetInterfaceSafetyOptions(const std::string& interfaceId, std::uint32_t& supportedOptions,
                                           std::uint32_t& enabledOptions) = 0;
    virtual long SetInterfaceSafetyOptions(const std::string& interfaceId, std::uint32_t optionSetMask,
                                           std::uint32_t enabledOptions) = 0;
};

}  // namespace platform
