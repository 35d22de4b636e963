#include "Variant.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace platform {

namespace {
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

double Variant::toDouble() const {
    return std::visit(Overloaded{[](std::monostate) { return 0.0; },
                                 [](bool b) { return b ? -1.0 : 0.0; },
                                 [](std::int64_t i) { return static_cast<double>(i); },
                                 [](double d) { return d; },
                                 [](const std::string& s) -> double {
                                     if (trim(s).empty()) throw RuntimeError::typeMismatch();
                                     return val(s);
                                 },
                                 [](const ObjectRef&) -> double { throw RuntimeError::typeMismatch(); }},
                      value_);
}

std::int64_t Variant::toInt() const {
    if (auto i = std::get_if<std::int64_t>(&value_)) return *i;
    const double d = toDouble();
    return static_cast<std::int64_t>(d < 0 ? d - 0.5 : d + 0.5);
}

bool Variant::toBool() const {
    if (auto b = std::get_if<bool>(&value_)) return *b;
    if (auto s = std::get_if<std::string>(&value_)) {
        if (equalsNoCase(*s, "true")) return true;
        if (equalsNoCase(*s, "false")) return false;
    }
    return toDouble() != 0.0;
}

std::string Variant::toString() const {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [](bool b) { return std::string(b ? "True" : "False"); },
                                 [](std::int64_t i) { return std::to_string(i); },
                                 [](double d) { return str(d); },
                                 [](const std::string& s) { return s; },
                                 [](const ObjectRef&) -> std::string { throw RuntimeError::typeMismatch(); }},
                      value_);
}

ObjectRef Variant::toObject() const {
    if (auto o = std::get_if<ObjectRef>(&value_)) return *o;
    if (isEmpty()) return nullptr;
    throw RuntimeError::typeMismatch();
}

}  // namespace platform
