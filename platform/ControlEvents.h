#pragma once
// The events a control raises to its container (its event interface and connection point).
// A container asks for it with Dispatch::queryInterface(kControlEvents), learns the names the
// control declares and advises one sink, which the control calls for every event it raises;
// advising an empty sink disconnects, which a container does before it lets the control go.
#include <functional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kControlEvents = "{B3D6E0A4-5C2F-4A7B-9E18-2F4C6D8A0B35}";

class ControlEvents {
public:
    using Sink = std::function<void(const std::string& name)>;

    virtual ~ControlEvents() = default;
    virtual std::vector<std::string> eventNames() const = 0;
    virtual void adviseEvents(Sink sink) = 0;
};

}  // namespace platform
