#pragma once

#include "objmodel/core/EZClassDefinition.h"
#include "objmodel/core/EZTransactionJournal.h"
#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

namespace lw::db {
class Connection;
class RowSink;
class StoredProc;
}  // namespace lw::db

class TScreenStateManager;
class TObjectRepresentator;
class TCollectionProvider;

// The object model's one door to the database: transactions, the generated SQL
// texts, stored-procedure calls and the class-metadata cache every row object
// is bound against. Does not own the connection.
class TEZDataProvider {
public:
    explicit TEZDataProvider(lw::db::Connection& connection);
    ~TEZDataProvider();
    TEZDataProvider(const TEZDataProvider&) = delete;
    TEZDataProvider& operator=(const TEZDataProvider&) = delete;

    lw::db::Connection& Connection() const { return FConnection; }
    TScreenStateManager* ScreenStateManager() const { return FScreenStateManager.get(); }
    // Display texts of business objects; none until representations are loaded.
    TObjectRepresentator* Representator() const { return FRepresentator.get(); }
    TCollectionProvider* CollectionProvider() const { return FCollectionProvider; }
    void SetCollectionProvider(TCollectionProvider* provider) { FCollectionProvider = provider; }

    void CloseAll();
    void LoadMetadata();
    // "ID" of the class of that name, Null when the cache lacks it. Moves the class cache's row.
    Variant GetClassID(const QString& className);

    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;
    int TransactionLevel() const;

    // Runs a generated INSERT/UPDATE/DELETE text; result: the new identity of an INSERT, else 0.
    void ExecSQL(const QString& sql, const QVector<Variant>& values, Variant& result);
    // Calls a procedure on the shared command; result: "@RETURN_VALUE".
    void ExecProc(const QString& procName, const QString& paramNames, const QVector<Variant>& values,
                  Variant& result);
    // Opens a procedure's result set for the caller; result: "@RETURN_VALUE". With a
    // sink, the procedure's bulk read goes to the sink when it takes it, and the set
    // answered holds only the columns.
    void OpenProc(lw::db::RecordSetPtr& dataSet, const QString& procName, const QString& paramNames,
                  const QVector<Variant>& values, Variant& result, lw::db::RowSink* sink = nullptr);
    // Parameter "@"+name of the last ExecProc; Null when there was none.
    Variant GetOutputParam(const QString& name) const;

    void LoadRepresentations(const QString& xml);
    void SetBusyCursor(int cursorId);

    // The kept-open metadata cache.
    lw::db::RecordSet* ClassesQuery() const { return FClassesQuery.get(); }
    lw::db::RecordSet* ClassFieldsSet() const { return FClassFieldsSet.get(); }
    lw::db::RecordSet* MethodsQuery() const { return FMethodsQuery.get(); }
    lw::db::RecordSet* DetailLinksSet() const { return FDetailLinksSet.get(); }
    lw::db::RecordSet* MasterLinksSet() const { return FMasterLinksSet.get(); }
    lw::db::RecordSet* ParamsQuery() const { return FParamsQuery.get(); }

    // The binding of a class read from the cache (filtered once per class);
    // nullptr when the cache lacks the class.
    const TEZClassDefinition* ClassDefinition(const QString& className);

    // Metadata a reader derives once and shares with later readers of this provider, kept
    // under its key until the metadata is closed or read again.
    template <class T>
    T& SharedMetadata(const QString& key)
    {
        std::shared_ptr<void>& slot = FSharedMetadata[key];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Rows written while a transaction is open, restored when it rolls back.
    TEZTransactionJournal& Journal() { return *FJournal; }

private:
    std::unique_ptr<TEZClassDefinition> ReadClassDefinition(const QString& className);
    static void ReadLinks(lw::db::RecordSet& set, const QString& className, bool master,
                          QVector<TEZLinkDefinition>& links);
    lw::db::RecordSetPtr OpenQuery(const QString& sql);

    std::unique_ptr<TScreenStateManager> FScreenStateManager;
    lw::db::Connection& FConnection;
    lw::db::RecordSetPtr FClassesQuery;
    lw::db::RecordSetPtr FClassFieldsSet;
    lw::db::RecordSetPtr FMethodsQuery;
    lw::db::RecordSetPtr FDetailLinksSet;
    lw::db::RecordSetPtr FMasterLinksSet;
    lw::db::RecordSetPtr FParamsQuery;
    std::unique_ptr<lw::db::StoredProc> FSharedProc;
    std::unique_ptr<TObjectRepresentator> FRepresentator;
    TCollectionProvider* FCollectionProvider = nullptr;
    QHash<QString, std::shared_ptr<TEZClassDefinition>> FClassDefinitions;
    QHash<QString, std::shared_ptr<void>> FSharedMetadata;
    std::vector<std::shared_ptr<TEZClassDefinition>> FRetiredClassDefinitions;
    std::unique_ptr<TEZTransactionJournal> FJournal;
    class TJournalListener;
    std::unique_ptr<TJournalListener> FJournalListener;
};
