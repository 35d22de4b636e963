#pragma once
// A trappable run-time error with its number, as the components raise them to their callers.
#include <stdexcept>
#include <string>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    std::string description() const { return what(); }

    static RuntimeError overflow() { return {6, "Overflow"}; }
    static RuntimeError subscriptOutOfRange() { return {9, "Subscript out of range"}; }
    static RuntimeError typeMismatch() { return {13, "Type mismatch"}; }
    static RuntimeError notSupported() { return {438, "Object doesn't support this property or method"}; }

private:
    int number_;
};

}  // namespace platform
