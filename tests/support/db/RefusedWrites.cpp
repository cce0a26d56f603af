/*
 * Makes writes to a table fail on demand by adding a trigger that raises a constraint error, and
 * takes it away again. RefuseWrites and AllowWrites share no state but the name TriggerName
 * derives from table and event, so one pair can be refused only once at a time. The embedded
 * server takes the trigger through the test's own connection, PostgreSQL through RunAsPgOwner.
 */
#include "support/db/RefusedWrites.h"

#include "platform/core/Exception.h"
#include "support/db/PgTestDatabases.h"
#include "support/db/TestDatabase.h"

namespace lw::test {

namespace {

QString TriggerName(const QString& table, const QString& event)
{
    // In lower case, as PostgreSQL folds unquoted names anyway: "T" and "INSERT" give
    // test_refuse_t_insert.
    return QStringLiteral("test_refuse_%1_%2").arg(table, event).toLower();
}

QString Literal(const QString& text)
{
    // Doubles the quotes inside: can't becomes 'can''t'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The test cluster as the superuser, on the connection's database. A change made there waits
// for the locks of the test's own session, so it is refused inside a transaction.
void RunAsPgOwner(db::Connection& connection, const QString& sql)
{
    if (connection.InTransaction())
        throw Exception(QStringLiteral("RefuseWrites: a trigger is made or dropped outside a transaction"));
    const std::optional<PgTestServer> server = PgTestServer::FromEnvironment();
    if (!server)
        throw Exception(QStringLiteral("RefuseWrites: a PostgreSQL connection without the test cluster"));
    RunOnPg(*server, connection.Params().Database, sql);
}

}  // namespace

void RefuseWrites(db::Connection& connection, const QString& table, const QString& event, const QString& when,
                  const QString& message)
{
    const QString name = TriggerName(table, event);
    if (connection.Backend() == db::BackendKind::Embedded) {
        // This form of arg fills all markers in one pass, so a "%1" inside `when` or the message
        // stays as written.
        Exec(connection, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, %5); END")
                             .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + when, Literal(message)));
        return;
    }
    // What the schema's own plpgsql triggers raise for SQLite's RAISE(ABORT, text).
    RunAsPgOwner(connection, QStringLiteral("CREATE FUNCTION lw_%1() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN"
                                            " RAISE EXCEPTION USING ERRCODE = '23000', MESSAGE = %2; END $body$")
                                 .arg(name, Literal(message)));
    // The function must exist before the trigger that names it. PostgreSQL wants the WHEN
    // condition in parentheses, SQLite does not.
    RunAsPgOwner(connection, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION lw_%1()")
                                 .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral(" WHEN (") + when + QLatin1Char(')')));
}

void AllowWrites(db::Connection& connection, const QString& table, const QString& event)
{
    const QString name = TriggerName(table, event);
    if (connection.Backend() == db::BackendKind::Embedded) {
        Exec(connection, QStringLiteral("DROP TRIGGER ") + name);
        return;
    }
    // The trigger goes first: PostgreSQL refuses to drop a function that a trigger still uses.
    RunAsPgOwner(connection, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    RunAsPgOwner(connection, QStringLiteral("DROP FUNCTION lw_%1()").arg(name));
}

}  // namespace lw::test
