/*
 * Keeps an undo log of in-memory objects for nested transaction levels. Entries are appended in
 * the order of writing, and an index maps each object's address to the positions of its entries,
 * so positions must hold until Compact rebuilds both. Dropped entries are only marked dead, and
 * FLive counts the rest. A commit hands entries to the enclosing level or, at level zero, runs the
 * waiting actions and empties the log; a rollback restores states newest first.
 */
#include "objmodel/core/EZTransactionJournal.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

TEZTransactionJournal::~TEZTransactionJournal()
{
    // Objects that outlive the journal must not keep a pointer to it; Drop clears that pointer.
    for (Entry& entry : FEntries)
        if (entry.Live)
            Drop(entry);
}

void TEZTransactionJournal::RecordRow(TEZObject* row, int level)
{
    Entry entry;
    entry.Level = level;
    entry.Row = row;
    entry.Row_ = row->JournalSnapshot();
    row->SetJournal(this);
    // Taken before push_back, so the size equals the new entry's position: with 3 entries present
    // the row gets 3.
    FIndex.insert(row, int(FEntries.size()));
    FEntries.push_back(std::move(entry));
    ++FLive;
}

void TEZTransactionJournal::RecordObject(TEzAggregableObject* object, int level)
{
    Entry entry;
    entry.Level = level;
    entry.Object = object;
    entry.State = object->State();
    object->SetJournal(this);
    FIndex.insert(object, int(FEntries.size()));
    FEntries.push_back(std::move(entry));
    ++FLive;
}

void TEZTransactionJournal::RecordCommitAction(TEzAggregableObjectCollection* collection, int level,
                                               std::function<void()> action)
{
    Entry entry;
    entry.Level = level;
    entry.Collection = collection;
    entry.OnCommit = std::move(action);
    collection->SetJournal(this);
    FIndex.insert(collection, int(FEntries.size()));
    FEntries.push_back(std::move(entry));
    ++FLive;
}

const void* TEZTransactionJournal::Who(const Entry& entry)
{
    if (entry.Row)
        return entry.Row;
    if (entry.Object)
        return entry.Object;
    return entry.Collection;
}

// Works on the address alone and calls nothing on the object, which may already be half destroyed.
void TEZTransactionJournal::Forget(const void* who)
{
    const QList<int> positions = FIndex.values(who);
    for (int position : positions) {
        Entry& entry = FEntries[size_t(position)];
        if (entry.Live) {
            entry.Live = false;
            --FLive;
        }
    }
    FIndex.remove(who);
}

void TEZTransactionJournal::Drop(Entry& entry)
{
    // Marked dead before the search below, or the entry would find itself and the object would
    // never leave.
    entry.Live = false;
    --FLive;
    const void* who = Who(entry);
    // The object leaves the journal only with its last entry.
    bool more = false;
    for (int position : FIndex.values(who))
        if (FEntries[size_t(position)].Live) {
            more = true;
            break;
        }
    if (!more) {
        FIndex.remove(who);
        if (entry.Row)
            entry.Row->SetJournal(nullptr);
        else if (entry.Object)
            entry.Object->SetJournal(nullptr);
        else
            entry.Collection->SetJournal(nullptr);
    }
}

// After an inner commit with levelAfter 1, entries of level 2 become level 1, so a later
// RolledBack(0) still restores them.
void TEZTransactionJournal::Committed(int levelAfter)
{
    if (levelAfter <= 0) {
        // One action at a time, each dropped before it runs: an action may free
        // objects and collections, which then leave the journal themselves.
        for (size_t i = 0; i < FEntries.size(); ++i) {
            if (!FEntries[i].Live || !FEntries[i].OnCommit)
                continue;
            // An action that records something new may reallocate FEntries, so it runs from a
            // local and the loop goes by index.
            std::function<void()> action = std::move(FEntries[i].OnCommit);
            Drop(FEntries[i]);
            action();
        }
        for (Entry& entry : FEntries)
            if (entry.Live)
                Drop(entry);
        FEntries.clear();
        FIndex.clear();
        FLive = 0;
        return;
    }
    // An inner level's work now belongs to the enclosing level.
    for (Entry& entry : FEntries)
        if (entry.Live && entry.Level > levelAfter)
            entry.Level = levelAfter;
}

void TEZTransactionJournal::RolledBack(int levelAfter)
{
    // Newest first, so an object written twice ends with its oldest state.
    for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) {
        Entry& entry = *it;
        // With levelAfter 1, entries of level 2 are undone and those of level 1 stay.
        if (!entry.Live || entry.Level <= levelAfter)
            continue;
        if (entry.Row)
            entry.Row->RestoreJournalSnapshot(entry.Row_);
        else if (entry.Object)
            entry.Object->RestoreJournalState(entry.State);
        Drop(entry);
    }
    Compact();
}

void TEZTransactionJournal::Compact()
{
    if (FLive == 0) {
        FEntries.clear();
        FIndex.clear();
        return;
    }
    std::vector<Entry> kept;
    kept.reserve(size_t(FLive));
    FIndex.clear();
    for (Entry& entry : FEntries)
        if (entry.Live) {
            // Positions shift as dead entries go: with entry 0 dead, entry 1 moves to 0, so the
            // index is rebuilt.
            FIndex.insert(Who(entry), int(kept.size()));
            kept.push_back(std::move(entry));
        }
    FEntries = std::move(kept);
}

int TEZTransactionJournal::Count() const
{
    return FLive;
}
