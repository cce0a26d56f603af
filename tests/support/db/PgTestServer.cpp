/*
 * Takes the test cluster's address and superuser from environment variables, where an empty host
 * means there is no cluster.
 */
#include "support/db/PgTestServer.h"

#include <QFile>

namespace lw::test {

std::optional<PgTestServer> PgTestServer::FromEnvironment()
{
    const QString host = qEnvironmentVariable("LW_TEST_PG_HOST");
    if (host.isEmpty())
        return std::nullopt;
    PgTestServer server;
    server.Host = host;
    server.Port = qEnvironmentVariableIntValue("LW_TEST_PG_PORT");
    server.User = qEnvironmentVariable("LW_TEST_PG_USER", QStringLiteral("postgres"));
    QFile file(qEnvironmentVariable("LW_TEST_PG_PASSWORD_FILE"));
    if (file.open(QIODevice::ReadOnly))
        server.Password = QString::fromUtf8(file.readAll()).trimmed();
    return server;
}

QString PgTestServer::ServerName() const
{
    // Port 0 is left out: folder /tmp/c with port 5433 gives "pg:/tmp/c:5433", without a port
    // "pg:/tmp/c".
    return QStringLiteral("pg:") + Host + (Port ? QStringLiteral(":") + QString::number(Port) : QString());
}

}  // namespace lw::test
