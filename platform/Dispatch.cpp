#include "Dispatch.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace platform {

Variant Dispatch::get(const std::string&) { throw RuntimeError::notSupported(); }
void Dispatch::put(const std::string&, const Variant&) { throw RuntimeError::notSupported(); }
Variant Dispatch::call(const std::string&, VariantArgs&) { throw RuntimeError::notSupported(); }
void* Dispatch::queryInterface(const std::string&) { return nullptr; }

bool DispatchObject::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return compareNoCase(a, b) < 0;
}

void DispatchObject::addProperty(const std::string& name, Getter getter, Setter setter) {
    properties_[name] = {std::move(getter), std::move(setter)};
}

void DispatchObject::addMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }

std::vector<std::string> DispatchObject::propertyNames() const {
    std::vector<std::string> names;
    for (const auto& entry : properties_) names.push_back(entry.first);
    return names;
}

std::vector<std::string> DispatchObject::methodNames() const {
    std::vector<std::string> names;
    for (const auto& entry : methods_) names.push_back(entry.first);
    return names;
}

Variant DispatchObject::get(const std::string& name) {
    if (auto it = properties_.find(name); it != properties_.end() && it->second.first) return it->second.first();
    // A method without arguments may be read like a property.
    if (auto it = methods_.find(name); it != methods_.end()) {
        VariantArgs none;
        return it->second(none);
    }
    throw RuntimeError::notSupported();
}

void DispatchObject::put(const std::string& name, const Variant& value) {
    auto it = properties_.find(name);
    if (it == properties_.end() || !it->second.second) throw RuntimeError::notSupported();
    it->second.second(value);
}

Variant DispatchObject::call(const std::string& name, VariantArgs& args) {
    if (auto it = methods_.find(name); it != methods_.end()) return it->second(args);
    if (args.empty()) return get(name);
    throw RuntimeError::notSupported();
}

}  // namespace platform
