#include "objmodel/collections/EzObjectAggregator.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZObjectSet.h"
#include "objmodel/collections/EZRecordStore.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/db/RecordSet.h"

#include <QHash>


namespace {

// The row stands for the object itself or for one of the objects it was
// attached below in this run: attaching it again would close a cycle.
bool IsAncestorRow(TEzAggregableObject* object, const TEZObject& row, const TEzObjectAggregator::TParents& parents)
{
    const QString key = row.ObjectID().ToString();
    for (TEzAggregableObject* o = object; o; o = parents.value(o))
        if (o->Row()->ClassName() == row.ClassName() && o->GetObjectID().ToString() == key)
            return true;
    return false;
}

// The data set's column a field of the row is read from; -1 when it has none.
int FieldColumn(const TEZObject& row, const lw::db::RecordSet& records, const QString& fieldName)
{
    const TEZFieldList& fields = row.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (fields.Field(i)->Name() == fieldName)
            return row.ColumnsIn(records).value(i, -1);
    return -1;
}

// Record numbers by key. Keys match as their texts do; a key whose text is a
// whole number (the usual key) is kept as that number, so no text is made for it.
class TRecordsByKey {
public:
    explicit TRecordsByKey(qsizetype count) { FNumbers.reserve(count); }

    // A later record of the same key wins.
    void Insert(const Variant& key, int record)
    {
        qint64 number = 0;
        QString text;
        if (AsNumber(key, number, text))
            FNumbers.insert(number, record);
        else
            FTexts[text] = record;
    }
    // 0 when no record has the key; an empty key has none.
    int Find(const Variant& key) const
    {
        qint64 number = 0;
        QString text;
        if (AsNumber(key, number, text))
            return FNumbers.value(number, 0);
        if (text.isEmpty())
            return 0;
        const auto found = FTexts.find(text);
        return found == FTexts.end() ? 0 : found->second;
    }

private:
    // The key as a number, or else its text.
    static bool AsNumber(const Variant& key, qint64& number, QString& text)
    {
        switch (key.Type()) {
        case VarType::Byte:
        case VarType::Int32:
        case VarType::Int64:
            number = key.ToInt64();
            return true;
        default:
            text = key.ToString();
            bool ok = false;
            number = text.toLongLong(&ok);
            return ok && QString::number(number) == text;   // "05" and "+5" stay texts
        }
    }

    QHash<qint64, int> FNumbers;
    std::unordered_map<QString, int, TEZNamedList::TTextHash> FTexts;
};

// Each row's record number under its detail key, read from the key's column alone:
// a row is read and copied only when it is attached. bucketOf answers a key's
// bucket number, counted from 1.
void GatherByKey(TEZObjectSet& set, const QString& detailField, TEzObjectAggregationInfo& node,
                 TRecordsByKey& bucketOf)
{
    lw::db::RecordSet* records = set.DataSet();
    const int keyColumn = FieldColumn(*set.Row(), *records, detailField);
    std::vector<TEzAggregatedCollection>& buckets = node.Buckets();
    for (records->First(); !records->Eof(); records->Next()) {
        Variant key;
        if (keyColumn >= 0) {
            key = records->Fields(keyColumn).Value();
        } else {
            set.Position();
            key = set.Row()->GetFieldValue(detailField);
        }
        if (!VarHasValue(key)) {
            node.Unkeyed().Rows.push_back(records->RecNo());
            continue;
        }
        int bucket = bucketOf.Find(key);
        if (bucket == 0) {
            buckets.emplace_back();
            bucket = int(buckets.size());
            bucketOf.Insert(key, bucket);
        }
        buckets[size_t(bucket - 1)].Rows.push_back(records->RecNo());
    }
}

}  // namespace

TEzObjectAggregator::TEzObjectAggregator(TEzAggregableObjectCollection* collection, TEZDataProvider* provider)
    : FCollection(collection), FProvider(provider)
{
    FRoot = std::make_unique<TEzObjectAggregationInfo>(collection->ClassName(), this, nullptr, QStringLiteral("$none"));
}

// The collection's objects are taken on the first path: an aggregator given no path
// (a list without linked columns) makes none of them.
void TEzObjectAggregator::RegisterItems()
{
    if (FRegistered)
        return;
    FRegistered = true;
    const int count = FCollection->GetCount();
    for (int i = 0; i < count; ++i)
        FRoot->Register(FCollection->GetItem(i));
}

TEzObjectAggregator::~TEzObjectAggregator() = default;

void TEzObjectAggregator::Aggregate(const QString& linkPath, bool recursive)
{
    RegisterItems();
    QStringList names;
    SplitPropertyPath(linkPath, names);
    TEzObjectAggregationInfo* node = FRoot.get();
    for (const QString& name : names) {
        node = MasterStep(node, name);
        TParents parents;
        int attached = 0;
        node = DetailStep(node, name, attached, recursive ? &parents : nullptr);
        while (recursive && attached > 0)
            node = DetailStep(node, name, attached, &parents);
    }
}

TEzObjectAggregationInfo* TEzObjectAggregator::ChildAlong(TEzObjectAggregationInfo* node, const QString& name, uint8_t kind,
                                                          TEZLink*& link)
{
    link = kind == TEzObjectAggregationInfo::KindMaster ? node->ClassRow()->FindMasterLink(name)
                                                        : node->ClassRow()->FindDetailLink(name);
    if (!link)
        return node;
    if (TEzObjectAggregationInfo* child = node->FindChild(name)) {
        link = nullptr;
        return child;
    }
    auto owned = std::make_unique<TEzObjectAggregationInfo>(link->DetailClassName(), this, node, link->Name());
    owned->SetKind(kind);
    return node->AddChild(std::move(owned));
}

