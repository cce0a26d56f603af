#pragma once

#include "objmodel/core/EzPropertyValue.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TEZDataProvider;
class TEZObject;
class TEZRecordStore;
class TEZTransactionJournal;

// Business objects of one class: every row of the class (top-level) or the
// detail rows of one master object. Loads lazily and completely, keeps a
// filtered view, sorts by a property path, and saves its items (and deletes
// the stored ones removed from it) in the master's save. A removed item is
// forgotten once its delete is committed.
// The rows a top-level collection reads, and the detail rows the aggregator gives a
// collection, are kept as records: an item's object is made when it is first asked
// for (GetItem, Item) and kept until the collection goes; filtering, sorting and
// PeekValue read records without making objects.
class TEzAggregableObjectCollection : public TEzPropertyValue {
public:
    static std::unique_ptr<TEzAggregableObjectCollection> Create(TEZDataProvider* provider, const QString& className);
    static std::unique_ptr<TEzAggregableObjectCollection> CreateOwned(TEzAggregableObject* owner);
    ~TEzAggregableObjectCollection() override;

    TKind Kind() const override { return TKind::Collection; }
    QString PropertyClassName() const override { return QStringLiteral("TEzAggregableObjectCollection"); }

    void Load();
    // The fields Load reads of each row of a class (a list's columns; the key always):
    // the others are read for every row at once when one of them is first asked. Empty: all.
    void SetReadFields(const QStringList& fields) { FReadFields = fields; }
    const QStringList& ReadFields() const { return FReadFields; }
    void Save(int mode);
    int GetCount() const;
    TEzAggregableObject* GetItem(int index) const;
    TEzAggregableObject* AddNew();
    TEzAggregableObject* AddFromRow(const TEZObject& row);
    // AddFromRow, with the object made only when the item is asked for.
    void AddRecord(const TEZObject& row);
    // The same for a record of a store the collection shares with others (the detail
    // collections one read filled); a detail item is attached to its owner when made.
    void AddSharedRecord(const std::shared_ptr<TEZRecordStore>& store, int record);
    // The plain value the item at index (as GetItem counts) answers for the name
    // (PeekFieldValue), read from its record while it has no object; nullptr when
    // the name is no plain value (a link).
    const Variant* PeekValue(int index, const QString& name) const;
    // SetComputed of the item at index (as GetItem counts), kept with its record
    // until its object is made.
    void SetComputed(int index, const QString& name, const Variant& value);
    // GetObjectID of the item at index (as GetItem counts), without making its object.
    Variant ItemKey(int index) const;
    // Objects made from records so far.
    int MadeCount() const { return FMadeCount; }
    // Removes the item at that position of all items (whatever the filter); a
    // stored item is kept to be deleted on the next save, a new one is freed.
    void Delete(int index);
    // Removes every item, whatever the filter.
    void DeleteAll();
    void ClearItems();
    void SetFilter(const QString& filterText);
    void ApplyFilter();
    void ClearFilter();
    void Sort(const QString& propertyPath, bool descending);
    void Assign(const TEzPropertyValue& source) override;
    void DoSave();

    TEzAggregableObject* GetAsObject() override;
    TEzAggregableObjectCollection* GetAsCollection() override { return this; }

    const QString& FilterText() const { return FFilterText; }
    bool Descending() const { return FDescending; }
    const QStringList& SortNames() const { return FSortNames; }
    const QString& SortPath() const { return FSortPath; }
    bool FilterActive() const { return FFilterActive; }
    const QString& DetailLinkName() const { return FDetailLinkName; }
    void SetDetailLinkName(const QString& name) { FDetailLinkName = name; }
    const QString& ClassName() const { return FClassName; }
    void SetClassName(const QString& name) { FClassName = name; }
    TEZDataProvider* Provider() const { return FProvider; }
    int RemovedCount() const { return int(FRemovedItems.size()); }
    TEzAggregableObject* RemovedItem(int index) const { return FRemovedItems.at(size_t(index)).get(); }
    int ItemCount() const { return int(FItems.size()); }
    TEzAggregableObject* Item(int index) const;
    const Variant& PreloadMark() const { return FPreloadMark; }
    void SetPreloadMark(const Variant& mark) { FPreloadMark = mark; }
    // False for a collection its maker put together (copies, computed values, a
    // selection of rows): Load would replace it with every row of the class.
    bool Reloadable() const { return FReloadable; }
    void SetReloadable(bool value) { FReloadable = value; }

    // The transaction journal (see TEZTransactionJournal).
    void SetJournal(TEZTransactionJournal* journal) { FJournal = journal; }

private:
    void AttachToOwner(TEzAggregableObject* item) const;
    explicit TEzAggregableObjectCollection(TEzAggregableObject* owner);
    TEzAggregableObject* Append(std::unique_ptr<TEzAggregableObject> item);
    // Every record of the store becomes an item, in its order (the collection is empty).
    void TakeRecords(std::unique_ptr<TEZRecordStore> store);
    // The object of the item at that position of all items, made from its record on first use.
    TEzAggregableObject* Made(size_t position) const;
    size_t PositionOf(int index) const;
    // Frees the removed items whose delete was sent, now or when the open transaction commits.
    void DropDeletedOnCommit();
    void DropRemoved(const std::vector<const TEzAggregableObject*>& deleted);
    void LeaveJournal();

    QString FFilterText;
    bool FDescending = false;
    QStringList FSortNames;
    QString FSortPath;
    bool FFilterActive = false;
    QString FDetailLinkName;
    QString FClassName;
    TEZDataProvider* FProvider = nullptr;
    std::vector<std::unique_ptr<TEzAggregableObject>> FRemovedItems;
    std::vector<int> FFilteredItems;   // positions in FItems
    // Null for an item whose object is not made yet.
    mutable std::vector<std::unique_ptr<TEzAggregableObject>> FItems;
    std::vector<int> FRecordOf;   // per item: its record, -1 for an item that came as an object
    std::shared_ptr<TEZRecordStore> FRecords;
    mutable int FMadeCount = 0;
    Variant FPreloadMark;
    bool FReloadable = true;
    QStringList FReadFields;
    TEZTransactionJournal* FJournal = nullptr;
};
