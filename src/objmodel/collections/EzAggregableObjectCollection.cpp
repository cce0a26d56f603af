/*
 * Holds a list of business objects of one class and gives it filtering, sorting, loading and
 * saving. An item is either a finished object or just a record number in a shared store, and two
 * parallel vectors keep the two forms in step: a null slot means the object is still to be made
 * from its record. Indexes from callers are first translated through the filtered view when one is
 * active, then lead to a position in the full list. Values can be read from records directly,
 * while asking for the item itself makes its object and keeps it. Removed stored items move to a
 * separate list, which the next save deletes in the database.
 */
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZObjectSet.h"
#include "objmodel/collections/EZRecordStore.h"
#include "platform/db/RecordSet.h"
#include "objmodel/core/EZTransactionJournal.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/collections/FilterParser.h"
#include "platform/core/Exception.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// Used on object keys to tell a stored object from a new one: neither an Unassigned nor a Null key
// counts as a key.
bool HasValue(const Variant& v)
{
    return !v.IsUnassigned() && !v.IsNull();
}

// Raises for an index outside 0 to count - 1: with three items 0, 1 and 2 pass, while -1 and 3
// raise.
void CheckIndex(int index, size_t count)
{
    if (index < 0 || size_t(index) >= count)
        throw lw::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace

// An owned collection takes its provider from its owner. Its class name and detail link name are
// still empty here and have to be set before Load or AddNew relies on them.
TEzAggregableObjectCollection::TEzAggregableObjectCollection(TEzAggregableObject* owner) : TEzPropertyValue(owner)
{
    if (owner)
        FProvider = owner->Provider();
}

std::unique_ptr<TEzAggregableObjectCollection> TEzAggregableObjectCollection::Create(TEZDataProvider* provider,
                                                                                   const QString& className)
{
    // The constructor is private, so std::make_unique cannot reach it and the pointer is wrapped
    // by hand.
    std::unique_ptr<TEzAggregableObjectCollection> collection(new TEzAggregableObjectCollection(nullptr));
    collection->FProvider = provider;
    collection->FClassName = className;
    return collection;
}

std::unique_ptr<TEzAggregableObjectCollection> TEzAggregableObjectCollection::CreateOwned(TEzAggregableObject* owner)
{
    return std::unique_ptr<TEzAggregableObjectCollection>(new TEzAggregableObjectCollection(owner));
}

TEzAggregableObjectCollection::~TEzAggregableObjectCollection()
{
    ClearItems();
}

// Takes ownership of a finished object. The -1 keeps FRecordOf as long as FItems and marks an item
// that has no record behind it; its slot is filled, so the -1 is not used as a record number.
TEzAggregableObject* TEzAggregableObjectCollection::Append(std::unique_ptr<TEzAggregableObject> item)
{
    FItems.push_back(std::move(item));
    FRecordOf.push_back(-1);
    return FItems.back().get();
}

// Turns a record into an object on first use and keeps it in its slot, so later calls answer the
// same pointer. It is const because reading an item may have to make it; that is why FItems and
// FMadeCount are mutable.
TEzAggregableObject* TEzAggregableObjectCollection::Made(size_t position) const
{
    std::unique_ptr<TEzAggregableObject>& slot = FItems[position];
    if (!slot) {
        const int record = FRecordOf[position];
        std::unique_ptr<TEzAggregableObject> item = TEzAggregableObject::CreateWithRow(FRecords->MakeRow(record));
        // Values computed while the item was a record live in the store, so they are copied to the
        // object. An Unassigned one was not set for this record and is skipped.
        const QStringList& computed = FRecords->ComputedNames();
        for (int c = 0; c < computed.size(); ++c)
            if (const Variant& value = FRecords->Computed(record, c); !value.IsUnassigned())
                item->SetComputed(computed[c], value);
        // Attaching writes the owner's key into the item through its property. The state is put
        // back afterwards, so that an item just read does not count as changed when its master is
        // saved.
        if (Owner()) {
            AttachToOwner(item.get());
            item->RestoreJournalState(TEzAggregableObject::StateCreated);
        }
        // The slot is filled after every step above has succeeded: if one raises, the item stays a
        // record and can be made again later.
        slot = std::move(item);
        ++FMadeCount;
    }
    return slot.get();
}

// Translates an index as GetItem counts into a position in FItems. With filtered positions {1, 4},
// index 1 answers 4; without a filter the index is the position.
size_t TEzAggregableObjectCollection::PositionOf(int index) const
{
    if (FFilterActive) {
        CheckIndex(index, FFilteredItems.size());
        return size_t(FFilteredItems[size_t(index)]);
    }
    CheckIndex(index, FItems.size());
    return size_t(index);
}

// Counts over all items whatever the filter, unlike GetItem, and raises std::out_of_range where
// GetItem raises lw::Exception.
TEzAggregableObject* TEzAggregableObjectCollection::Item(int index) const
{
    if (index < 0 || size_t(index) >= FItems.size())
        throw std::out_of_range("TEzAggregableObjectCollection::Item");
    return Made(size_t(index));
}

void TEzAggregableObjectCollection::AddRecord(const TEZObject& row)
{
    // A detail item is attached to its owner when added: it stays an object.
    if (!Owner()) {
        // The first row decides the layout of the store. A row the store cannot hold becomes an
        // object below, so one collection can mix records and objects.
        if (!FRecords)
            FRecords = TEZRecordStore::CreateFor(row);
        if (FRecords && FRecords->Fits(row)) {
            FItems.emplace_back();
            FRecordOf.push_back(FRecords->Add(row));
            return;
        }
    }
    AddFromRow(row);
}

void TEzAggregableObjectCollection::AddSharedRecord(const std::shared_ptr<TEZRecordStore>& store, int record)
{
    // FRecordOf holds numbers into the one store in FRecords, so a record of a second store cannot
    // be kept by number. It is copied out into an object instead.
    if (FRecords && FRecords != store) {
        AddFromRow(*store->MakeRow(record));
        return;
    }
    FRecords = store;
    FItems.emplace_back();
    FRecordOf.push_back(record);
}

// An existing object answers before the record, because its value may have been changed since it
// was made.
const Variant* TEzAggregableObjectCollection::PeekValue(int index, const QString& name) const
{
    const size_t position = PositionOf(index);
    if (TEzAggregableObject* item = FItems[position].get())
        return item->PeekFieldValue(name);
    return FRecords->Peek(FRecordOf[position], name);
}

Variant TEzAggregableObjectCollection::ItemKey(int index) const
{
    const size_t position = PositionOf(index);
    if (TEzAggregableObject* item = FItems[position].get())
        return item->GetObjectID();
    return FRecords->Key(FRecordOf[position]);
}

// Writes to whichever form the item has now; a value kept in the store is carried over by Made
// when the object is created.
void TEzAggregableObjectCollection::SetComputed(int index, const QString& name, const Variant& value)
{
    const size_t position = PositionOf(index);
    if (TEzAggregableObject* item = FItems[position].get())
        item->SetComputed(name, value);
    else
        FRecords->SetComputed(FRecordOf[position], name, value);
}

void TEzAggregableObjectCollection::Load()
{
    // The old content goes before anything is read, so a read that raises leaves the collection
    // empty and unfiltered. Removed items still waiting for their delete are dropped as well.
    ClearFilter();
    ClearItems();
    std::unique_ptr<TEZObjectSet> set;
    if (TEzAggregableObject* owner = Owner()) {
        // A detail collection of a master that is not stored has no rows.
        if (!HasValue(owner->GetObjectID()))
            return;
        set = owner->Row()->CreateDetailSet(FDetailLinkName);
    } else {
        // Every row of a class goes into the records as it is read.
        TEZRecordStoreSink sink(FProvider, FClassName, FReadFields);
        set = TEZObjectSet::Create(FProvider, FClassName, &sink, FReadFields);
        // The sink hands over a store when the rows could be kept as records. An empty store is
        // not taken, which leaves FRecords null so that a later AddRecord or AddSharedRecord can
        // choose its own.
        if (std::unique_ptr<TEZRecordStore> store = sink.TakeStore()) {
            if (store->Count() > 0)
                TakeRecords(std::move(store));
            return;
        }
        // Rows that are no records become objects, which need every field.
        if (!FReadFields.isEmpty())
            set = TEZObjectSet::Create(FProvider, FClassName);
    }
    if (!set->Row())
        return;
    set->First();
    // Every row of a class at once, read from the data set's columns.
    if (!Owner())
        if (std::unique_ptr<TEZRecordStore> store = TEZRecordStore::CreateFromSet(*set)) {
            TakeRecords(std::move(store));
            return;
        }
    for (; !set->Eof(); set->Next()) {
        if (Owner())
            Append(TEzAggregableObject::CreateFromRow(*set->Row()));
        else
            AddRecord(*set->Row());
    }
}

// Expects an empty collection. The resize makes one null slot per record and the numbering pairs
// them in order: three records give FRecordOf {0, 1, 2}.
void TEzAggregableObjectCollection::TakeRecords(std::unique_ptr<TEZRecordStore> store)
{
    FRecords = std::move(store);
    FItems.resize(size_t(FRecords->Count()));
    FRecordOf.resize(size_t(FRecords->Count()));
    std::iota(FRecordOf.begin(), FRecordOf.end(), 0);
}

// Mode 0 saves and mode 1 throws away the present items and loads again; other modes do nothing.
void TEzAggregableObjectCollection::Save(int mode)
{
    if (mode == 0)
        DoSave();
    else if (mode == 1)
        Load();
}

int TEzAggregableObjectCollection::GetCount() const
{
    return int(FFilterActive ? FFilteredItems.size() : FItems.size());
}

TEzAggregableObject* TEzAggregableObjectCollection::GetItem(int index) const
{
    return Made(PositionOf(index));
}

// Read as a single object, the collection stands for the first item of the current view, or
// nullptr when the view is empty.
TEzAggregableObject* TEzAggregableObjectCollection::GetAsObject()
{
    return GetCount() > 0 ? GetItem(0) : nullptr;
}

// Points a new item at the owner through the reverse link and gives it the owner's key.
void TEzAggregableObjectCollection::AttachToOwner(TEzAggregableObject* item) const
{
    TEzAggregableObject* owner = Owner();
    if (!owner)
        return;
    // Without a matching detail link the item is left as it is, with neither a reverse link nor a
    // key.
    if (TEZLink* link = owner->Row()->FindDetailLink(FDetailLinkName)) {
        SetReverseLink(item, owner, link->ReverseLinkName());
        const Variant key = owner->GetPropertyByName(link->MasterFieldName())->GetValue();
        item->GetPropertyByName(link->DetailFieldName())->SetValue(key);
    }
}

// The item is attached before it is appended, so an attach that raises leaves the list unchanged.
// With a filter active the new item is not in the view until ApplyFilter runs again.
TEzAggregableObject* TEzAggregableObjectCollection::AddNew()
{
    std::unique_ptr<TEzAggregableObject> item = TEzAggregableObject::Create(FProvider, FClassName);
    AttachToOwner(item.get());
    return Append(std::move(item));
}

TEzAggregableObject* TEzAggregableObjectCollection::AddFromRow(const TEZObject& row)
{
    std::unique_ptr<TEzAggregableObject> item = TEzAggregableObject::CreateFromRow(row);
    AttachToOwner(item.get());
    // A row read from the database: the item stays as loaded, so saving its
    // master writes nothing for it.
    item->RestoreJournalState(TEzAggregableObject::StateCreated);
    return Append(std::move(item));
}

// The index is a position in all items, not in the filtered view. FItems and FRecordOf lose the
// same element, so they stay parallel.
void TEzAggregableObjectCollection::Delete(int index)
{
    CheckIndex(index, FItems.size());
    Made(size_t(index));   // a stored row is deleted through its object
    std::unique_ptr<TEzAggregableObject> item = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    FRecordOf.erase(FRecordOf.begin() + index);
    // The view stores positions, so the deleted one is taken out and those behind it move down by
    // one: deleting 3 from {1, 3, 4} gives {1, 4}, then {1, 3}.
    FFilteredItems.erase(std::remove(FFilteredItems.begin(), FFilteredItems.end(), index), FFilteredItems.end());
    for (int& position : FFilteredItems)
        if (position > index)
            --position;
    // A stored item waits for the next save to be deleted; a new one just goes.
    if (HasValue(item->GetObjectID()))
        FRemovedItems.push_back(std::move(item));
}

// Goes through Delete for each item, so stored ones are remembered and deleted by the next save.
// ClearItems, by contrast, just forgets them and leaves the database alone.
void TEzAggregableObjectCollection::DeleteAll()
{
    while (!FItems.empty())
        Delete(0);
}

// A waiting commit action holds a plain pointer to this collection, so the journal has to forget
// it before the collection is emptied or destroyed.
void TEzAggregableObjectCollection::LeaveJournal()
{
    if (FJournal)
        FJournal->Forget(this);
    FJournal = nullptr;
}

void TEzAggregableObjectCollection::ClearItems()
{
    // The removed items a commit would free go now.
    LeaveJournal();
    FFilteredItems.clear();
    // The items are moved to a local list first, so the member is already empty when the first
    // destructor runs and code reached from there does not meet half-freed items.
    auto drop = [](std::vector<std::unique_ptr<TEzAggregableObject>>& list) {
        std::vector<std::unique_ptr<TEzAggregableObject>> items = std::move(list);
        list.clear();
        for (auto& item : items) {
            try {
                item.reset();
            } catch (...) {
                // An item that fails while freed must not keep the others alive.
            }
        }
    };
    drop(FRemovedItems);
    drop(FItems);
    FRecordOf.clear();
    FRecords.reset();
}

void TEzAggregableObjectCollection::SetFilter(const QString& filterText)
{
    FFilterText = filterText;
    ApplyFilter();
}

void TEzAggregableObjectCollection::ApplyFilter()
{
    // The view is emptied and made active before parsing. If the text cannot be parsed or a
    // condition raises, the collection shows no items rather than the result of the previous
    // filter.
    FFilteredItems.clear();
    FFilterActive = true;
    TFilterParser parser;
    parser.Parse(FFilterText);
    // All or nothing: a condition that raises on some object leaves no item passed.
    decltype(FFilteredItems) passed;
    const TSearchCondition* condition = parser.Condition();
    int record = -1;
    // The columns of the last name asked: a condition asks the same few names of every record.
    QString lastName;
    qsizetype computedNames = -1;
    TEZRecordStore::TPeekAt at{-1, -1};
    const TFilterValueLookup lookup = [&](const QString& name) {
        // The place of a name is looked up again when another name is asked or when the number of
        // computed names has changed, since a new computed value can change where the name is
        // found.
        if (lastName.isNull() || name != lastName || computedNames != FRecords->ComputedNames().size()) {
            lastName = name;
            computedNames = FRecords->ComputedNames().size();
            at = FRecords->PeekAt(name);
        }
        return FRecords->Peek(record, at);
    };
    for (size_t i = 0; i < FItems.size(); ++i) {
        // -1 means not decided yet. A record is tested on its values first; a negative answer from
        // EvaluateValues means they were not enough, and then the object is made and tested. So a
        // filter on plain fields makes no objects.
        int answer = -1;
        if (!FItems[i]) {
            record = FRecordOf[i];
            answer = condition->EvaluateValues(lookup);
        }
        if (answer < 0)
            answer = condition->Evaluate(Made(i)) ? 1 : 0;
        if (answer > 0)
            passed.push_back(int(i));
    }
    FFilteredItems = std::move(passed);
}

void TEzAggregableObjectCollection::ClearFilter()
{
    FFilteredItems.clear();
    FFilterActive = false;
}

namespace {

// Sort key of one object: the last path name's value, or an object's display text.
Variant SortKeyOf(TEzAggregableObject* object, const QStringList& names)
{
    // A path the object can answer from its fields or from a linked record needs no further
    // objects. Otherwise the links are walked one by one, and a link without an object gives an
    // Unassigned key, which sorts as empty.
    if (const Variant* value = object->PeekPathValue(names))
        return *value;
    TEzAggregableObject* o = object;
    for (int i = 0; i + 1 < names.size() && o; ++i)
        o = o->GetPropertyByName(names[i])->GetAsObject();
    if (!o)
        return Variant();
    if (const Variant* field = o->PeekFieldValue(names.last()))
        return *field;
    TEzPropertyValue* value = o->GetPropertyByName(names.last());
    if (value->Kind() == TEzPropertyValue::TKind::Object)
        return Variant(GetRepresentation(static_cast<TEzAggregableObject*>(value)));
    return value->Value();
}

// Types compared by value. Keys of other types are compared as text.
bool IsOrderedType(VarType type)
{
    switch (type) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date:
        return true;
    default:
        return false;
    }
}

// Sort key of one item. The text of a text key is taken once, into one string
// for all keys: the comparisons then read compact memory.
struct TSortKey {
    // Key has to stay declared before Empty and Ordered: members are initialised in declaration
    // order, and those two read the member after the parameter has been moved into it.
    Variant Key;
    bool Empty;
    bool Ordered;
    qsizetype TextStart = 0;
    qsizetype TextLength = 0;
    int Item;   // position in the collection's items

    TSortKey(Variant key, int item, QString& texts)
        : Key(std::move(key)), Empty(Key.IsUnassigned() || Key.IsNull()), Ordered(IsOrderedType(Key.Type())),
          Item(item)
    {
        if (!Empty && !Ordered) {
            const QString text = Key.ToString();
            // Offsets are kept instead of views because the shared string may move in memory while
            // it grows. "Anna" followed by "Bo" gives start 0, length 4 and start 4, length 2.
            TextStart = texts.size();
            TextLength = text.size();
            texts += text;
        }
    }
    QStringView Text(const QString& texts) const { return QStringView(texts).sliced(TextStart, TextLength); }
};

// Answers below, at or above zero. Empty keys come before all others and equal each other; since
// descending negates the result, they then come last.
int CompareKeys(const TSortKey& a, const TSortKey& b, const QString& texts, bool descending)
{
    int result;
    if (a.Empty && b.Empty)
        result = 0;
    else if (a.Empty)
        result = -1;
    else if (b.Empty)
        result = 1;
    else {
        bool compared = false;
        result = 0;
        // The type of the left key alone decides whether a comparison by value is tried. Swapping
        // a number and a text can therefore change the answer, which the merge in Sort is built to
        // endure.
        if (a.Ordered) {
            // A text that is no number cannot be compared with a number: those
            // two fall back to their texts rather than break the sort.
            try {
                const int c = a.Key.Compare(b.Key);
                result = c > 0 ? 1 : (c == 0 ? 0 : -1);
                compared = true;
            } catch (const lw::Exception&) {
            }
        }
        if (!compared) {
            // These strings own the characters that the views passed to CompareText point to, so
            // they must live until it returns.
            const QString aNumber = a.Ordered ? a.Key.ToString() : QString();
            const QString bNumber = b.Ordered ? b.Key.ToString() : QString();
            result = lw::CompareText(a.Ordered ? QStringView(aNumber) : a.Text(texts),
                                     b.Ordered ? QStringView(bNumber) : b.Text(texts));
        }
    }
    return descending ? -result : result;
}

}  // namespace

