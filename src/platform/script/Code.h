#pragma once

// The compiled form of a program, internal to the interpreter: postfix
// instructions run on a value stack, so that neither the run nor freeing a
// program recurses, whatever the length of the expression.

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <cstdint>

namespace lw::script {

enum class OpCode : uint8_t {
    Constant,   // push Constants[Operand]
    Name,       // pop Count arguments, push the resolver's answer for Names[Operand]
    Member,     // pop Count arguments and the object below them, push the answer
    Negate, Not,
    Multiply, Divide, IntDiv, Mod, And,
    Add, Subtract, Or,
    Equal, NotEqual, Less, Greater,
    LessEqual, GreaterEqual,
};

struct Instruction {
    OpCode Op;
    int Operand = 0;    // index into Constants or Names
    int Count = 0;      // argument count of Name and Member
    int Position = 0;   // 1-based position in the text, for messages
};

struct Code {
    QString Text;
    QVector<Instruction> Instructions;
    QVector<Variant> Constants;
    QVector<QString> Names;
    int MaxStack = 0;
};

}  // namespace lw::script
