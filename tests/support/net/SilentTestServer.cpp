#include "support/net/SilentTestServer.h"

namespace lw::test {

SilentTestServer::SilentTestServer()
{
    Start();
}

SilentTestServer::~SilentTestServer()
{
    Stop();
}

void SilentTestServer::Serve(LoopbackConnection& connection)
{
    // Reads whatever comes until the client goes or the read gives up; answers nothing.
    QByteArray ignored;
    while (connection.ReadExactly(1, ignored)) {
    }
}

}  // namespace lw::test
