/*
 * Turns a server text, a login and a database name into an open libpq connection. The text is
 * parsed into host and port, the login is folded to a role name, and both go with the other
 * settings into a keyword list that libpq reads. The same code packs program, host and process id
 * into the application name and unpacks it again for display.
 */
#include "platform/db/pg/PgAddress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <libpq-fe.h>

namespace lw::db::pg {

// Tests the prefix only: "pg:" alone passes here, yet Parse refuses it for lack of a host.
bool PgAddress::Names(const QString& server)
{
    return server.startsWith(QLatin1String("pg:"), Qt::CaseInsensitive);
}

std::optional<PgAddress> PgAddress::Parse(const QString& server)
{
    if (!Names(server))
        return std::nullopt;
    QString rest = server.mid(3).trimmed();
    PgAddress address;
    QString portText;
    // Brackets keep a v6 address's own colons apart from the port's: [::1]:5433 gives host ::1 and
    // port 5433.
    if (rest.startsWith(QLatin1Char('['))) {
        const int close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        address.Host = rest.mid(1, close - 1);
        const QString tail = rest.mid(close + 1);
        if (!tail.isEmpty()) {
            if (!tail.startsWith(QLatin1Char(':')))
                return std::nullopt;
            portText = tail.mid(1);
        }
    } else {
        // The last colon starts the port, so a v6 address has to come in brackets.
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            address.Host = rest.left(colon);
            portText = rest.mid(colon + 1);
        } else {
            address.Host = rest;
        }
    }
    if (address.Host.isEmpty())
        return std::nullopt;
    // An empty port, as in "pg:host:", leaves Port at 0, the server's default.
    if (!portText.isEmpty()) {
        bool ok = false;
        address.Port = portText.toInt(&ok);
        if (!ok || address.Port <= 0 || address.Port > 65535)
            return std::nullopt;
    }
    return address;
}

QString PgAddress::ToString() const
{
    // A host with a colon gets its brackets back so that Parse can read the result; a socket
    // folder is left bare.
    QString host = Host.contains(QLatin1Char(':')) && !Host.startsWith(QLatin1Char('/')) ? QLatin1Char('[') + Host + QLatin1Char(']') : Host;
    return QStringLiteral("pg:") + host + (Port ? QLatin1Char(':') + QString::number(Port) : QString());
}

bool SelectsPostgreSql(const ConnectionParams& params)
{
    return params.Provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0 || PgAddress::Names(params.Server);
}

PgAddress AddressOf(const ConnectionParams& params)
{
    if (std::optional<PgAddress> address = PgAddress::Parse(params.Server))
        return *address;
    // Text that Parse refuses becomes the host unchanged, with the default port.
    PgAddress plain;
    plain.Host = params.Server;
    return plain;
}

QString RoleName(const QString& login)
{
    return login.toLower();
}

QString ApplicationName(const QString& program, const QString& host, qint64 processId)
{
    // The server keeps 63 bytes: shorten the host, then the program, never the process id.
    QString shortProgram = program;
    QString shortHost = host;
    const auto text = [&] { return shortProgram + QLatin1Char('|') + shortHost + QLatin1Char('|') + QString::number(processId); };
    // The size is taken in UTF-8 bytes, as one letter may need several. With a 10-byte program and
    // a 5-digit process id, the two bars leave 46 bytes for the host.
    while (text().toUtf8().size() > 63 && !shortHost.isEmpty())
        shortHost.chop(1);
    while (text().toUtf8().size() > 63 && !shortProgram.isEmpty())
        shortProgram.chop(1);
    return text();
}

ApplicationInfo ParseApplicationName(const QString& applicationName)
{
    ApplicationInfo info;
    const QStringList parts = applicationName.split(QLatin1Char('|'));
    if (parts.size() < 3)
        return info;
    bool ok = false;
    const qint64 pid = parts.last().toLongLong(&ok);
    if (!ok)
        return info;
    info.Program = parts.first();
    // The middle parts are joined again, so a host may contain bars: app|a|b|77 gives host a|b and
    // process id 77.
    info.Host = parts.mid(1, parts.size() - 2).join(QLatin1Char('|'));
    info.ProcessId = pid;
    return info;
}

QString ThisApplicationName()
{
    // Without an application object the name comes from the running executable's link, cut to its
    // last path part.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName()
                                                         : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
    return ApplicationName(program, QSysInfo::machineHostName(), QCoreApplication::applicationPid());
}

void PgConnectValues::Set(const char* keyword, const QString& value)
{
    if (value.isEmpty())
        return;
    FKeys.emplace_back(keyword);
    FValues.push_back(value.toUtf8());
}

// The pointers lead into this object's own arrays: it must outlive their use, and a later Set
// calls for fetching them anew. The closing null tells libpq where the list ends.
const char* const* PgConnectValues::Keywords()
{
    FKeyPtrs.clear();
    for (const QByteArray& key : FKeys)
        FKeyPtrs.push_back(key.constData());
    FKeyPtrs.push_back(nullptr);
    return FKeyPtrs.data();
}

const char* const* PgConnectValues::Values()
{
    FValuePtrs.clear();
    for (const QByteArray& value : FValues)
        FValuePtrs.push_back(value.constData());
    FValuePtrs.push_back(nullptr);
    return FValuePtrs.data();
}

PgConnectValues ConnectValues(const PgAddress& address, const QString& database, const QString& login, const QString& password)
{
    PgConnectValues values;
    values.Set("host", address.Host);
    if (address.Port)
        values.Set("port", QString::number(address.Port));
    values.Set("dbname", database);
    values.Set("user", RoleName(login));
    values.Set("password", password);
    values.Set("application_name", ThisApplicationName());
    values.Set("client_encoding", QStringLiteral("UTF8"));
    // The limit is in seconds; without it an unreachable server could block the caller much
    // longer.
    values.Set("connect_timeout", QStringLiteral("15"));
    return values;
}

pg_conn* OpenConnection(const PgAddress& address, const QString& database, const QString& login, const QString& password)
{
    PgConnectValues values = ConnectValues(address, database, login, password);
    // The 0 stops libpq from expanding a database name that looks like a connection string.
    return PQconnectdbParams(values.Keywords(), values.Values(), 0);
}

}  // namespace lw::db::pg
