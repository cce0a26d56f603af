#include "objmodel/EzObjectAggregator.h"

#include "objmodel/EZObject.h"
#include "objmodel/EZObjectSet.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "objmodel/EzPropertyPath.h"
#include "platform/db/RecordSet.h"

#include <QHash>


namespace {

const QString NullKey = QStringLiteral("NULL");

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

TEzObjectAggregationInfo* TEzObjectAggregator::MasterStep(TEzObjectAggregationInfo* node, const QString& name)
{
    TEZLink* link = node->ClassRow()->FindMasterLink(name);
    if (!link)
        return node;
    if (TEzObjectAggregationInfo* child = node->FindChild(name))
        return child;

    const QString linkName = link->Name();
    const QString masterField = link->MasterFieldName();
    auto owned = std::make_unique<TEzObjectAggregationInfo>(link->DetailClassName(), this, node, linkName);
    owned->SetKind(TEzObjectAggregationInfo::KindMaster);
    TEzObjectAggregationInfo* child = node->AddChild(std::move(owned));

    // The record of each master row by its key, read from the key column alone: a row
    // is read and copied only when an object is attached to it.
    std::unique_ptr<TEZObjectSet> set = TEZObjectSet::Create(FProvider, link->DetailClassName());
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
    TEZLink* link = node->ClassRow()->FindDetailLink(name);
    if (!link)
        return node;
    if (TEzObjectAggregationInfo* child = node->FindChild(name))
        return child;

    const QString linkName = link->Name();
    const QString masterField = link->MasterFieldName();
    const QString detailField = link->DetailFieldName();
    auto owned = std::make_unique<TEzObjectAggregationInfo>(link->DetailClassName(), this, node, linkName);
    owned->SetKind(TEzObjectAggregationInfo::KindDetail);
    TEzObjectAggregationInfo* child = node->AddChild(std::move(owned));

    std::unique_ptr<TEZObjectSet> set = TEZObjectSet::Create(FProvider, link->DetailClassName());
    if (set->Row())
        for (set->First(); !set->Eof(); set->Next()) {
            const Variant key = set->Row()->GetFieldValue(detailField);
            const QString text = VarHasValue(key) ? key.ToString() : NullKey;
            TEzAggregatedCollection* bucket = nullptr;
            if (!child->BucketIndex().Find(text, bucket)) {
                bucket = new TEzAggregatedCollection;
                child->BucketIndex().Add(text, bucket);
            }
            bucket->Rows.push_back(TEZObject::CreateCopy(*set->Row()));
        }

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
                child->Register(collection->Item(i));
            continue;
        }
        const QString key = object->Row()->GetFieldValue(masterField).ToString();
        TEzAggregatedCollection* bucket = nullptr;
        if (key.isEmpty() || !child->BucketIndex().Find(key, bucket))
            continue;
        for (const auto& row : bucket->Rows) {
            if (parents && IsAncestorRow(object, *row, *parents))
                continue;
            TEzAggregableObject* item = collection->AddFromRow(*row);
            if (parents)
                parents->insert(item, object);
            child->Register(item);
            ++attached;
        }
    }
    return child;
}
