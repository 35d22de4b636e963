#pragma once
// What both controls share for being hosted and scripted: the library start-up (Main),
// which switches the controls' safety answers on, the safety answers themselves, and
// loadfunc, through which a host hands over the object the control calls back.
#include "Dispatch.h"
#include "ObjectSafety.h"

namespace ftpclient {

// The library's start-up: sets safeForScripting and safeForInitializing.
void Main();
// Runs Main once, before the library's first object initialises itself; every control
// constructor calls it first.
void ensureLibraryStarted();
bool safeForScripting();
bool safeForInitializing();

// The answers of a control to the container's safety query.
class ControlSafety : public platform::ObjectSafety {
public:
    long GetInterfaceSafetyOptions(const std::string& interfaceId, std::uint32_t& supportedOptions,
                                   std::uint32_t& enabledOptions) override;
    long SetInterfaceSafetyOptions(const std::string& interfaceId, std::uint32_t optionSetMask,
                                   std::uint32_t enabledOptions) override;
};

// Keeps f as the library's host object, replacing any earlier one; returns 0.
long loadfunc(const platform::ObjectRef& f);

}  // namespace ftpclient
