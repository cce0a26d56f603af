/*
 * Words a server kind and a connection as readable text.
 */
#include "platform/db/ServerInfo.h"

namespace lw::db {

QString BackendName(BackendKind kind)
{
    switch (kind) {
    case BackendKind::Embedded: return QStringLiteral("the embedded server");
    case BackendKind::PostgreSql: return QStringLiteral("PostgreSQL");
    }
    return QString();
}

QString ConnectionInfo::Text() const
{
    // With no program known the text reads like "HOST (?, process 12)".
    return QStringLiteral("%1 (%2, process %3)").arg(Host, Program.isEmpty() ? QStringLiteral("?") : Program).arg(ProcessId);
}

}  // namespace lw::db
