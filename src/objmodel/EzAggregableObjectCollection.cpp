/*
 * Manages the items of one class, either loaded as a whole or as the detail rows of an owner
 * object. FItems owns the live items, FRemovedItems owns stored ones waiting for their deletion to
 * be saved, and FFilteredItems merely points into FItems. Counting, reading and sorting follow the
 * filter while it is active, whereas deleting and saving work on all items. Load discards the
 * current state, and a save handles removed items before live ones.
 */
#include "objmodel/EzAggregableObjectCollection.h"

#include "objmodel/EZDataProvider.h"
#include "objmodel/EZObject.h"
#include "objmodel/EZObjectSet.h"
#include "objmodel/EZTransactionJournal.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectReference.h"
#include "objmodel/EzPropertyPath.h"
#include "objmodel/FilterParser.h"
#include "platform/core/Exception.h"
#include "platform/core/Strings.h"

#include <algorithm>

namespace {

// An object ID without a value marks an item that is not stored; Load and Delete rely on this.
bool HasValue(const Variant& v)
{
    return !v.IsUnassigned() && !v.IsNull();
}

void CheckIndex(int index, size_t count)
{
    if (index < 0 || size_t(index) >= count)
        throw lw::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace

TEzAggregableObjectCollection::TEzAggregableObjectCollection(TEzAggregableObject* owner) : TEzPropertyValue(owner)
{
    if (owner)
        FProvider = owner->Provider();
}

std::unique_ptr<TEzAggregableObjectCollection> TEzAggregableObjectCollection::Create(TEZDataProvider* provider,
                                                                                   const QString& className)
{
    std::unique_ptr<TEzAggregableObjectCollection> collection(new TEzAggregableObjectCollection(nullptr));
    collection->FProvider = provider;
    collection->FClassName = className;
    return collection;
}

std::unique_ptr<TEzAggregableObjectCollection> TEzAggregableObjectCollection::CreateOwned(TEzAggregableObject* owner)
{
    // The class name and the detail link name are not set here; AddNew and Load read them.
    return std::unique_ptr<TEzAggregableObjectCollection>(new TEzAggregableObjectCollection(owner));
}

TEzAggregableObjectCollection::~TEzAggregableObjectCollection()
{
    ClearItems();
}

TEzAggregableObject* TEzAggregableObjectCollection::Append(std::unique_ptr<TEzAggregableObject> item)
{
    // An active filter is not updated, so a new item stays out of GetCount and GetItem until the
    // filter is applied again.
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TEzAggregableObjectCollection::Load()
{
    // Clearing comes before any test, so an owner without a key ends with an empty collection.
    // Deletions not yet saved are forgotten too, and item pointers handed out earlier become
    // invalid.
    ClearFilter();
    ClearItems();
    std::unique_ptr<TEZObjectSet> set;
    if (TEzAggregableObject* owner = Owner()) {
        // A detail collection of a master that is not stored has no rows.
        if (!HasValue(owner->GetObjectID()))
            return;
        set = owner->Row()->CreateDetailSet(FDetailLinkName);
    } else {
        set = TEZObjectSet::Create(FProvider, FClassName);
    }
    if (!set->Row())
        return;
    for (set->First(); !set->Eof(); set->Next())
        Append(TEzAggregableObject::CreateFromRow(*set->Row()));
}

void TEzAggregableObjectCollection::Save(int mode)
{
    // Mode 0 writes and mode 1 reads everything anew; other modes do nothing.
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
    if (FFilterActive) {
        CheckIndex(index, FFilteredItems.size());
        return FFilteredItems[size_t(index)];
    }
    CheckIndex(index, FItems.size());
    return FItems[size_t(index)].get();
}

TEzAggregableObject* TEzAggregableObjectCollection::GetAsObject()
{
    return GetCount() > 0 ? GetItem(0) : nullptr;
}

// Points a new item at the owner through the reverse link and gives it the owner's key.
void TEzAggregableObjectCollection::AttachToOwner(TEzAggregableObject* item)
{
    TEzAggregableObject* owner = Owner();
    if (!owner)
        return;
    if (TEZLink* link = owner->Row()->FindDetailLink(FDetailLinkName)) {
        SetReverseLink(item, owner, link->ReverseLinkName());
        // The owner may have no key yet at this point; DoSave copies it again before the items are
        // written.
        const Variant key = owner->GetPropertyByName(link->MasterFieldName())->GetValue();
        item->GetPropertyByName(link->DetailFieldName())->SetValue(key);
    }
}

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

void TEzAggregableObjectCollection::Delete(int index)
{
    // The index counts all items, whether or not a filter is active.
    CheckIndex(index, FItems.size());
    std::unique_ptr<TEzAggregableObject> item = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    // The filtered list must lose its pointer first, since an item that was never stored is freed
    // when this method returns.
    FFilteredItems.erase(std::remove(FFilteredItems.begin(), FFilteredItems.end(), item.get()), FFilteredItems.end());
    // A stored item waits for the next save to be deleted; a new one just goes.
    if (HasValue(item->GetObjectID()))
        FRemovedItems.push_back(std::move(item));
}

void TEzAggregableObjectCollection::DeleteAll()
{
    // Goes through Delete so that stored items are kept for deletion by the next save; ClearItems
    // frees them without deleting any row.
    while (!FItems.empty())
        Delete(0);
}

void TEzAggregableObjectCollection::LeaveJournal()
{
    // A recorded commit action holds a pointer to this collection, so the journal has to forget it
    // before the items or the collection go.
    if (FJournal)
        FJournal->Forget(this);
    FJournal = nullptr;
}

void TEzAggregableObjectCollection::ClearItems()
{
    // The removed items a commit would free go now.
    LeaveJournal();
    FFilteredItems.clear();
    auto drop = [](std::vector<std::unique_ptr<TEzAggregableObject>>& list) {
        // The list is moved to a local one first, so code that runs while an item is freed finds
        // the member already empty.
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
}

void TEzAggregableObjectCollection::SetFilter(const QString& filterText)
{
    FFilterText = filterText;
    ApplyFilter();
}

void TEzAggregableObjectCollection::ApplyFilter()
{
    FFilteredItems.clear();
    // Set before parsing: if the text cannot be parsed or a condition raises, the filter stays
    // active with no items and GetCount answers 0.
    FFilterActive = true;
    TFilterParser parser;
    parser.Parse(FFilterText);
    // All or nothing: a condition that raises on some object leaves no item passed.
    decltype(FFilteredItems) passed;
    for (const auto& item : FItems)
        if (parser.Condition()->Evaluate(item.get()))
            passed.push_back(item.get());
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
    // Follows all names but the last: for the names Customer and City it steps to the Customer
    // object and reads City there. A missing object on the way gives an empty key. The list of
    // names must not be empty.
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

bool IsOrderedType(VarType type)
{
    // Keys of these types are compared by value; all others are compared as text.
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
    Variant Key;
    bool Empty;
    bool Ordered;
    qsizetype TextStart = 0;
    qsizetype TextLength = 0;
    TEzAggregableObject* Item;

    // Members are initialized in the order of their declaration, so Key is filled before Empty and
    // Ordered read it; moving Key below them would break this.
    TSortKey(Variant key, TEzAggregableObject* item, QString& texts)
        : Key(std::move(key)), Empty(Key.IsUnassigned() || Key.IsNull()), Ordered(IsOrderedType(Key.Type())),
          Item(item)
    {
        if (!Empty && !Ordered) {
            const QString text = Key.ToString();
            // Positions are stored rather than views, because the shared string may move as it
            // grows. After "Oslo", the text "Rome" gets start 4 and length 4.
            TextStart = texts.size();
            TextLength = text.size();
            texts += text;
        }
    }
    QStringView Text(const QString& texts) const { return QStringView(texts).sliced(TextStart, TextLength); }
};

int CompareKeys(const TSortKey& a, const TSortKey& b, const QString& texts, bool descending)
{
    int result;
    // Empty keys are equal to each other and precede all others; descending order turns this round
    // and puts them last.
    if (a.Empty && b.Empty)
        result = 0;
    else if (a.Empty)
        result = -1;
    else if (b.Empty)
        result = 1;
    else {
        bool compared = false;
        result = 0;
        // Only the left key decides: a number against a text tries Compare first, while the same
        // pair the other way round goes straight to the texts. This is one way the order can
        // become inconsistent.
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
            // Ordered keys have no part in the shared string, so their text is made here when it
            // is needed.
            const QString aNumber = a.Ordered ? a.Key.ToString() : QString();
            const QString bNumber = b.Ordered ? b.Key.ToString() : QString();
            result = lw::CompareText(a.Ordered ? QStringView(aNumber) : a.Text(texts),
                                     b.Ordered ? QStringView(bNumber) : b.Text(texts));
        }
    }
    return descending ? -result : result;
}

}  // namespace

void TEzAggregableObjectCollection::Sort(const QString& propertyPath, bool descending)
{
    // The sort settings are kept even if there is nothing to sort.
    FDescending = descending;
    FSortPath = propertyPath;
    SplitPropertyPath(propertyPath, FSortNames);

    std::vector<TEzAggregableObject*> active;
    if (FFilterActive)
        active = FFilteredItems;
    else
        for (const auto& item : FItems)
            active.push_back(item.get());
    if (active.empty())
        return;

    // Keys are taken once per item. The comparison can be inconsistent (numbers
    // against texts), so the sort is a merge sort, which never leaves its ranges
    // whatever the comparison answers.
    std::vector<TSortKey> keys;
    keys.reserve(active.size());
    QString texts;
    for (TEzAggregableObject* item : active)
        keys.emplace_back(SortKeyOf(item, FSortNames), item, texts);
    // The positions of the keys are sorted, not the keys themselves.
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::vector<int> buffer(order.size());
    // Merges neighbouring runs of 1, 2, 4 and more positions. With 5 items the passes have widths
    // 1, 2 and 4, and the last one merges positions 0 to 3 with position 4.
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t left = 0; left < order.size(); left += 2 * width) {
            // Both limits are cut to the size: with 5 items and width 1, the run at 4 gets mid and
            // right 5, so it has no partner and is copied as it is.
            const size_t mid = std::min(left + width, order.size());
            const size_t right = std::min(left + 2 * width, order.size());
            size_t i = left, j = mid, k = left;
            while (i < mid && j < right) {
                // The right one goes first only if it is strictly smaller, so items with equal
                // keys keep their previous order.
                const bool rightFirst =
                    CompareKeys(keys[size_t(order[j])], keys[size_t(order[i])], texts, descending) < 0;
                buffer[k++] = rightFirst ? order[j++] : order[i++];
            }
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < right)
                buffer[k++] = order[j++];
        }
        // The merged pass becomes the input of the next one, and after the last pass the result is
        // in order.
        order.swap(buffer);
    }

