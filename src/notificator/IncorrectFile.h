#pragma once

#include "platform/core/Exception.h"

// An invalid entry of an update manifest.
class EIncorrectFile : public lw::Exception {
public:
    using lw::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EIncorrectFile"); }
};
