#include "ScriptingSupport.h"
#include "FtpLibraryContext.h"

#include "Strings.h"

#include <mutex>

namespace ftpclient {

namespace {

bool scriptingSafe = false;
bool initialisingSafe = false;

// Interface identifiers compare in registry form: braces, upper-case hexadecimal.
std::string registryForm(const std::string& interfaceId) {
    std::string id = platform::upperCase(platform::trim(interfaceId));
    if (!id.empty() && id.front() != '{') id = "{" + id + "}";
    return id;
}

bool isPersistence(const std::string& id) {
    return id == platform::kIPersistStorage || id == platform::kIPersistStream || id == platform::kIPersistPropertyBag;
}

}  // namespace

void Main() {
    scriptingSafe = true;
    initialisingSafe = true;
}

void ensureLibraryStarted() {
    static std::once_flag started;
    std::call_once(started, Main);
}

bool safeForScripting() { return scriptingSafe; }
bool safeForInitializing() { return initialisingSafe; }

long ControlSafety::GetInterfaceSafetyOptions(const std::string& interfaceId, std::uint32_t& supportedOptions,
                                              std::uint32_t& enabledOptions) {
    supportedOptions = platform::INTERFACESAFE_FOR_UNTRUSTED_CALLER | platform::INTERFACESAFE_FOR_UNTRUSTED_DATA;
    if (interfaceId.empty()) return platform::S_OK;
    const std::string id = registryForm(interfaceId);
    if (id == platform::kIDispatch)
        enabledOptions = scriptingSafe ? platform::INTERFACESAFE_FOR_UNTRUSTED_CALLER : 0;
    else if (isPersistence(id))
        enabledOptions = initialisingSafe ? platform::INTERFACESAFE_FOR_UNTRUSTED_DATA : 0;
    return platform::S_OK;
}

long ControlSafety::SetInterfaceSafetyOptions(const std::string& interfaceId, std::uint32_t optionSetMask,
                                              std::uint32_t enabledOptions) {
    if (interfaceId.empty()) return platform::S_OK;
    const std::string id = registryForm(interfaceId);
    const std::uint32_t wanted = optionSetMask & enabledOptions;
    if (id == platform::kIDispatch)
        return wanted == platform::INTERFACESAFE_FOR_UNTRUSTED_CALLER && scriptingSafe ? platform::S_OK
                                                                                      : platform::E_FAIL;
    if (isPersistence(id))
        return wanted == platform::INTERFACESAFE_FOR_UNTRUSTED_DATA && initialisingSafe ? platform::S_OK
                                                                                       : platform::E_FAIL;
    return platform::S_OK;
}

long loadfunc(const platform::ObjectRef& f) {
    libraryContext().hostObject() = f;
    return 0;
}

}  // namespace ftpclient
