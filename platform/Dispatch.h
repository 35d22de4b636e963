#pragma once
// Late binding by member name: get, put and call with variant arguments.
// Member names are matched without regard to case. Objects are shared and
// released when the last reference goes.
#include "Variant.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual Variant get(const std::string& name);
    virtual void put(const std::string& name, const Variant& value);
    // Arguments are passed by reference: a callee may change them.
    virtual Variant call(const std::string& name, VariantArgs& args);
    // The interface of the given identifier bound at build time, or nullptr.
    virtual void* queryInterface(const std::string& interfaceId);
    // Names of the members a late-bound caller may use (what a page script sees of a
    // hosted control); empty when the object does not list them.
    virtual std::vector<std::string> propertyNames() const { return {}; }
    virtual std::vector<std::string> methodNames() const { return {}; }

    Variant call(const std::string& name) {
        VariantArgs none;
        return call(name, none);
    }
};

// A dispatch object whose members are registered as functions.
class DispatchObject : public Dispatch {
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;
    using Method = std::function<Variant(VariantArgs&)>;

    Variant get(const std::string& name) override;
    void put(const std::string& name, const Variant& value) override;
    Variant call(const std::string& name, VariantArgs& args) override;
    using Dispatch::call;
    std::vector<std::string> propertyNames() const override;
    std::vector<std::string> methodNames() const override;

protected:
    void addProperty(const std::string& name, Getter getter, Setter setter = nullptr);
    void addMethod(const std::string& name, Method method);

private:
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, std::pair<Getter, Setter>, NoCaseLess> properties_;
    std::map<std::string, Method, NoCaseLess> methods_;
};

}  // namespace platform
