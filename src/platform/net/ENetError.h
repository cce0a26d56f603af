#pragma once

#include "platform/core/Exception.h"

namespace lw::net {

// A request that did not complete: no connection, a time-out, a refused
// certificate, a protocol error or a refusal by the server.
class ENetError : public lw::Exception {
public:
    using lw::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ENetError"); }
};

}  // namespace lw::net
