#include "objmodel/collections/EZRecordStore.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZObjectSet.h"
#include "platform/db/RecordSet.h"

#include <QHash>

#include <algorithm>
#include <utility>

std::unique_ptr<TEZRecordStore> TEZRecordStore::CreateFor(const TEZObject& first)
{
    if (!first.Loaded())
        return nullptr;
    return CreateForClass(first);
}

std::unique_ptr<TEZRecordStore> TEZRecordStore::CreateFromSet(TEZObjectSet& set)
{
    lw::db::RecordSet* rows = set.Row() ? set.DataSet() : nullptr;
    if (!rows || rows->IsEmpty())
        return nullptr;
    set.First();
    std::unique_ptr<TEZRecordStore> store = CreateFor(*set.Row());
    if (store)
        store->AddRows(*rows, set.Row()->ColumnsIn(*rows), set.KeyColumn());
    return store;
}

std::unique_ptr<TEZRecordStore> TEZRecordStore::CreateForClass(const TEZObject& first)
{
    // A row without a table takes its code name from its values, and one with an
    // explicit key is on its way to be written: both stay objects.
    if (first.TableName().isEmpty() || !first.ExplicitObjectID().IsUnassigned())
        return nullptr;
    std::unique_ptr<TEZRecordStore> store(new TEZRecordStore());
    store->FBinding = TEZObject::CreateCopy(first);
    store->FBinding->Fields().ClearValues();
    store->FWidth = first.Fields().Count();
    store->FColumns.resize(size_t(store->FWidth));
    return store;
}

TEZRecordStore::~TEZRecordStore() = default;

bool TEZRecordStore::Fits(const TEZObject& row) const
{
    return !FPartial && row.Loaded() && row.ExplicitObjectID().IsUnassigned() && row.Fields().Count() == FWidth
           && row.ClassName() == FBinding->ClassName() && row.TableName() == FBinding->TableName()
           && row.CodeName() == FBinding->CodeName();
}

namespace {

// Whether b may stand for a: the same type and value (a string compared as text).
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.Type() != b.Type())
        return false;
    if (a.IsUnassigned() || a.IsNull())
        return true;
    if (a.Type() == VarType::Int32)   // keys: compared for every record read
        return a.ToInt() == b.ToInt();
    if (const QString* text = a.StringPtr())
        return *text == *b.StringPtr();
    return a.Equals(b);
}

}  // namespace

template <typename V>
void TEZRecordStore::Append(TColumn& column, size_t record, V&& value, size_t expected)
{
    if (!column.Values.empty()) {
        column.Values.push_back(std::forward<V>(value));
        return;
    }
    const Variant& key = FKeys[record];
    if (record == 0) {
        column.SameAsKey = !key.IsUnassigned() && !key.IsNull() && SameValue(value, key);
        column.Same = std::forward<V>(value);
        return;
    }
    if (column.SameAsKey && SameValue(value, key))
        return;
    if (column.SameAsKey && record == 1 && SameValue(value, column.Same)) {
        column.SameAsKey = false;   // one value so far, which was the first key too
        return;
    }
    if (!column.SameAsKey && SameValue(value, column.Same))
        return;
    column.Values.reserve(std::max(expected, record + 1));
    if (column.SameAsKey)
        column.Values.assign(FKeys.begin(), FKeys.begin() + std::ptrdiff_t(record));
    else
        column.Values.assign(record, column.Same);
    column.Values.push_back(std::forward<V>(value));
}

int TEZRecordStore::Add(const TEZObject& row)
{
    const TEZFieldList& fields = row.Fields();
    const size_t record = FKeys.size();
    FKeys.push_back(row.ObjectID());
    for (int i = 0; i < FWidth; ++i)
        Append(FColumns[size_t(i)], record, fields.Field(i)->Value(), std::max<size_t>(record * 2, 64));
    for (auto& column : FComputed)
        column.emplace_back();
    return int(FKeys.size()) - 1;
}

void TEZRecordStore::AddRows(const lw::db::RecordSet& rows, const QVector<int>& columns, int keyColumn)
{
    static const Variant unread;
    const size_t first = FKeys.size();
    const int count = rows.RecordCount();
    FKeys.reserve(first + size_t(count));
    for (int p = 0; p < count; ++p)
        FKeys.push_back(rows.VisibleValue(p, keyColumn));
    // Column by column: a column of one value is seen as such without copying it.
    for (int i = 0; i < FWidth; ++i) {
        TColumn& column = FColumns[size_t(i)];
        const int source = columns.value(i, -1);
        if (!column.Values.empty())
            column.Values.reserve(first + size_t(count));
        for (int p = 0; p < count; ++p)
            Append(column, first + size_t(p), source < 0 ? unread : rows.VisibleValue(p, source), first + size_t(count));
    }
    for (auto& column : FComputed)
        column.resize(FKeys.size());
}

