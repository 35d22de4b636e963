/*
 * Adapts a function of two texts to a late-bound call, ignoring arguments after the second and
 * wrapping the result in a Variant.
 */
#include "CryptMembers.h"

#include "RuntimeError.h"

namespace mvcrypt {

platform::DispatchObject::Method textMethod(TextMethod method) {
    return [method = std::move(method)](platform::VariantArgs& args) {
        if (args.size() < 2) throw platform::RuntimeError(449, "Argument not optional");
        return platform::Variant(method(args[0].toString(), args[1].toString()));
    };
}

}  // namespace mvcrypt
