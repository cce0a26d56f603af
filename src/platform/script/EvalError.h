#pragma once

#include "platform/core/Exception.h"

namespace lw::script {

// A run that cannot go on: a name nobody answered, a member of a value that is
// no object, or an operator the values do not support. Position is the 1-based
// character position of the name or operator in the text.
class EvalError : public lw::Exception {
public:
    EvalError(const QString& description, int position)
        : Exception(QStringLiteral("%1 at position %2").arg(description).arg(position)),
          FDescription(description), FPosition(position) {}
    QString ClassName() const override { return QStringLiteral("EvalError"); }

    const QString& Description() const { return FDescription; }
    int Position() const { return FPosition; }

private:
    QString FDescription;
    int FPosition;
};

}  // namespace lw::script