void TEZRecordStore::AddValues(const Variant* values, const QVector<int>& columns, int keyColumn)
{
    static const Variant unread;
    const size_t record = FKeys.size();
    const size_t expected = std::max<size_t>(record * 2, 64);
    const int read = int(columns.size());
    FKeys.push_back(values[keyColumn]);
    for (int i = 0; i < FWidth; ++i) {
        TColumn& column = FColumns[size_t(i)];
        const int source = i < read ? columns[i] : -1;
        // A field the read leaves out stays one unread value for every row: most of a
        // wide class's fields in a list that reads a few.
        if (source < 0 && record > 0 && column.Values.empty() && column.Same.IsUnassigned())
            continue;
        Append(column, record, source < 0 ? unread : values[source], expected);
    }
    for (auto& column : FComputed)
        column.emplace_back();
}

void TEZRecordStore::AddRead(Variant* values, const std::vector<TRead>& read, int keyColumn)
{
    const size_t record = FKeys.size();
    const size_t expected = std::max<size_t>(record * 2, 64);
    FKeys.push_back(values[keyColumn]);
    for (const TRead& r : read) {
        if (r.Last)
            Append(FColumns[size_t(r.Field)], record, std::move(values[r.Source]), expected);
        else
            Append(FColumns[size_t(r.Field)], record, std::as_const(values[r.Source]), expected);
    }
    for (auto& column : FComputed)
        column.emplace_back();
}

std::vector<TEZRecordStore::TRead> TEZRecordStore::ReadsOf(const QVector<int>& columns)
{
    std::vector<TRead> reads;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0)
            reads.push_back({i, columns[i]});
    // A class and its parent may both read the key's column: only its last reader takes it.
    for (size_t i = 0; i < reads.size(); ++i)
        reads[i].Last = std::none_of(reads.begin() + std::ptrdiff_t(i) + 1, reads.end(),
                                     [&](const TRead& later) { return later.Source == reads[i].Source; });
    return reads;
}

int TEZRecordStore::FieldColumn(const QString& name) const
{
    const TEZFieldList& fields = FBinding->Fields();
    if (const TEZNamedList::TNameIndex* index = fields.NameIndex()) {
        const auto found = index->find(name);
        return found == index->end() ? -1 : found->second;
    }
    const TEZField* field = fields.FindField(name);
    for (int i = FWidth - 1; field && i >= 0; --i)
        if (fields.Field(i) == field)
            return i;
    return -1;
}

int TEZRecordStore::ComputedColumn(const QString& name) const
{
    return int(FComputedNames.indexOf(name));
}

const Variant* TEZRecordStore::Peek(int record, const QString& name)
{
    return Peek(record, PeekAt(name));
}

const Variant* TEZRecordStore::Peek(int record, TPeekAt at)
{
    const int computed = at.Computed;
    if (computed >= 0 && !FComputed[size_t(computed)][size_t(record)].IsUnassigned())
        return &FComputed[size_t(computed)][size_t(record)];
    const int column = at.Field;
    if (column < 0)
        return nullptr;
    if (FPartial && FUnread[size_t(column)])
        ReadRest();
    return &Value(record, column);
}

void TEZRecordStore::SetComputed(int record, const QString& name, const Variant& value)
{
    int column = ComputedColumn(name);
    if (column < 0) {
        FComputedNames << name;
        FComputed.emplace_back(FKeys.size());
        column = int(FComputed.size()) - 1;
    }
    FComputed[size_t(column)][size_t(record)] = value;
}

std::unique_ptr<TEZObject> TEZRecordStore::MakeRow(int record)
{
    std::unique_ptr<TEZObject> row = TEZObject::CreateCopy(*FBinding);
    std::vector<Variant> values;
    values.reserve(size_t(FWidth));
    for (int i = 0; i < FWidth; ++i)
        values.push_back(Value(record, i));
    if (FPartial)
        row->TakeRecord(FKeys[size_t(record)], values.data(), FUnread, weak_from_this(), record);
    else
        row->TakeRecord(FKeys[size_t(record)], values.data());
    return row;
}

void TEZRecordStore::ReadRest(TEZObject& row, int record)
{
    ReadRest();
    TEZFieldList& fields = row.Fields();
    for (int i = 0; i < FWidth && i < fields.Count(); ++i)
        if (fields.Field(i)->Unread())
            fields.Field(i)->SetStored(Value(record, i));
}

namespace {

// The text a key is found by (keys read as numbers and as texts alike).
QString KeyText(const Variant& key)
{
    return key.IsEmptyOrNull() ? QString() : key.ToString();
}

// Takes the rest of a partial store's rows: per record found by its key, the values of
// the fields not read before.
class TRestSink : public lw::db::RowSink {
public:
    TRestSink(const TEZObject& binding, const std::vector<bool>& unread, const std::vector<Variant>& keys)
        : FBinding(binding), FUnread(unread), FValues(unread.size())
    {
        FRecords.reserve(qsizetype(keys.size()));
        for (size_t r = 0; r < keys.size(); ++r)
            FRecords.insert(KeyText(keys[r]), int(r));
        for (size_t c = 0; c < unread.size(); ++c)
            if (unread[c])
                FValues[c].resize(keys.size());
    }

