#pragma once

#include "support/net/LoopbackServer.h"

#include <QString>

namespace lw::test {

// Accepts every connection and never answers: a server that hangs.
class SilentTestServer : public LoopbackServer {
public:
    SilentTestServer();
    ~SilentTestServer() override;
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(Port()); }

protected:
    void Serve(LoopbackConnection& connection) override;
};

}  // namespace lw::test
