#include "platform/db/RecordSet.h"

#include "platform/db/RecordCompare.h"
#include "platform/db/RecordFilter.h"

#include <algorithm>

namespace lw::db {

namespace {

const Variant& NullValue()
{
    static const Variant null = Variant::Null();
    return null;
}

QString FoldedName(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

}  // namespace

// ---- Field ----

const FieldDef& Field::Def() const
{
    return FDataSet->FFieldDefs[FIndex];
}

const Variant& Field::Value() const
{
    return FDataSet->ValueAt(FIndex);
}

QString Field::AsString() const
{
    return Value().ToString();
}

int Field::AsInteger() const
{
    const Variant& v = Value();
    return v.IsEmptyOrNull() ? 0 : v.ToInt();
}

int64_t Field::AsLargeInt() const
{
    const Variant& v = Value();
    return v.IsEmptyOrNull() ? 0 : v.ToInt64();
}

double Field::AsFloat() const
{
    const Variant& v = Value();
    return v.IsEmptyOrNull() ? 0.0 : v.ToDouble();
}

Currency Field::AsCurrency() const
{
    const Variant& v = Value();
    return v.IsEmptyOrNull() ? Currency() : v.ToCurrency();
}

bool Field::AsBoolean() const
{
    const Variant& v = Value();
    return v.IsEmptyOrNull() ? false : v.ToBool();
}

TDateTime Field::AsDateTime() const
{
    const Variant& v = Value();
    return v.IsEmptyOrNull() ? 0.0 : v.ToDate();
}

void Field::SetValue(const Variant& value)
{
    FDataSet->SetFieldValue(FIndex, value);
}

// ---- RecordSet: filling and fields ----

RecordSet::RecordSet() = default;

RecordSet::RecordSet(QVector<FieldDef> fields)
{
    for (const FieldDef& f : fields)
        AddField(f);
}

RecordSet::~RecordSet() = default;

void RecordSet::AddField(const FieldDef& field)
{
    const QString key = FoldedName(field.Name);
    if (key.isEmpty())
        throw DataSetError(QStringLiteral("A field needs a name"));
    if (FFieldByName.contains(key))
        throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(field.Name));
    FFieldByName.insert(key, int(FFieldDefs.size()));
    FFields.push_back(std::make_unique<Field>(this, int(FFieldDefs.size())));
    FFieldDefs.append(field);
    // Widen every row by one Null.
    RowStore wider(int(FFieldDefs.size()));
    QVector<Variant> values(FFieldDefs.size(), Variant::Null());
    for (size_t r = 0; r < FStore.Rows(); ++r) {
        std::move(FStore.Row(r), FStore.Row(r) + FStore.Stride(), values.begin());
        values.back() = Variant::Null();
        wider.AppendRow(values.data());
    }
    FStore = std::move(wider);
    if (!FRowIds.empty())
        RowsChanged();
}

void RecordSet::AdoptRows(RowStore rows)
{
    if (!FRowIds.empty() || rows.Stride() != FieldCount())
        throw DataSetError(QStringLiteral("Rows of %1 values cannot be adopted by a set of %2 fields with %3 rows")
                               .arg(rows.Stride()).arg(FieldCount()).arg(FRowIds.size()));
    FStore = std::move(rows);
    FRowIds.resize(FStore.Rows());
    for (size_t r = 0; r < FRowIds.size(); ++r)
        FRowIds[r] = r + 1;
    FNextId = FRowIds.size() + 1;
    FIdsInOrder = true;
    if (!FRowIds.empty())
        RowsChanged();
}

void RecordSet::ReorderRows(const std::vector<int>& order)
{
    if (order.size() != FRowIds.size())
        throw DataSetError(QStringLiteral("An order of %1 rows for a set of %2").arg(order.size()).arg(FRowIds.size()));
    std::vector<bool> taken(order.size());
    for (const int storage : order) {
        if (storage < 0 || size_t(storage) >= taken.size() || taken[size_t(storage)])
            throw DataSetError(QStringLiteral("An order naming row %1 twice or outside the set").arg(storage));
        taken[size_t(storage)] = true;
    }
    RowStore ordered(FieldCount());
    for (const int storage : order)
        ordered.AppendRow(FStore.Row(size_t(storage)));
    FStore = std::move(ordered);
    for (size_t r = 0; r < FRowIds.size(); ++r)
        FRowIds[r] = r + 1;
    FNextId = FRowIds.size() + 1;
    FIdsInOrder = true;
    FIdMapDirty = true;
    RowsChanged();
}

void RecordSet::AppendRow(QVector<Variant> values)
{
    if (values.size() != FFieldDefs.size())
        throw DataSetError(QStringLiteral("A row has %1 values for %2 fields").arg(values.size()).arg(FFieldDefs.size()));
    const uint64_t id = FNextId++;
    FIdsInOrder = FIdsInOrder && id == FRowIds.size() + 1;
    FRowIds.push_back(id);
    FStore.AppendRow(values.data());
    if (!FIdsInOrder)
        FIdMapDirty = true;
    if (!FColumnIndexes.isEmpty())
        FColumnIndexes.clear();
    if (!FSortKeys.empty())
        FSortDirty = true;
    if (!FIdentityView)
        FViewDirty = true;
}

Field& RecordSet::Fields(int index) const
{
    if (index < 0 || index >= int(FFields.size()))
        throw DataSetError(QStringLiteral("Field index %1 is out of range").arg(index));
    return *FFields[size_t(index)];
}

Field* RecordSet::FindField(const QString& name) const
{
    const auto it = FFieldByName.constFind(FoldedName(name));
    return it == FFieldByName.cend() ? nullptr : FFields[size_t(*it)].get();
}

Field& RecordSet::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return *f;
    throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
}