    bool Begin(const QVector<lw::db::FieldDef>& fields) override
    {
        const lw::db::RecordSet header(fields);
        FColumns = FBinding.ColumnsIn(header);
        const lw::db::Field* key = header.FindField(FBinding.KeyColumnInDataSet());
        FKeyColumn = key ? key->Index() : -1;
        return true;
    }

    void Row(Variant* values) override
    {
        if (FKeyColumn < 0)
            return;
        const auto found = FRecords.constFind(KeyText(values[FKeyColumn]));
        if (found == FRecords.constEnd())
            return;   // a row stored after the list was read
        for (size_t c = 0; c < FUnread.size(); ++c)
            if (FUnread[c] && FColumns.value(int(c), -1) >= 0)
                FValues[c][size_t(*found)] = std::move(values[FColumns[int(c)]]);
    }

    // A read whose rows came as a record set (a back-end without sinks).
    void Take(const lw::db::RecordSet& rows)
    {
        if (!Begin(rows.FieldDefs()))
            return;
        std::vector<Variant> values(size_t(rows.FieldCount()));
        for (int p = 0; p < rows.RecordCount(); ++p) {
            for (int c = 0; c < rows.FieldCount(); ++c)
                values[size_t(c)] = rows.VisibleValue(p, c);
            Row(values.data());
        }
    }

    std::vector<Variant>& Values(size_t column) { return FValues[column]; }

private:
    const TEZObject& FBinding;
    const std::vector<bool>& FUnread;
    QHash<QString, int> FRecords;
    QVector<int> FColumns;
    int FKeyColumn = -1;
    std::vector<std::vector<Variant>> FValues;   // per unread field, per record
};

}  // namespace

void TEZRecordStore::ReadRest()
{
    if (!FPartial)
        return;
    QStringList names;
    for (int i = 0; i < FWidth; ++i)
        if (FUnread[size_t(i)])
            names << FBinding->Fields().Field(i)->Name();
    // A row of the class as read maps the columns (the binding is a copy, which reads
    // no parent class's prefixed columns).
    const std::unique_ptr<TEZObject> row = TEZObject::Create(FBinding->Provider(), FBinding->ClassName());
    TRestSink sink(*row, FUnread, FKeys);
    // One read of the class for every record; a field no row holds stays empty.
    std::unique_ptr<TEZObjectSet> set =
        TEZObjectSet::Create(FBinding->Provider(), FBinding->ClassName(), &sink, names);
    if (set->DataSet() && !set->DataSet()->IsEmpty())
        sink.Take(*set->DataSet());
    for (int i = 0; i < FWidth; ++i) {
        if (!FUnread[size_t(i)])
            continue;
        TColumn& column = FColumns[size_t(i)];
        std::vector<Variant>& values = sink.Values(size_t(i));
        column.Values.clear();
        column.SameAsKey = false;
        column.Same = values.empty() ? Variant() : values.front();
        if (std::any_of(values.begin(), values.end(), [&](const Variant& v) { return !SameValue(v, column.Same); }))
            column.Values = std::move(values);
    }
    FUnread.assign(FUnread.size(), false);
    FPartial = false;
}

TEZRecordStoreSink::TEZRecordStoreSink(TEZDataProvider* provider, const QString& className, const QStringList& fields)
    : FProvider(provider), FClassName(className), FFields(fields)
{
}

TEZRecordStoreSink::~TEZRecordStoreSink() = default;

bool TEZRecordStoreSink::Begin(const QVector<lw::db::FieldDef>& fields)
{
    const std::unique_ptr<TEZObject> row = TEZObject::Create(FProvider, FClassName);
    FStore = TEZRecordStore::CreateForClass(*row);
    if (!FStore)
        return false;
    // The columns as the record set of the read would name them.
    const lw::db::RecordSet header(fields);
    FColumns = row->ColumnsIn(header);
    const lw::db::Field* key = header.FindField(row->KeyColumnInDataSet());
    if (!key) {
        FStore.reset();
        return false;
    }
    FKeyColumn = key->Index();
    // Fields the read did not answer are read when first asked.
    if (!FFields.isEmpty()) {
        FStore->FUnread.resize(size_t(FColumns.size()));
        for (int i = 0; i < FColumns.size(); ++i)
            FStore->FUnread[size_t(i)] = FColumns[i] < 0;
        FStore->FPartial = std::find(FStore->FUnread.begin(), FStore->FUnread.end(), true) != FStore->FUnread.end();
    }
    return true;
}

void TEZRecordStoreSink::Row(Variant* values)
{
    if (FStore->Count() == 0) {
        FStore->AddValues(values, FColumns, FKeyColumn);
        // From the second row on only the columns the read answers change: every other
        // field holds its one unread value, so a wide class costs what the read returns.
        FRead = TEZRecordStore::ReadsOf(FColumns);
        return;
    }
    FStore->AddRead(values, FRead, FKeyColumn);
}
