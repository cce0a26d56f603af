#pragma once

#include "platform/core/Exception.h"

// A refused input: its message is the text the editor shows.
class EValidationException : public lw::Exception {
public:
    using lw::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EValidationException"); }
};