    // With a filter only the filtered view is rearranged; FItems keeps its order.
    if (FFilterActive) {
        for (size_t i = 0; i < order.size(); ++i)
            FFilteredItems[i] = keys[size_t(order[i])].Item;
    } else {
        std::vector<std::unique_ptr<TEzAggregableObject>> sorted;
        sorted.reserve(FItems.size());
        // Ownership is given up before the new pointers take it, so no object has two owners. The
        // space was reserved above, so nothing has to be allocated while the objects are held by
        // plain pointers alone.
        for (auto& item : FItems)
            item.release();
        for (int position : order)
            sorted.emplace_back(keys[size_t(position)].Item);
        FItems = std::move(sorted);
    }
}

void TEzAggregableObjectCollection::Assign(const TEzPropertyValue& source)
{
    // Assigning the collection to itself must stop here, since DeleteAll would empty the source
    // before it is copied.
    if (source.Kind() != TKind::Collection || &source == this)
        return;
    const auto& other = static_cast<const TEzAggregableObjectCollection&>(source);
    // Stored items replaced here are deleted by the next save. The copies are new items, and an
    // active filter on the source limits them to the items it shows.
    DeleteAll();
    FClassName = other.FClassName;
    FDetailLinkName = other.FDetailLinkName;
    for (int i = 0; i < other.GetCount(); ++i)
        AddNew()->Assign(*other.GetItem(i));
}

void TEzAggregableObjectCollection::DropRemoved(const std::vector<const TEzAggregableObject*>& deleted)
{
    // Collects the items so that they are freed on return, when the loop over FRemovedItems has
    // ended.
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
    // Records which items this save has deleted: an item removed later, but before the commit, is
    // not in the list and stays for the next save. The pointers serve for comparison only.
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
    // The items stay in FRemovedItems while they are saved, so if one raises, the next save tries
    // them again.
    for (auto& removed : FRemovedItems) {
        removed->MarkDeleted();
        removed->Save(0);
    }
    DropDeletedOnCommit();
    if (TEzAggregableObject* owner = Owner()) {
        if (TEZLink* link = owner->Row()->FindDetailLink(FDetailLinkName)) {
            // An owner that was new when its items were added may have received its key since, so
            // every item gets the current one before it is written.
            const Variant key = owner->Row()->GetFieldValue(link->MasterFieldName());
            for (auto& item : FItems)
                item->Row()->SetFieldValue(link->DetailFieldName(), key);
        }
    }
    // Covers items hidden by a filter as well. The size is read again at each step, so the loop
    // also holds if a save appends items.
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->Save(0);
}