const Variant& RecordSet::ValueAt(int field) const
{
    if (FEditBuffer)
        return (*FEditBuffer)[field];
    EnsureView();
    if (ViewCount() == 0)
        return NullValue();
    return RowAt(ViewToStorage(FCursor))[field];
}

void RecordSet::SetFieldValue(int index, const Variant&)
{
    throw DataSetError(QStringLiteral("Cannot modify a read-only dataset"));
}

// ---- navigation ----

void RecordSet::SetCursor(int position)
{
    FCursor = position;
    FBof = false;
    FEof = false;
}

void RecordSet::First()
{
    CheckBrowseMode();
    EnsureView();
    FCursor = 0;
    FBof = true;
    FEof = ViewCount() == 0;
    Scrolled();
}

void RecordSet::Last()
{
    CheckBrowseMode();
    EnsureView();
    FCursor = std::max(0, ViewCount() - 1);
    FEof = true;
    FBof = ViewCount() == 0;
    Scrolled();
}

void RecordSet::Next()
{
    MoveBy(1);
}

void RecordSet::Prior()
{
    MoveBy(-1);
}

int RecordSet::MoveBy(int distance)
{
    CheckBrowseMode();
    EnsureView();
    const int count = ViewCount();
    if (count == 0) {
        FBof = FEof = true;
        return 0;
    }
    if (distance == 0 || (distance > 0 && FEof) || (distance < 0 && FBof))
        return 0;
    const int target = int(std::clamp<int64_t>(int64_t(FCursor) + distance, 0, count - 1));
    const int moved = target - FCursor;
    // Asking to go past an end sets Eof/Bof; the cursor stays on the last/first row.
    FEof = distance > 0 && moved < distance;
    FBof = distance < 0 && moved > distance;
    FCursor = target;
    if (moved != 0)
        Scrolled();
    return moved;
}

bool RecordSet::Eof() const
{
    EnsureView();
    return FEof || ViewCount() == 0;
}

bool RecordSet::Bof() const
{
    EnsureView();
    return FBof || ViewCount() == 0;
}

int RecordSet::RecordCount() const
{
    EnsureView();
    return ViewCount();
}

int RecordSet::RecNo() const
{
    EnsureView();
    return ViewCount() == 0 ? 0 : FCursor + 1;
}

void RecordSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    EnsureView();
    if (recNo < 1 || recNo > ViewCount())
        throw DataSetError(QStringLiteral("Record %1 does not exist").arg(recNo));
    SetCursor(recNo - 1);
    Scrolled();
}

int RecordSet::CurrentStorageIndex() const
{
    EnsureView();
    return ViewCount() == 0 ? -1 : ViewToStorage(FCursor);
}

// ---- bookmarks ----

Bookmark RecordSet::GetBookmark() const
{
    const int storage = CurrentStorageIndex();
    return storage < 0 ? Bookmark() : Bookmark(FRowIds[size_t(storage)]);
}

int RecordSet::StorageOfId(uint64_t id) const
{
    if (id == 0)
        return -1;
    if (FIdsInOrder)
        return id <= FRowIds.size() ? int(id - 1) : -1;
    if (FIdMapDirty) {
        FIdMap.clear();
        FIdMap.reserve(qsizetype(FRowIds.size()));
        for (size_t i = 0; i < FRowIds.size(); ++i)
            FIdMap.insert(FRowIds[i], int(i));
        FIdMapDirty = false;
    }
    return FIdMap.value(id, -1);
}

