#pragma once

#include "platform/core/Exception.h"

namespace lw::registry {

// A registry file that cannot be read or written, or a write to a key that
// does not exist. Messages name files, keys and value names, never values.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ERegistryException"); }
};

}  // namespace lw::registry
