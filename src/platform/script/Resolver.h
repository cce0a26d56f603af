#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <span>

namespace lw::script {

// What the interpreter knows about a name it asks the resolver for.
struct Arguments {
    std::span<const Variant> Values;   // the call's arguments, already evaluated, left to right
    const Variant* Object = nullptr;   // the value the name is a member of; nullptr for a plain name

    int Count() const { return static_cast<int>(Values.size()); }
    bool IsMember() const { return Object != nullptr; }
};

// Answers every identifier, member and call of an expression; the interpreter
// knows no names of its own besides True, False, Null and nil. It is asked in
// the order the names appear, a member's object before the member's arguments,
// and a call's arguments before the call. A resolver may run the interpreter
// again from inside Resolve.
class Resolver {
public:
    virtual ~Resolver() = default;

    // Returns true when the name is answered; value then is its value (it comes
    // in Unassigned, and a resolver may answer without setting it). Returning
    // false fails the run. Exceptions pass through the interpreter unchanged.
    virtual bool Resolve(const QString& name, const Arguments& args, Variant& value) = 0;
};

}  // namespace lw::script
