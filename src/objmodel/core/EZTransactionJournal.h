#pragma once

#include "platform/core/Variant.h"

#include <QMultiHash>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

class TEZObject;
class TEzAggregableObject;
class TEzAggregableObjectCollection;

// In-memory objects do not roll back with the database. While a transaction is
// open, every row a save writes is recorded here with the object's state before
// the write; rolling back a level gives the objects written inside it their
// previous ObjectID, values and state, so a retry writes again. Committing the
// outermost level forgets everything, after running the actions that wait for
// it. An object freed in between leaves the journal (its destructor calls Forget).
class TEZTransactionJournal {
public:
    // A row object's state before a write (itself and its parent parts).
    struct RowPart {
        TEZObject* Part = nullptr;
        bool Loaded = false;
        QVector<Variant> Values;    // the part's own fields, in list order
        QVector<Variant> Stored;    // their stored values, in the same order
    };
    struct RowSnapshot {
        Variant ObjectID;
        Variant ExplicitObjectID;
        QVector<RowPart> Parts;
    };

    TEZTransactionJournal() = default;
    TEZTransactionJournal(const TEZTransactionJournal&) = delete;
    TEZTransactionJournal& operator=(const TEZTransactionJournal&) = delete;
    ~TEZTransactionJournal();

    // Records a row (at the transaction level given) before it is written.
    void RecordRow(TEZObject* row, int level);
    // Records a business object's save state before its row is written.
    void RecordObject(TEzAggregableObject* object, int level);
    // Runs the action when the outermost level commits; a rollback of the level drops it.
    void RecordCommitAction(TEzAggregableObjectCollection* collection, int level, std::function<void()> action);
    void Forget(const void* who);

    // The connection's level after a commit or rollback.
    void Committed(int levelAfter);
    void RolledBack(int levelAfter);

    int Count() const;

private:
    struct Entry {
        int Level = 0;
        TEZObject* Row = nullptr;
        TEzAggregableObject* Object = nullptr;
        TEzAggregableObjectCollection* Collection = nullptr;
        std::function<void()> OnCommit;
        RowSnapshot Row_;
        QString State;
        bool Live = true;
    };
    static const void* Who(const Entry& entry);
    void Drop(Entry& entry);
    void Compact();

    std::vector<Entry> FEntries;
    QMultiHash<const void*, int> FIndex;
    int FLive = 0;
};
