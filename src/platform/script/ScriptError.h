#pragma once

#include "platform/core/Exception.h"

namespace lw::script {

// A fault in an expression: Position is the 1-based character position in
// the text where it was found.
class ScriptError : public lw::Exception {
public:
    ScriptError(const QString& description, int position)
        : Exception(QStringLiteral("%1 at position %2").arg(description).arg(position)),
          FDescription(description), FPosition(position) {}

    const QString& Description() const { return FDescription; }
    int Position() const { return FPosition; }

private:
    QString FDescription;
    int FPosition;
};

// A text that is not one expression of the interpreter's syntax.
class ParseError : public ScriptError {
public:
    using ScriptError::ScriptError;
    QString ClassName() const override { return QStringLiteral("ParseError"); }
};

// A run that cannot go on: a name nobody answered, a member of a value that is
// no object, or an operator the values do not support.
class EvalError : public ScriptError {
public:
    using ScriptError::ScriptError;
    QString ClassName() const override { return QStringLiteral("EvalError"); }
};

}  // namespace lw::script