TEzObjectAggregationInfo* TEzObjectAggregator::MasterStep(TEzObjectAggregationInfo* node, const QString& name)
{
    TEZLink* link = nullptr;
    TEzObjectAggregationInfo* child = ChildAlong(node, name, TEzObjectAggregationInfo::KindMaster, link);
    if (!link)
        return child;
    const QString linkName = link->Name();
    const QString masterField = link->MasterFieldName();

    // The master rows go straight into records as they are read; the linked objects are
    // made from them when first used.
    TEZRecordStoreSink sink(FProvider, link->DetailClassName());
    std::unique_ptr<TEZObjectSet> set = TEZObjectSet::Create(FProvider, link->DetailClassName(), &sink);
    if (const std::shared_ptr<TEZRecordStore> store = sink.TakeStore()) {
        if (store->Count() == 0)
            return child;
        TRecordsByKey recordOf(store->Count());
        for (int r = 0; r < store->Count(); ++r)
            recordOf.Insert(store->Key(r), r + 1);
        // The rows of one node share their class's fields: the key field is looked up
        // once, not by name for each row.
        TEZNameFinder keyField(masterField);
        for (TEzAggregableObject* object : node->Objects()) {
            const TEZFieldList& fields = object->Row()->Fields();
            const auto* field = static_cast<const TEZField*>(keyField.In(fields));
            const Variant key = field ? field->Value() : object->Row()->GetFieldValue(masterField);
            if (const int record = recordOf.Find(key); record > 0)
                if (object->AttachRecord(linkName, store, record - 1, field ? keyField.Place() : -1))
                    child->RegisterLink(object);
        }
        return child;
    }
    // Rows that are no records: the record of each master row by its key, read from the
    // key column alone; a row is read and copied only when an object is attached to it.
    if (!set->Row() || set->Eof())
        return child;
    lw::db::RecordSet* records = set->DataSet();
    const lw::db::Field& keyField = records->Fields(set->KeyColumn());
    TRecordsByKey recordOf(records->RecordCount());
    for (records->First(); !records->Eof(); records->Next())
        recordOf.Insert(keyField.Value(), records->RecNo());
    for (TEzAggregableObject* object : node->Objects()) {
        const int record = recordOf.Find(object->Row()->GetFieldValue(masterField));
        if (record == 0)
            continue;
        records->SetRecNo(record);
        set->Position();
        if (TEzAggregableObject* attached = object->AttachRow(linkName, *set->Row()))
            child->Register(attached);
    }
    return child;
}

TEzObjectAggregationInfo* TEzObjectAggregator::DetailStep(TEzObjectAggregationInfo* node, const QString& name,
                                                          int& attached, TParents* parents)
{
    attached = 0;
    TEZLink* link = nullptr;
    TEzObjectAggregationInfo* child = ChildAlong(node, name, TEzObjectAggregationInfo::KindDetail, link);
    if (!link)
        return child;
    const QString linkName = link->Name();
    const QString masterField = link->MasterFieldName();
    const QString detailField = link->DetailFieldName();

    std::unique_ptr<TEZObjectSet> set = TEZObjectSet::Create(FProvider, link->DetailClassName());
    lw::db::RecordSet* records = set->Row() ? set->DataSet() : nullptr;
    TRecordsByKey bucketOf(records ? records->RecordCount() : 0);
    if (records)
        GatherByKey(*set, detailField, *child, bucketOf);
    std::vector<TEzAggregatedCollection>& buckets = child->Buckets();
    // Outside a recursive run the items stay records of one store, made into objects
    // on use; a recursive run needs each row's object to keep it from its ancestors.
    std::shared_ptr<TEZRecordStore> store;
    if (!parents && !buckets.empty())
        store = TEZRecordStore::CreateFromSet(*set);

    for (TEzAggregableObject* object : node->Objects()) {
        // A collection that is already there keeps its items: adding the rows
        // again would show every item twice.
        const bool present = object->IndexOfProperty(linkName) >= 0;
        TEzPropertyValue* property = object->GetDetailCollectionNoLoad(linkName);
        TEzAggregableObjectCollection* collection = property ? property->GetAsCollection() : nullptr;
        if (!collection)
            continue;
        if (present) {
            for (int i = 0; i < collection->ItemCount(); ++i)
                child->RegisterItem(collection, i);
            continue;
        }
        const int bucket = bucketOf.Find(object->Row()->GetFieldValue(masterField));
        if (bucket == 0)
            continue;
        if (store) {
            for (const int record : buckets[size_t(bucket - 1)].Rows) {
                child->RegisterItem(collection, collection->ItemCount());
                collection->AddSharedRecord(store, record - 1);   // record numbers count from 1
            }
            continue;
        }
        for (const int record : buckets[size_t(bucket - 1)].Rows) {
            records->SetRecNo(record);
            set->Position();
            if (parents && IsAncestorRow(object, *set->Row(), *parents))
                continue;
            TEzAggregableObject* item = collection->AddFromRow(*set->Row());
            if (parents)
                parents->insert(item, object);
            child->Register(item);
            ++attached;
        }
    }
    return child;
}