int RecordSet::StorageToView(int storage) const
{
    EnsureView();
    if (storage < 0)
        return -1;
    if (FIdentityView)
        return storage < int(FRowIds.size()) ? storage : -1;
    const auto it = std::find(FView.begin(), FView.end(), storage);
    return it == FView.end() ? -1 : int(it - FView.begin());
}

bool RecordSet::BookmarkValid(const Bookmark& bookmark) const
{
    return StorageToView(StorageOfId(bookmark.FId)) >= 0;
}

void RecordSet::GotoBookmark(const Bookmark& bookmark)
{
    CheckBrowseMode();
    const int position = StorageToView(StorageOfId(bookmark.FId));
    if (position < 0)
        throw DataSetError(QStringLiteral("Record not found"));
    SetCursor(position);
    Scrolled();
}

void RecordSet::PositionOnStorage(int storage)
{
    const int position = StorageToView(storage);
    if (position >= 0) {
        SetCursor(position);
    } else {
        FCursor = 0;
        FBof = true;
        FEof = ViewCount() == 0;
    }
}

// ---- the view: Filter and Sort ----

void RecordSet::EnsureView() const
{
    if (FViewDirty)
        RebuildView();
}

void RecordSet::EnsureSortOrder() const
{
    if (!FSortDirty)
        return;
    const size_t rows = FRowIds.size();
    FSortOrder.resize(rows);
    for (size_t i = 0; i < rows; ++i)
        FSortOrder[i] = int(i);
    // Keys are read once per sort, so comparing rows neither copies nor folds a value.
    std::vector<detail::SortColumn> columns;
    columns.reserve(FSortKeys.size());
    for (const SortKey& key : FSortKeys) {
        std::vector<const Variant*> values(rows);
        for (size_t i = 0; i < rows; ++i)
            values[i] = &RowAt(int(i))[key.Column];
        columns.emplace_back(std::move(values));
    }
    std::stable_sort(FSortOrder.begin(), FSortOrder.end(), [this, &columns](int a, int b) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const int c = columns[k].Compare(size_t(a), size_t(b));
            if (c != 0)
                return FSortKeys[k].Descending ? c > 0 : c < 0;
        }
        return false;
    });
    FSortRank.resize(rows);
    for (size_t i = 0; i < FSortOrder.size(); ++i)
        FSortRank[size_t(FSortOrder[i])] = int(i);
    FSortDirty = false;
}

const ColumnIndex& RecordSet::IndexOf(int column) const
{
    auto it = FColumnIndexes.constFind(column);
    if (it != FColumnIndexes.cend())
        return **it;
    auto index = std::make_shared<ColumnIndex>();
    for (size_t i = 0; i < FRowIds.size(); ++i) {
        detail::IndexKey key = detail::KeyOf(RowAt(int(i))[column]);
        index->KindMask |= 1u << unsigned(key.Kind);
        index->Buckets[std::move(key)].push_back(int(i));
    }
    FColumnIndexes.insert(column, index);
    return *index;
}

void RecordSet::RebuildView() const
{
    FViewDirty = false;
    FView.clear();
    const RecordFilter* filter = FFiltered ? FFilter.get() : nullptr;
    if (!filter && FSortKeys.empty()) {
        FIdentityView = true;
        return;
    }
    FIdentityView = false;
    if (!FSortKeys.empty())
        EnsureSortOrder();
    if (!filter) {
        FView = FSortOrder;
        return;
    }

    int column = -1;
    Variant value;
    if (filter->SingleEquality(&column, &value)) {
        // "[COL]=value": the column's index answers when its values are of the
        // value's kind (Null aside), so no row of another kind could match.
        const ColumnIndex& index = IndexOf(column);
        const detail::IndexKey key = detail::KeyOf(value);
        const unsigned allowed = (1u << unsigned(key.Kind)) | (1u << unsigned(detail::ValueKind::Null));
        if (key.Kind == detail::ValueKind::Null || (index.KindMask & ~allowed) == 0) {
            const auto bucket = index.Buckets.constFind(key);
            if (bucket != index.Buckets.cend()) {
                // Equal case-folded texts are equal texts; numbers are checked
                // again (a double key cannot tell two huge integers apart).
                const bool exact = key.Kind != detail::ValueKind::Number && key.Kind != detail::ValueKind::Date;
                if (exact) {
                    FView = *bucket;
                } else {
                    for (int storage : *bucket)
                        if (filter->Matches(RowAt(storage)))
                            FView.push_back(storage);
                }
            }
            if (!FSortKeys.empty())
                std::sort(FView.begin(), FView.end(), [this](int a, int b) { return FSortRank[size_t(a)] < FSortRank[size_t(b)]; });
            return;
        }
    }
    if (FSortKeys.empty()) {
        const int rows = int(FRowIds.size());
        for (int i = 0; i < rows; ++i)
            if (filter->Matches(RowAt(i)))
                FView.push_back(i);
    } else {
        for (int storage : FSortOrder)
            if (filter->Matches(RowAt(storage)))
                FView.push_back(storage);
    }
}

