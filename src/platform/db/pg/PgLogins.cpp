#include "platform/db/pg/PgLogins.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgServer.h"

#include <libpq-fe.h>

namespace lw::db::pg {

PgLoginStore::PgLoginStore(pg_conn* connection, PgAddress address, QString database)
    : FConnection(connection), FAddress(std::move(address)), FDatabase(std::move(database))
{
    if (FDatabase.isEmpty())
        FDatabase = QString::fromUtf8(PQdb(FConnection));
    if (FAddress.Host.isEmpty()) {
        FAddress.Host = QString::fromUtf8(PQhost(FConnection));
        FAddress.Port = QString::fromLatin1(PQport(FConnection)).toInt();
    }
}

QString PgLoginStore::Role(const QString& login)
{
    if (login.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("A login needs a name."));
    return QuoteIdentifier(FConnection, RoleName(login));
}

LoginStore::State PgLoginStore::StateOf(const QString& login)
{
    const PgResultPtr role = Run(FConnection,
                                 QStringLiteral("SELECT rolcanlogin, (SELECT rolsuper FROM pg_roles WHERE rolname = current_user)"
                                                " FROM pg_roles WHERE rolname = $1"),
                                 {RoleName(login)});
    if (PQntuples(role.get()) == 0)
        return State::Missing;
    if (*PQgetvalue(role.get(), 0, 0) != 't')
        return State::NoPassword;
    // Only a superuser may see whether a role has a password; any other reads it as set, so
    // that an old password given is always checked.
    if (*PQgetvalue(role.get(), 0, 1) != 't')
        return State::WithPassword;
    const PgResultPtr secret = Run(FConnection, QStringLiteral("SELECT rolpassword IS NOT NULL FROM pg_authid WHERE rolname = $1"),
                                   {RoleName(login)});
    return PQntuples(secret.get()) > 0 && *PQgetvalue(secret.get(), 0, 0) == 't' ? State::WithPassword : State::NoPassword;
}

void PgLoginStore::Create(const QString& role)
{
    Run(FConnection, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
}

void PgLoginStore::GrantConnect(const QString& role)
{
    // A login changing its own password may not grant: it keeps what it has.
    const PgResultPtr may = Run(FConnection, QStringLiteral("SELECT has_database_privilege($1, 'CONNECT WITH GRANT OPTION')"), {FDatabase});
    if (*PQgetvalue(may.get(), 0, 0) != 't')
        return;
    Run(FConnection, QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(QuoteIdentifier(FConnection, FDatabase), role));
}

void PgLoginStore::Add(const QString& login)
{
    const QString role = Role(login);
    if (StateOf(login) != State::Missing)
        throw DatabaseError(QStringLiteral("The login '%1' already exists.").arg(login));
    Create(role);
    GrantConnect(role);
}

bool PgLoginStore::Verify(const QString& login, const QString& password)
{
    // Without a password libpq would try PGPASSWORD or the password file instead.
    if (login.trimmed().isEmpty() || password.isEmpty())
        return false;
    PgConnectionPtr trial(OpenConnection(FAddress, FDatabase, login, password));
    // A server that lets the role in without asking (trust, peer) has not checked anything.
    return trial && PQstatus(trial.get()) == CONNECTION_OK && PQconnectionUsedPassword(trial.get());
}

void PgLoginStore::SetPassword(const QString& login, const QString& password)
{
    const QString role = Role(login);
    if (StateOf(login) == State::Missing)
        Create(role);
    GrantConnect(role);
    // The verifier is made here so that the password itself never reaches the server (nor its log).
    const QByteArray secret = password.toUtf8();
    const QByteArray user = RoleName(login).toUtf8();
    char* verifier = PQencryptPasswordConn(FConnection, secret.constData(), user.constData(), "scram-sha-256");
    if (!verifier)
        throw DatabaseError(QStringLiteral("The password could not be hashed: %1")
                                .arg(QString::fromUtf8(PQerrorMessage(FConnection)).trimmed()));
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    // ALTER ROLE takes no parameters: the verifier (base64 and "$:") goes in quoted.
    Run(FConnection, QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(role, QuoteLiteral(FConnection, text)));
}

void PgLoginStore::Drop(const QString& login)
{
    const QString role = Role(login);
    if (StateOf(login) == State::Missing)
        return;
    // The role's CONNECT on databases would keep it from being dropped.
    const QStringList databases = Column(
        Run(FConnection,
            QStringLiteral("SELECT DISTINCT d.datname FROM pg_database d, aclexplode(d.datacl) a"
                           " WHERE a.grantee = (SELECT oid FROM pg_roles WHERE rolname = $1)"),
            {RoleName(login)})
            .get());
    for (const QString& database : databases)
        Run(FConnection, QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(QuoteIdentifier(FConnection, database), role));
    Run(FConnection, QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
}

}  // namespace lw::db::pg
