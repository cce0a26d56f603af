#pragma once

#include "platform/core/Exception.h"

namespace lw::script {

// A text that is not one expression of the interpreter's syntax. Position is
// the 1-based character position in the text where the fault was found.
class ParseError : public lw::Exception {
public:
    ParseError(const QString& description, int position)
        : Exception(QStringLiteral("%1 at position %2").arg(description).arg(position)),
          FDescription(description), FPosition(position) {}
    QString ClassName() const override { return QStringLiteral("ParseError"); }

    const QString& Description() const { return FDescription; }
    int Position() const { return FPosition; }

private:
    QString FDescription;
    int FPosition;
};

}  // namespace lw::script
