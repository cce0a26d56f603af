/*
 * Runs postfix code on a stack of variants: constants are pushed, names and members are answered
 * by the resolver from the values on top, and operators replace their operands with the result.
 * All state of a run is local to Evaluate, so a resolver can start another run of the same
 * program. Operator failures become an EvalError at the operator's position or, in a tolerant run,
 * Null; exceptions of the resolver are not caught.
 */
#include "platform/script/Program.h"

#include "platform/script/Code.h"

#include <QVarLengthArray>

namespace lw::script {

QString Program::Text() const
{
    return FCode ? FCode->Text : QString();
}

namespace {

// Both operands are already evaluated, so And and Or never skip the right side and its names
// always reach the resolver.
Variant Apply(OpCode op, const Variant& a, const Variant& b)
{
    switch (op) {
    case OpCode::Multiply: return a * b;
    case OpCode::Divide: return a / b;
    case OpCode::IntDiv: return a.IntDiv(b);
    case OpCode::Mod: return a.Mod(b);
    case OpCode::And: return a.And(b);
    case OpCode::Add: return a + b;
    case OpCode::Subtract: return a - b;
    case OpCode::Or: return a.Or(b);
    // Objects compare by identity; everything else by the variant rules, which
    // refuse to compare Null with a value.
    case OpCode::Equal:
    case OpCode::NotEqual: {
        const bool equal = a.Type() == VarType::Object || b.Type() == VarType::Object ? a.Equals(b)
                                                                                      : a.Compare(b) == 0;
        // One comparison serves both operators: with equal values the result is true for Equal
        // and, as true == false, false for NotEqual.
        return Variant(equal == (op == OpCode::Equal));
    }
    case OpCode::Less: return Variant(a.Compare(b) < 0);
    case OpCode::Greater: return Variant(a.Compare(b) > 0);
    case OpCode::LessEqual: return Variant(a.Compare(b) <= 0);
    case OpCode::GreaterEqual: return Variant(a.Compare(b) >= 0);
    default: return Variant();
    }
}

}  // namespace

Variant Evaluate(const Program& program, Resolver& resolver, const Options& options)
{
    const Code* code = program.Compiled();
    if (!code)
        throw EvalError(QStringLiteral("No expression"), 1);

    QVarLengthArray<Variant, 16> stack;
    // Holds the deepest stack the parser counted, so pushing does not move values during the run.
    stack.reserve(code->MaxStack);
    for (const Instruction& in : code->Instructions) {
        switch (in.Op) {
        case OpCode::Constant:
            stack.append(code->Constants[in.Operand]);
            break;
        case OpCode::Name:
        case OpCode::Member: {
            const bool member = in.Op == OpCode::Member;
            // Index of the first argument. For "a.b(1, 2)" the stack is [a, 1, 2] and first is 1:
            // the object sits at 0, and the result replaces all three. A plain name keeps what
            // lies below first.
            const qsizetype first = stack.size() - in.Count;
            const QString& name = code->Names[in.Operand];
            const Variant* object = member ? &stack[first - 1] : nullptr;
            if (member && !options.Tolerant && object->Type() != VarType::Object)
                throw EvalError(QStringLiteral("'%1' is a member of a value that is no object").arg(name), in.Position);
            // Points straight into the stack, so the arguments hold only during Resolve. The stack
            // may shrink only after that call, and a resolver that needs a value longer must copy
            // it.
            Arguments args{std::span<const Variant>(stack.data() + first, size_t(in.Count)), object};
            Variant value;
            if (!resolver.Resolve(name, args, value))
                throw EvalError(QStringLiteral("Unknown identifier '%1'").arg(name), in.Position);
            stack.resize(member ? first - 1 : first);
            stack.append(std::move(value));
            break;
        }
        case OpCode::Negate:
        case OpCode::Not:
            try {
                stack.back() = in.Op == OpCode::Negate ? -stack.back() : stack.back().Not();
            } catch (const lw::Exception& e) {
                if (!options.Tolerant)
                    throw EvalError(e.Message(), in.Position);
                // Null takes the operand's place, so the stack depth stays what later instructions
                // expect.
                stack.back() = Variant::Null();
            }
            break;
        default: {
            // The right operand was pushed last and comes off first; the left one stays and is
            // overwritten by the result.
            Variant right = std::move(stack.back());
            stack.pop_back();
            Variant& left = stack.back();
            try {
                left = Apply(in.Op, left, right);
            } catch (const lw::Exception& e) {
                if (!options.Tolerant)
                    throw EvalError(e.Message(), in.Position);
                left = Variant::Null();
            }
            break;
        }
        }
    }
    return stack.isEmpty() ? Variant() : std::move(stack.back());
}

}  // namespace lw::script
