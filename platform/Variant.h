#pragma once
// The value that crosses a late-bound call: empty, Boolean, integer, double, text or object.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class Dispatch;
using ObjectRef = std::shared_ptr<Dispatch>;

class Variant {
public:
    Variant() = default;
    Variant(bool b) : value_(b) {}
    Variant(int i) : value_(static_cast<std::int64_t>(i)) {}
    Variant(std::int64_t i) : value_(i) {}
    Variant(double d) : value_(d) {}
    Variant(const char* s) : value_(std::string(s)) {}
    Variant(std::string s) : value_(std::move(s)) {}
    Variant(ObjectRef o) : value_(std::move(o)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }

    // Conversions as late binding does them: texts are read as numbers, True is -1.
    bool toBool() const;
    std::int64_t toInt() const;
    double toDouble() const;
    std::string toString() const;
    ObjectRef toObject() const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ObjectRef> value_;
};

using VariantArgs = std::vector<Variant>;

}  // namespace platform
