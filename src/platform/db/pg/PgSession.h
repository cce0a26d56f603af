#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QByteArray>
#include <QHash>
#include <map>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace lw::db::pg {

class PgProcContext;

// One connection to a database of a PostgreSQL server. The program's texts are translated
// once and prepared once; a procedure of the catalogue runs here in the client, inside one
// server transaction per call.
class PgSession : public Session {
public:
    // Takes ownership of the open connection.
    PgSession(pg_conn* conn, std::shared_ptr<const ProcCatalog> catalog, QString loginName);
    ~PgSession() override;

    void Transaction(TransAction action, int level) override;
    StatementResult ExecuteText(const QString& text, const QVector<Variant>& values, int timeoutSeconds) override;
    QVector<ParamDef> DescribeProc(const QString& name) override;
    StatementResult ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds) override;
    QVector<ErrorInfo> TakeInfoMessages() override;
    void SetRowSink(RowSink* sink) override { FRowSink = sink; }
    BackendKind Kind() const override { return BackendKind::PostgreSql; }
    QStringList Tables() override;
    QVector<std::pair<QString, QString>> Views() override;
    QStringList Triggers() override;
    QVector<ColumnInfo> Columns(const QString& table) override;
    QVector<ForeignKeyInfo> ForeignKeys(const QString& table) override;
    // nextval of the key column's identity or serial sequence.
    int64_t ReserveKey(const QString& table) override;

    // For procedures: texts in the program's dialect with "?" values. direct: each result goes
    // straight into a record set (ResultTable::Ready), or to the row sink waiting for it.
    StatementResult RunSql(const QString& text, const QVector<Variant>& values, bool direct = false);
    // Texts in PostgreSQL's own dialect ($n values), for the session's catalogue reads.
    ResultTable RunNative(const QString& sql, const QVector<Variant>& values = {});
    // The counter the schema's triggers advance; 0 without one.
    int64_t DataVersion();
    // The column of a table's primary key (empty when it has none or several).
    QString KeyColumn(const QString& table);
    const QString& LoginName() const { return FLoginName; }
    void AddInfo(const QString& message, const QString& source);
    std::shared_ptr<void>& StateSlot(const QString& key) { return FState[key]; }
    pg_conn* Handle() const { return FConn; }
    int BackendPid() const;

    // Reruns of outermost calls after a serialization failure or deadlock, for tests and counters.
    int BusyReruns() const { return FBusyReruns; }
    static constexpr int MaxBusyReruns = 5;

private:
    struct Prepared;
    struct TableTypes;
    struct Nesting;

    struct TextPlan;
    static void PauseBeforeRerun(int attempt);
    std::shared_ptr<TextPlan> PlanOf(const QString& text);
    std::shared_ptr<Prepared> Prepare(const QString& text, const QString& sql, const QVector<unsigned>& types);
    static ResultTable ReadRows(const Prepared& p, const pg_result* r, bool direct);
    void StreamRows(const Prepared& p, const std::vector<const char*>& values, RowSink& sink);
    const TableTypes& TypesOf(unsigned tableOid);
    // Per "?" of a text: the type of the column it is written to or compared with.
    QVector<FieldType> ParamColumnTypes(const QString& text);
    unsigned TableOid(const QString& name);
    QStringList NameList(const QString& sql);
    ResultTable CatalogueOf(const QString& table, const QString& sql);   // sql takes the table's oid as $1
    void Exec(const QByteArray& sql);
    void ExecQuiet(const QByteArray& sql);
    void SetTimeout(int timeoutSeconds);
    void ForgetUndoneSettings(const QByteArray& sql);
    void ClearCaches();
    [[noreturn]] void Throw(const pg_result* result);
    bool InTransaction() const;
    const ProcDef& FindProc(const QString& name) const;
    StatementResult CallProc(const ProcDef& def, QVector<Variant> args, const QVector<int>& callerOf, QVector<Parameter>& params);
    static void OnNotice(void* self, const pg_result* result);

    pg_conn* FConn;
    std::shared_ptr<const ProcCatalog> FCatalog;
    QString FLoginName;
    SqlDialect FDialect{SqlTarget::PostgreSql};
    QHash<QString, std::shared_ptr<TextPlan>> FTexts;
    int FPreparedCount = 0;
    QHash<unsigned, std::shared_ptr<TableTypes>> FTableTypes;
    QHash<QString, unsigned> FTableOids;
    std::map<QString, std::shared_ptr<void>> FState;
    QVector<ErrorInfo> FInfos;
    int FNextStatement = 0;
    int FDepth = 0;
    int FProcDepth = 0;
    int FTimeout = 0;   // seconds of the server's statement_timeout; 0 none
    bool FTimeoutSet = false;
    int FBusyReruns = 0;
    RowSink* FRowSink = nullptr;   // taken by the next direct read
};

// The table an INSERT INTO writes to; empty for another statement.
QString InsertTable(const QString& sql);

}  // namespace lw::db::pg