// Orders what is visible: with a filter the view alone is rearranged and the full list keeps its
// order, otherwise the items themselves move. The path and direction are remembered even when
// there is nothing to sort.
void TEzAggregableObjectCollection::Sort(const QString& propertyPath, bool descending)
{
    FDescending = descending;
    FSortPath = propertyPath;
    SplitPropertyPath(propertyPath, FSortNames);

    std::vector<int> active;
    if (FFilterActive)
        active = FFilteredItems;
    else
        for (size_t i = 0; i < FItems.size(); ++i)
            active.push_back(int(i));
    if (active.empty())
        return;

    // Keys are taken once per item. The comparison can be inconsistent (numbers
    // against texts), so the sort is a merge sort, which never leaves its ranges
    // whatever the comparison answers.
    std::vector<TSortKey> keys;
    keys.reserve(active.size());
    QString texts;
    // A single name can be read straight from the store. The -1 in computedNames forces the first
    // lookup, which is repeated when the number of computed names changes.
    const bool plain = FRecords && FSortNames.size() == 1;
    TEZRecordStore::TPeekAt at{-1, -1};
    qsizetype computedNames = -1;
    for (int position : active) {
        // A record answers a plain value itself; a path through a link needs the object.
        const Variant* value = nullptr;
        if (!FItems[size_t(position)] && plain) {
            if (computedNames != FRecords->ComputedNames().size()) {
                computedNames = FRecords->ComputedNames().size();
                at = FRecords->PeekAt(FSortNames.first());
            }
            value = FRecords->Peek(FRecordOf[size_t(position)], at);
        }
        // The key copies the value, so making objects for later items cannot disturb it. A null
        // value means the record had no plain answer, and then the item's object is made.
        keys.emplace_back(value ? *value : SortKeyOf(Made(size_t(position)), FSortNames), position, texts);
    }
    // The positions of the keys are sorted, not the keys themselves.
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::vector<int> buffer(order.size());
    // Merges runs of doubling width. With five keys the widths are 1, 2 and 4; at width 2 the
    // fifth key has no partner, as mid and right are both cut to 5, and is copied over unchanged.
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t left = 0; left < order.size(); left += 2 * width) {
            const size_t mid = std::min(left + width, order.size());
            const size_t right = std::min(left + 2 * width, order.size());
            size_t i = left, j = mid, k = left;
            while (i < mid && j < right) {
                // The right key goes first when it is strictly smaller, so equal keys keep their
                // former order, in descending sorts too.
                const bool rightFirst =
                    CompareKeys(keys[size_t(order[j])], keys[size_t(order[i])], texts, descending) < 0;
                buffer[k++] = rightFirst ? order[j++] : order[i++];
            }
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < right)
                buffer[k++] = order[j++];
        }
        // After each pass the merged result is in order and the old one becomes the next buffer,
        // so the final result is in order whatever the number of passes.
        order.swap(buffer);
    }

    if (FFilterActive) {
        for (size_t i = 0; i < order.size(); ++i)
            FFilteredItems[i] = keys[size_t(order[i])].Item;
    } else {
        // Without a filter, order names each position exactly once, so no item is lost by moving.
        // The record numbers move along with their slots.
        std::vector<std::unique_ptr<TEzAggregableObject>> sorted;
        std::vector<int> records;
        sorted.reserve(FItems.size());
        records.reserve(FItems.size());
        for (int k : order) {
            const size_t position = size_t(keys[size_t(k)].Item);
            sorted.push_back(std::move(FItems[position]));
            records.push_back(FRecordOf[position]);
        }
        FItems = std::move(sorted);
        FRecordOf = std::move(records);
    }
}