const Variant& RecordSet::VisibleValue(int position, int field) const
{
    static const Variant null = Variant::Null();
    EnsureView();
    if (position < 0 || position >= ViewCount() || field < 0 || field >= FieldCount())
        return null;
    return RowAt(ViewToStorage(position))[field];
}

int RecordSet::AddChangeListener(std::function<void()> listener)
{
    FChangeListeners.emplace_back(FNextListener, std::move(listener));
    return FNextListener++;
}

void RecordSet::RemoveChangeListener(int handle)
{
    std::erase_if(FChangeListeners, [handle](const auto& entry) { return entry.first == handle; });
}

int RecordSet::AddScrollListener(std::function<void()> listener)
{
    FScrollListeners.emplace_back(FNextListener, std::move(listener));
    return FNextListener++;
}

void RecordSet::RemoveScrollListener(int handle)
{
    std::erase_if(FScrollListeners, [handle](const auto& entry) { return entry.first == handle; });
}

void RecordSet::Scrolled()
{
    DoAfterScroll();
    if (FScrollListeners.empty())
        return;
    const auto listeners = FScrollListeners;   // a listener may remove itself
    for (const auto& entry : listeners)
        entry.second();
}

void RecordSet::NotifyChanged() const
{
    if (FChangeListeners.empty())
        return;
    const auto listeners = FChangeListeners;   // a listener may remove itself
    for (const auto& entry : listeners)
        entry.second();
}

void RecordSet::SetFilter(const QString& filter)
{
    CheckBrowseMode();
    std::shared_ptr<const RecordFilter> parsed;
    if (!filter.trimmed().isEmpty())
        parsed = std::make_shared<const RecordFilter>(filter, [this](const QString& name) { return FieldByName(name).Index(); });
    FFilter = std::move(parsed);
    FFilterText = filter;
    FFiltered = true;
    RebuildView();
    First();
    NotifyChanged();
}

void RecordSet::SetFiltered(bool filtered)
{
    if (filtered == FFiltered)
        return;
    CheckBrowseMode();
    FFiltered = filtered;
    RebuildView();
    First();
    NotifyChanged();
}

void RecordSet::SetSort(const QString& sort)
{
    CheckBrowseMode();
    std::vector<SortKey> keys;
    const QStringList parts = sort.split(QLatin1Char(','));
    if (!sort.trimmed().isEmpty()) {
        for (const QString& part : parts) {
            QString text = part.trimmed();
            SortKey key;
            auto endsWithWord = [&text](QLatin1String word) {
                return text.size() > word.size() && text.endsWith(word, Qt::CaseInsensitive) && text[text.size() - word.size() - 1].isSpace();
            };
            if (endsWithWord(QLatin1String("DESC"))) {
                key.Descending = true;
                text.chop(4);
            } else if (endsWithWord(QLatin1String("ASC"))) {
                text.chop(3);
            }
            text = text.trimmed();
            if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
                text = text.mid(1, text.size() - 2).trimmed();
            if (text.isEmpty())
                throw DataSetError(QStringLiteral("Invalid sort \"%1\": a field name is expected").arg(sort));
            if (!FindField(text))
                throw DataSetError(QStringLiteral("Invalid sort \"%1\": Field '%2' not found").arg(sort, text));
            key.Column = FieldByName(text).Index();
            keys.push_back(key);
        }
    }
    const int current = CurrentStorageIndex();
    FSortKeys = std::move(keys);
    FSortText = sort;
    FSortDirty = !FSortKeys.empty();
    RebuildView();
    PositionOnStorage(current);
    Scrolled();
    NotifyChanged();
}

// ---- Locate ----

