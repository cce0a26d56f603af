#pragma once

#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QHash>
#include <chrono>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace lw::db::embedded {

class EmbeddedProcContext;

// One connection to a database file of the embedded server.
class EmbeddedSession : public Session {
public:
    // Takes ownership of the open handle.
    EmbeddedSession(sqlite3* db, std::shared_ptr<const ProcCatalog> catalog, QString loginName);
    // A folder database's session leaves the server's list of connections when it closes.
    void SetListEntry(const QString& serverFolder, qint64 connectionId);
    ~EmbeddedSession() override;

    void Transaction(TransAction action, int level) override;
    StatementResult ExecuteText(const QString& text, const QVector<Variant>& values, int timeoutSeconds) override;
    QVector<ParamDef> DescribeProc(const QString& name) override;
    StatementResult ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds) override;
    QVector<ErrorInfo> TakeInfoMessages() override;
    void SetRowSink(RowSink* sink) override { FRowSink = sink; }
    BackendKind Kind() const override { return BackendKind::Embedded; }
    QStringList Tables() override;
    QVector<std::pair<QString, QString>> Views() override;
    QStringList Triggers() override;
    QVector<ColumnInfo> Columns(const QString& table) override;
    QVector<ForeignKeyInfo> ForeignKeys(const QString& table) override;
    // From the table's AUTOINCREMENT sequence, moved past the keys the table holds.
    int64_t ReserveKey(const QString& table) override;
    // This connection's total changes and SQLite's data version (another's commits).
    int64_t DataVersion();

    // For procedures: SQLite SQL with "?" values; rewrite applies the T-SQL shapes.
    // direct: each result goes straight into a record set (ResultTable::Ready), for a
    // result passed on unread.
    StatementResult RunSql(const QString& sql, const QVector<Variant>& values, bool rewrite, bool direct = false);
    QStringList CatalogueNames(const char* type);   // sqlite_master rows of one type
    int64_t LastInsertId() const;
    const QString& LoginName() const { return FLoginName; }
    void AddInfo(const QString& message, const QString& source);
    std::shared_ptr<void>& StateSlot(const QString& key) { return FState[key]; }
    sqlite3* Handle() const { return FDb; }
    QString DatabaseFile() const;
    const QString& ServerFolder() const { return FServerFolder; }
    qint64 ConnectionId() const { return FConnectionId; }
    void ForgetStatements() { ClearCaches(); }

private:
    void StartOuterCall(int timeoutSeconds);
    const ProcDef& FindProc(const QString& name) const;
    StatementResult RunOutsideTransaction(const ProcDef& def, QVector<Variant> args, const QVector<int>& callerOf,
                                          QVector<Parameter>& params);
    struct Prepared;

    Prepared* Prepare(const QString& key, const QString& sql, const QString& tail, bool cacheIt, QString* rest);
    void RunPrepared(Prepared& p, const QVector<Variant>& values, int& offset, StatementResult& result, bool direct);
    void Exec(const char* sql);
    void ClearCaches();
    FieldType ColumnType(const QString& column, const QStringList& tables, int* size);
    [[noreturn]] void ThrowSqlite(int rc);
    static void OnUpdate(void* self, int op, const char* database, const char* table, long long rowid);
    static int OnProgress(void* self);

    sqlite3* FDb;
    std::shared_ptr<const ProcCatalog> FCatalog;
    QString FLoginName;
    QString FServerFolder;
    qint64 FConnectionId = 0;
    QHash<QString, Prepared*> FCache;
    SqlDialect FDialect{SqlTarget::Sqlite};   // the program's texts in SQLite's dialect
    QHash<QString, QHash<QString, QString>> FTableColumns;   // table -> column -> declared type (lower-case keys)
    std::map<QString, std::shared_ptr<void>> FState;
    QVector<ErrorInfo> FInfos;
    Variant FIdentity;                 // the key of the last row inserted, triggers included (@@identity)
    int FDepth = 0;                    // nested executions (procedures running SQL)
    int FProcDepth = 0;
    int FBusyTimeout = -1;
    std::chrono::steady_clock::time_point FDeadline;
    bool FHasDeadline = false;
    bool FTimedOut = false;
    RowSink* FRowSink = nullptr;   // taken by the next direct read
};

}  // namespace lw::db::embedded
