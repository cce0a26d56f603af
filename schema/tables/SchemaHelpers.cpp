/*
 * Runs the SQL that builds the schema, fitting each text to the connection's back end on the way.
 * Run and RunAll pass every statement through ForBackend; on a back end other than the embedded
 * one it drops triggers and cuts the listed references out of CREATE TABLE texts. There a
 * LaterObjects must exist before the views are issued for them to be held back, and its Complete,
 * called once the tables exist, adds the foreign keys and then creates those views. Scalar and
 * CallProcedure do not adapt anything.
 */
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace lw::schema {

namespace {

void Bind(db::Command& command, const QString& sql, const QVector<Variant>& values)
{
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
}

// Each row is used twice: to cut the reference out of the table's text and to add it back as a
// foreign key. It must therefore agree with that text, ON DELETE action included; nullptr means no
// action.
const LaterReference TheLaterReferences[] = {
    {"COMPANY", "BILL_ADDRESS_ID", "DE_ADDRESSES", nullptr},
    {"COMPANY", "SHIP_ADDRESS_ID", "DE_ADDRESSES", nullptr},
    {"AE_PERSONS", "ADDRESS_ID", "DE_ADDRESSES", nullptr},
    {"AE_PERSONS", "TERMS_ID", "DE_TERMS", nullptr},
    {"AE_CUSTOMERS", "SHIP_VIA_ID", "DE_SHIP_VIA", nullptr},
    {"AE_CUSTOMERS", "TAX_CODE_ID", "DE_TAX_CODES", nullptr},
    {"AE_CUSTOMERS", "TAX_JURISDICTION_ID", "DE_TAX_JURISDICTIONS", nullptr},
    {"AE_CUSTOMERS", "CUSTOMER_CLASS_ID", "DE_CUSTOMER_CLASSES", nullptr},
    {"AE_VENDORS", "SHIP_VIA_ID", "DE_SHIP_VIA", nullptr},
    {"AE_VENDORS", "SEND_PAYMENT_TO_ADDRESS_ID", "DE_ADDRESSES", nullptr},
    {"AE_SHIP_TOS", "TAX_CODE_ID", "DE_TAX_CODES", nullptr},
    {"AE_SHIP_TOS", "TAX_JURISDICTION_ID", "DE_TAX_JURISDICTIONS", nullptr},
    {"AE_BILLS", "TERM_ID", "DE_TERMS", nullptr},
    {"DE_TAX_JURISDICTIONS", "ADDRESS_ID", "DE_ADDRESSES", nullptr},
    {"DE_PERFORMER_INFOS", "PURCHASE_UOM_RELATION_ID", "DE_UOM_RELATIONS", "SET NULL"},
    {"DE_PERFORMER_INFOS", "SELL_UOM_RELATION_ID", "DE_UOM_RELATIONS", "SET NULL"},
    {"DE_CUSTOM_FIELDS", "CLASS_ID", "AE_BS_CLASSES", nullptr},
    {"AE_BS_CLASSES", "PACKAGE_ID", "AE_BS_PACKAGES", nullptr},
};

// The views waiting for their tables, per connection being built.
QMutex WaitingMutex;
// The presence of an entry, even with an empty list, is what makes ForBackend hold views back.
// Keys are addresses, so an entry must not outlive its connection.
QHash<const db::Connection*, QStringList> WaitingViews;

// "REFERENCES <target>(ID)" with its action, as the table's text writes it.
QString ReferenceClause(const LaterReference& r)
{
    return QStringLiteral("REFERENCES %1(ID)").arg(QLatin1String(r.Target))
           + (r.OnDelete ? QStringLiteral(" ON DELETE ") + QLatin1String(r.OnDelete) : QString());
}

bool IsTriggerText(const QString& sql)
{
    // The match is exact: upper case, single spaces and nothing before the first word.
    return sql.startsWith(QLatin1String("CREATE TRIGGER ")) || sql.startsWith(QLatin1String("DROP TRIGGER "));
}

// The text as this connection's back end takes it; empty when it has nothing to run.
QString ForBackend(db::Connection& connection, const QString& sql)
{
    if (sql.startsWith(QLatin1String("CREATE VIEW "))) {
        QMutexLocker lock(&WaitingMutex);
        if (auto waiting = WaitingViews.find(&connection); waiting != WaitingViews.end()) {
            waiting->append(sql);
            return QString();
        }
        return sql;
    }
    if (!sql.startsWith(QLatin1String("CREATE TABLE ")) && !IsTriggerText(sql))
        return sql;
    if (connection.Backend() == db::BackendKind::Embedded)
        return sql;
    return IsTriggerText(sql) ? QString() : WithoutLaterReferences(sql);
}

}  // namespace

std::span<const LaterReference> LaterReferences()
{
    return TheLaterReferences;
}

QString WithoutLaterReferences(const QString& createTable)
{
    QString sql = createTable;
    for (const LaterReference& r : TheLaterReferences) {
        if (!sql.startsWith(QStringLiteral("CREATE TABLE %1 (").arg(QLatin1String(r.Table))))
            continue;
        // The character before the column name keeps TERM_ID from matching inside a longer name,
        // and [^,]*? stays within one column definition. Group 1 takes the leading space too:
        // "TERM_ID INTEGER REFERENCES DE_TERMS(ID)," becomes "TERM_ID INTEGER,".
        const QRegularExpression clause(QStringLiteral("[(, ]%1 [^,]*?( %2)")
                                            .arg(QLatin1String(r.Column), QRegularExpression::escape(ReferenceClause(r))));
        const QRegularExpressionMatch m = clause.match(sql);
        // A list out of step with the table's text stops the creation here, before Complete could
        // add a key the text does not declare.
        if (!m.hasMatch())
            throw db::DatabaseError(QStringLiteral("%1.%2 has no reference to %3 as listed")
                                        .arg(QLatin1String(r.Table), QLatin1String(r.Column), QLatin1String(r.Target)));
        sql.remove(m.capturedStart(1), m.capturedLength(1));
    }
    return sql;
}

LaterObjects::LaterObjects(db::Connection& connection) : FConnection(connection)
{
    if (connection.Backend() == db::BackendKind::Embedded)
        return;
    QMutexLocker lock(&WaitingMutex);
    // Only the first LaterObjects on a connection owns the entry; for a nested one FWaiting stays
    // false, and its Complete and destructor do nothing.
    FWaiting = !WaitingViews.contains(&connection);
    if (FWaiting)
        WaitingViews.insert(&connection, {});
}

LaterObjects::~LaterObjects()
{
    // Without a finished Complete, as when an exception unwinds, the held views are discarded
    // unrun.
    if (!FWaiting)
        return;
    QMutexLocker lock(&WaitingMutex);
    WaitingViews.remove(&FConnection);
}

void LaterObjects::Complete()
{
    if (!FWaiting)
        return;
    QStringList views;
    {
        QMutexLocker lock(&WaitingMutex);
        // The entry is taken out and the lock released before anything runs: Run locks the same
        // mutex for a CREATE VIEW, and would queue the view again if the entry were still there.
        views = WaitingViews.take(&FConnection);
    }
    FWaiting = false;
    for (const LaterReference& r : TheLaterReferences)
        Run(FConnection, QStringLiteral("ALTER TABLE %1 ADD FOREIGN KEY (%2) %3")
                             .arg(QLatin1String(r.Table), QLatin1String(r.Column), ReferenceClause(r)));
    // Views run in the order they were issued, so one may build on an earlier one.
    for (const QString& view : views)
        Run(FConnection, view);
}

void Run(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    // A held view keeps its text only, so values passed with it are not bound later.
    const QString text = ForBackend(connection, sql);
    if (text.isEmpty())
        return;
    db::Command command(connection);
    Bind(command, text, values);
    command.Execute();
}

Variant Scalar(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    db::Command command(connection);
    Bind(command, sql, values);
    db::RecordSetPtr set = command.Open();
    set->First();
    return set->Eof() ? Variant::Null() : set->Fields(0).Value();
}

void RunAll(db::Connection& connection, std::span<const char* const> statements)
{
    db::Command command(connection);
    for (const char* sql : statements) {
        const QString text = ForBackend(connection, QString::fromLatin1(sql));
        if (text.isEmpty())
            continue;
        command.SetCommandText(text);
        command.Execute();
    }
}

void RunAll(db::Connection& connection, std::initializer_list<const char*> statements)
{
    RunAll(connection, std::span<const char* const>(statements.begin(), statements.size()));
}

Variant CallProcedure(db::Connection& connection, const QString& procedure, const NamedValues& values, const char* output,
                      const QString& refusal)
{
    db::StoredProc proc(connection);
    proc.SetProcedureName(procedure);
    proc.Refresh();
    for (const auto& [name, value] : values)
        proc.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
    proc.ExecProc();
    const Variant answer = proc.ReturnValue();
    // A return value of -1 means the procedure refused, and %1 in the refusal text becomes its
    // name. A null or any other value passes as success.
    if (!answer.IsEmptyOrNull() && answer.ToInt() == -1)
        throw db::DatabaseError(refusal.arg(procedure));
    return output ? proc.ParamByName(QLatin1Char('@') + QLatin1String(output)).Value : answer;
}

}  // namespace lw::schema