void TEzAggregableObjectCollection::Assign(const TEzPropertyValue& source)
{
    // Assigning a collection to itself must stop here, because DeleteAll would empty the source
    // before it is copied.
    if (source.Kind() != TKind::Collection || &source == this)
        return;
    const auto& other = static_cast<const TEzAggregableObjectCollection&>(source);
    DeleteAll();
    // Both names are set before the first AddNew, which creates items of that class and attaches
    // them through that link. What is copied is the source's current view, so items hidden by its
    // filter are left out.
    FClassName = other.FClassName;
    FDetailLinkName = other.FDetailLinkName;
    for (int i = 0; i < other.GetCount(); ++i)
        AddNew()->Assign(*other.GetItem(i));
}

void TEzAggregableObjectCollection::DropRemoved(const std::vector<const TEzAggregableObject*>& deleted)
{
    // Matching items are parked here and freed when the function ends, after the loop over
    // FRemovedItems is done. The given pointers are compared with the items and not followed.
    std::vector<std::unique_ptr<TEzAggregableObject>> dropped;
    for (auto it = FRemovedItems.begin(); it != FRemovedItems.end();) {
        if (std::find(deleted.begin(), deleted.end(), it->get()) != deleted.end()) {
            dropped.push_back(std::move(*it));
            it = FRemovedItems.erase(it);
        } else {
            ++it;
        }
    }
}