bool RecordSet::Locate(const QString& keyFields, const Variant& keyValues, LocateOptions options)
{
    CheckBrowseMode();
    QVector<int> columns;
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            columns.append(FieldByName(name).Index());
    if (columns.isEmpty())
        throw DataSetError(QStringLiteral("Locate needs at least one field"));
    QVector<Variant> values;
    if (keyValues.IsArray())
        values = keyValues.Items();
    else
        values.append(keyValues);
    if (values.size() != columns.size())
        throw DataSetError(QStringLiteral("Locate has %1 values for %2 fields").arg(values.size()).arg(columns.size()));

    const bool caseInsensitive = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const Variant* row) {
        for (int k = 0; k < columns.size(); ++k) {
            const Variant& field = row[columns[k]];
            const Variant& want = values[k];
            if (want.IsEmptyOrNull() || field.IsEmptyOrNull()) {
                if (want.IsEmptyOrNull() != field.IsEmptyOrNull())
                    return false;
                continue;
            }
            if (field.Type() == VarType::String) {
                const QString text = field.ToString();
                const QString key = want.ToString();
                if (partial ? !text.startsWith(key, cs) : QString::compare(text, key, cs) != 0)
                    return false;
                continue;
            }
            const std::optional<int> c = detail::CompareValues(field, want);
            if (!c || *c != 0)
                return false;
        }
        return true;
    };

    EnsureView();
    const int count = ViewCount();
    for (int position = 0; position < count; ++position) {
        if (matches(RowAt(ViewToStorage(position)))) {
            SetCursor(position);
            Scrolled();
            return true;
        }
    }
    return false;
}

// ---- row changes (MemTable) ----

QVector<Variant> RecordSet::StorageRow(int index) const
{
    const Variant* row = RowAt(index);
    return QVector<Variant>(row, row + FieldCount());
}

void RecordSet::RowsChanged()
{
    FColumnIndexes.clear();
    FSortDirty = !FSortKeys.empty();
    FViewDirty = true;
}

void RecordSet::InsertStorageRow(int index, QVector<Variant> values)
{
    if (values.size() != FFieldDefs.size())
        throw DataSetError(QStringLiteral("A row has %1 values for %2 fields").arg(values.size()).arg(FFieldDefs.size()));
    index = std::clamp(index, 0, StorageCount());
    const uint64_t id = FNextId++;
    if (index != StorageCount() || !FIdsInOrder || id != FRowIds.size() + 1) {
        FIdsInOrder = false;
        FIdMapDirty = true;
    }
    FRowIds.insert(FRowIds.begin() + index, id);
    FStore.InsertRow(size_t(index), values.data());
    RowsChanged();
    RebuildView();
    PositionOnStorage(index);
}

void RecordSet::ReplaceStorageRow(int index, QVector<Variant> values)
{
    if (values.size() != FFieldDefs.size())
        throw DataSetError(QStringLiteral("A row has %1 values for %2 fields").arg(values.size()).arg(FFieldDefs.size()));
    std::move(values.begin(), values.end(), FStore.Row(size_t(index)));
    RowsChanged();
    RebuildView();
    PositionOnStorage(index);
}

void RecordSet::RemoveStorageRow(int index)
{
    EnsureView();
    const int position = StorageToView(index);
    FRowIds.erase(FRowIds.begin() + index);
    FStore.RemoveRow(size_t(index));
    FIdsInOrder = false;
    FIdMapDirty = true;
    RowsChanged();
    RebuildView();
    // The row that followed the deleted one takes its place; at the end, the new last row.
    const int count = ViewCount();
    FCursor = count == 0 ? 0 : std::clamp(position < 0 ? 0 : position, 0, count - 1);
    FBof = count == 0;
    FEof = count == 0;
}

void RecordSet::ClearAll()
{
    FStore = RowStore();
    FRowIds.clear();
    FFields.clear();
    FFieldDefs.clear();
    FFieldByName.clear();
    FNextId = 1;
    FIdsInOrder = true;
    FIdMap.clear();
    FIdMapDirty = false;
    FFilter.reset();
    FFilterText.clear();
    FFiltered = true;
    FSortKeys.clear();
    FSortText.clear();
    FSortOrder.clear();
    FSortRank.clear();
    FSortDirty = false;
    FColumnIndexes.clear();
    FView.clear();
    FIdentityView = true;
    FViewDirty = false;
    FCursor = 0;
    FBof = true;
    FEof = false;
}

void RecordSet::CopyRowsFrom(const RecordSet& source)
{
    if (&source == this)
        return;
    ClearAll();
    for (const FieldDef& f : source.FFieldDefs)
        AddField(f);
    source.EnsureView();
    const int count = source.ViewCount();
    FRowIds.reserve(size_t(count));
    for (int position = 0; position < count; ++position) {
        const Variant* row = source.RowAt(source.ViewToStorage(position));
        AppendRow(QVector<Variant>(row, row + FieldCount()));
    }
}

}  // namespace lw::db