void TEzAggregableObjectCollection::DropDeletedOnCommit()
{
    if (FRemovedItems.empty())
        return;
    // The list is fixed now: an item removed later, before the commit, has not had its delete sent
    // and must stay for the next save.
    std::vector<const TEzAggregableObject*> deleted;
    for (const auto& removed : FRemovedItems)
        deleted.push_back(removed.get());
    // Until the transaction commits a rollback may bring the rows back: keep the
    // items so that the next save deletes them again.
    if (FProvider && FProvider->InTransaction())
        FProvider->Journal().RecordCommitAction(this, FProvider->TransactionLevel(),
                                                [this, deleted] { DropRemoved(deleted); });
    else
        DropRemoved(deleted);
}

void TEzAggregableObjectCollection::DoSave()
{
    // Each removed item is marked first, so that its Save deletes the stored row instead of
    // writing it.
    for (auto& removed : FRemovedItems) {
        removed->MarkDeleted();
        removed->Save(0);
    }
    DropDeletedOnCommit();
    if (TEzAggregableObject* owner = Owner()) {
        if (TEZLink* link = owner->Row()->FindDetailLink(FDetailLinkName)) {
            // The owner's key is read from its row at save time, so items added before the master
            // had its key receive it now. Every item gets an object here, since the key is written
            // into the object's own row.
            const Variant key = owner->Row()->GetFieldValue(link->MasterFieldName());
            for (size_t i = 0; i < FItems.size(); ++i)
                Made(i)->Row()->SetFieldValue(link->DetailFieldName(), key);
        }
    }
    // An item still a record was never changed: it has nothing to save.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i])
            FItems[i]->Save(0);
}
