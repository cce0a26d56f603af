/*
 * Keeps a local copy of rows that belong to an owner and passes edits back to that owner. Opening
 * reads the row count and then each field through the owner's events; a post or delete first calls
 * the owner and afterwards reads all rows again, so storage index i stands for the owner's row i.
 * The hooks installed in the constructor join these steps to the MemTable's own edit cycle and
 * call the user's hooks among them. Scrolling, reloading and closing are passed on to open detail
 * sets, which reload in turn. Blob streams buffer one field's bytes and write them back through
 * the same tracked field write.
 */
#include "objmodel/collections/EzArrayDataset.h"

#include "platform/core/ScreenServices.h"
#include "platform/db/DataSetError.h"

#include <algorithm>

using lw::db::DataSetError;
using lw::db::DataSetState;
using lw::db::Field;
using lw::db::FieldType;

namespace {

QString TypeName(FieldType type)
{
    // Without a default label a compiler can warn when a new field type has no case here; the
    // return after the switch covers values outside the enumeration.
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("ftUnknown");
    case FieldType::Boolean: return QStringLiteral("ftBoolean");
    case FieldType::Byte: return QStringLiteral("ftWord");
    case FieldType::SmallInt: return QStringLiteral("ftSmallint");
    case FieldType::Integer: return QStringLiteral("ftInteger");
    case FieldType::BigInt: return QStringLiteral("ftLargeint");
    case FieldType::Double: return QStringLiteral("ftFloat");
    case FieldType::Currency: return QStringLiteral("ftCurrency");
    case FieldType::Decimal: return QStringLiteral("ftBCD");
    case FieldType::DateTime: return QStringLiteral("ftDateTime");
    case FieldType::String: return QStringLiteral("ftString");
    case FieldType::Memo: return QStringLiteral("ftMemo");
    case FieldType::Binary: return QStringLiteral("ftBlob");
    case FieldType::Guid: return QStringLiteral("ftGuid");
    }
    return QStringLiteral("ftUnknown");
}

bool Supported(FieldType type)
{
    return type != FieldType::Unknown;
}

// The bytes of a blob or memo value: a text's bytes, a byte array's bytes; Null: none.
QByteArray BytesOf(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return {};
    // Each array item becomes one byte, the reverse of ByteArrayValue; other values are taken as
    // text in UTF-8.
    if (value.IsArray()) {
        QByteArray bytes;
        bytes.reserve(value.ArrayLength());
        for (int i = 0; i < value.ArrayLength(); ++i)
            bytes.append(char(value.At(i).ToInt()));
        return bytes;
    }
    return value.ToString().toUtf8();
}

Variant ByteArrayValue(const QByteArray& bytes)
{
    QVector<Variant> items;
    items.reserve(bytes.size());
    for (char c : bytes)
        items.append(Variant::FromByte(uint8_t(c)));
    return Variant(items);
}

}  // namespace

// ---- TEzBlobStream ----

TEzBlobStream::TEzBlobStream(TCustomEzArrayDataset& dataSet, Field& field, TBlobStreamMode mode)
    : FDataSet(dataSet), FField(field)
{
    // Only the writing modes need a writable field and a data set in edit or insert state; a read
    // stream can be opened while browsing.
    if (mode != TBlobStreamMode::bmRead) {
        if (field.ReadOnly())
            throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(field.Name()));
        if (dataSet.State() == DataSetState::Browse)
            throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
    }
    // A bmWrite stream starts empty and already counts as modified, so freeing it without a single
    // Write stores empty contents in the field. The other modes start with the field's present
    // bytes.
    if (mode == TBlobStreamMode::bmWrite)
        FModified = true;
    else
        FData = BytesOf(field.Value());
}

TEzBlobStream::~TEzBlobStream()
{
    if (!FModified)
        return;
    // An exception leaving a destructor would end the program, so a failed store is shown through
    // the screen's handler instead.
    try {
        // Memo and string fields get their text back, decoded from UTF-8; other types get an array
        // of bytes.
        const Variant value = FField.Type() == FieldType::Memo || FField.Type() == FieldType::String
                                  ? Variant(QString::fromUtf8(FData))
                                  : ByteArrayValue(FData);
        FDataSet.WriteField(FField, value);
    } catch (const std::exception& e) {
        lw::Screen().HandleException(e);
    }
}

void TEzBlobStream::Seek(qint64 position)
{
    // Keeping the position within 0 to the size means a later Write can't leave a gap of unset
    // bytes before its data.
    FPosition = std::clamp<qint64>(position, 0, FData.size());
}

QByteArray TEzBlobStream::Read(qint64 count)
{
    // A negative count is turned into 0, since mid would take -1 as everything up to the end.
    const QByteArray part = FData.mid(FPosition, std::max<qint64>(0, count));
    FPosition += part.size();
    return part;
}

void TEzBlobStream::Write(const QByteArray& bytes)
{
    // With 5 bytes held and the position at 3, writing 4 bytes gives end = 7: the data grows to 7,
    // bytes 3 to 6 are set and the position becomes 7. A write that ends inside the data keeps the
    // bytes after it.
    const qint64 end = FPosition + bytes.size();
    if (end > FData.size())
        FData.resize(end);
    std::copy(bytes.begin(), bytes.end(), FData.begin() + FPosition);
    FPosition = end;
    FModified = true;
}

// ---- TCustomEzArrayDataset ----

TCustomEzArrayDataset::TCustomEzArrayDataset(QVector<lw::db::FieldDef> fields) : MemTable(std::move(fields))
{
    // The calls name MemTable explicitly because this class hides the setters with its own, which
    // only store the user's hooks. The checks run before the user's hook, so a closed or read-only
    // set refuses first.
    MemTable::SetBeforeInsert([this](MemTable& table) {
        CheckActive();
        CheckModify();
        if (FUserBeforeInsert)
            FUserBeforeInsert(table);
    });
    MemTable::SetOnNewRecord([this](MemTable& table) {
        // The tracking is reset before the user's hook, so that field values the hook fills in
        // aren't wiped from it.
        StartEditing();
        if (FUserOnNewRecord)
            FUserOnNewRecord(table);
    });
    MemTable::SetBeforeEdit([this](MemTable& table) {
        CheckActive();
        CheckModify();
        if (FUserBeforeEdit)
            FUserBeforeEdit(table);
        StartEditing();
    });
    MemTable::SetBeforePost([this](MemTable& table) {
        // The user's hook runs before the owner is called, so it can still change values that are
        // to be stored, or stop the post by throwing.
        if (FUserBeforePost)
            FUserBeforePost(table);
        // The fields hold the record's values; the owner stores them at its row (-1: at the end).
        DoPostData(PostIndex());
    });
    MemTable::SetAfterPost([this](MemTable& table) {
        // The owner may have placed the row elsewhere; show its rows.
        Resync();
        if (FUserAfterPost)
            FUserAfterPost(table);
    });
    MemTable::SetBeforeDelete([this](MemTable& table) {
        CheckActive();
        CheckModify();
        if (FUserBeforeDelete)
            FUserBeforeDelete(table);
        // The owner is told last, so an exception from the checks or the user's hook leaves its
        // row in place.
        DoDeleteRecord(CurrentStorageIndex());
    });
    MemTable::SetAfterDelete([this](MemTable& table) {
        // The owner removed the row; show what it holds now.
        Resync();
        if (FUserAfterDelete)
            FUserAfterDelete(table);
    });
}

TCustomEzArrayDataset::~TCustomEzArrayDataset()
{
    // A master being destroyed leaves its details without telling them to refresh.
    for (TCustomEzArrayDataset* detail : FDetails)
        detail->FMasterSource = nullptr;
    // Leaves the master's list, or the master would later notify a destroyed data set.
    if (FMasterSource)
        std::erase(FMasterSource->FDetails, this);
}

void TCustomEzArrayDataset::CheckActive() const
{
    if (!FActive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TCustomEzArrayDataset::CheckModify() const
{
    if (!CanModify())
        throw DataSetError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TCustomEzArrayDataset::SetActive(bool active)
{
    if (active == FActive)
        return;
    if (!active) {
        // An edit in progress is dropped before the rows go. Details are told only once FActive is
        // false, so they see a closed master.
        Cancel();
        RemoveAllRows();
        FActive = false;
        NotifyDetails(true);
        return;
    }
    if (FieldCount() == 0)
        throw EEzArrayDatasetError(FName, QStringLiteral("Virtual dataset can only be used with persistent fields."));
    for (const lw::db::FieldDef& def : FieldDefs())
        if (!Supported(def.Type))
            throw EEzArrayDatasetError(
                QStringLiteral("Unsupported field type (%1) in field %2.").arg(TypeName(def.Type), def.Name));
    // Set before the rows are read so that the owner's handlers and the scroll notifications find
    // the set open; a failed read takes it back and leaves the set closed and empty.
    FActive = true;
    try {
        LoadRows(GetRecordCount());
    } catch (...) {
        RemoveAllRows();
        FActive = false;
        throw;
    }
    First();
}

int TCustomEzArrayDataset::GetRecordCount()
{
    // The count stays -1 when there is no handler or the handler doesn't set it; LoadRows treats
    // that as 0.
    int count = -1;
    if (FOnGetRecordCount)
        FOnGetRecordCount(*this, count);
    return count;
}

void TCustomEzArrayDataset::DoGetFieldValue(Field& field, int index, Variant& value)
{
    if (FOnGetFieldValue)
        FOnGetFieldValue(*this, field, index, value);
}

void TCustomEzArrayDataset::DoPostData(int index)
{
    if (FOnPostData)
        FOnPostData(*this, index);
}

void TCustomEzArrayDataset::DoDeleteRecord(int index)
{
    if (FOnDeleteRecord)
        FOnDeleteRecord(*this, index);
}

QVector<Variant> TCustomEzArrayDataset::FetchRow(int index)
{
    QVector<Variant> row(FieldCount());
    for (int f = 0; f < FieldCount(); ++f) {
        Variant value;
        DoGetFieldValue(Fields(f), index, value);
        // A value the owner left unassigned is stored as Null.
        row[f] = value.IsUnassigned() ? Variant::Null() : value;
    }
    return row;
}

void TCustomEzArrayDataset::LoadRows(int count)
{
    count = std::max(count, 0);
    // While this flag is set, SetFieldValue neither records old values nor fires the change event.
    // Both ways out of this method clear it.
    FReading = true;
    try {
        // Rows held on both sides are overwritten in place, then the surplus is cut from the end
        // or the missing rows are appended. With 5 rows held and a count of 3, rows 0 to 2 are
        // replaced and 4 and 3 removed; with 3 held and a count of 5, rows 3 and 4 are appended.
        const int kept = std::min(count, StorageCount());
        for (int i = 0; i < kept; ++i)
            ReplaceStorageRow(i, FetchRow(i));
        while (StorageCount() > count)
            RemoveStorageRow(StorageCount() - 1);
        for (int i = kept; i < count; ++i)
            AppendRow(FetchRow(i));
    } catch (...) {
        FReading = false;
        NotifyChanged();
        throw;
    }
    FReading = false;
    NotifyChanged();   // views bound to the set show the owner's rows
}

void TCustomEzArrayDataset::RemoveAllRows()
{
    while (StorageCount() > 0)
        RemoveStorageRow(StorageCount() - 1);
    NotifyChanged();
}

void TCustomEzArrayDataset::Resync()
{
    if (!FActive)
        return;
    // Remembered before the reload, with 0 standing in for no current row. If the last of 5 rows
    // (index 4) was deleted, the set ends up on index 3.
    const int index = std::max(CurrentStorageIndex(), 0);
    try {
        LoadRows(GetRecordCount());
    } catch (...) {
        // A failure while reading closes the data set.
        Close();
        throw;
    }
    if (StorageCount() > 0)
        GotoBookmark(std::min(index, StorageCount() - 1));
    // The current row may hold other values now, so details reload even if the index is the same.
    NotifyDetails(false);
}

void TCustomEzArrayDataset::SetRecNo(int recNo)
{
    const int count = RecordCount();
    if (count <= 0)
        return;
    recNo = std::clamp(recNo, 1, count);
    // Setting the number the set is already on is skipped, so it causes no scroll.
    if (recNo != RecNo())
        MemTable::SetRecNo(recNo);
}

void TCustomEzArrayDataset::StartEditing()
{
    // Starts a new edit with no field marked as modified; OldValue trusts FOldValues only where
    // the mark is set.
    FOldValues = QVector<Variant>(FieldCount(), Variant::Null());
    FModified.assign(size_t(FieldCount()), false);
}

int TCustomEzArrayDataset::PostIndex() const
{
    // An appended record has no place among the owner's rows yet, so -1 is passed; otherwise it is
    // the index of the current row.
    return Appending() ? -1 : CurrentStorageIndex();
}

void TCustomEzArrayDataset::SetFieldValue(int index, const Variant& value)
{
    if (FReading || State() == DataSetState::Browse || FieldDefs()[index].ReadOnly) {
        MemTable::SetFieldValue(index, value);   // raises the state's or the field's refusal
        return;
    }
    // Only the first write of an edit saves the old value, and it does so before the field is
    // overwritten. A field going from 5 to 7 to 9 keeps 5 as its old value; in an inserted record
    // it is Null.
    if (size_t(index) < FModified.size() && !FModified[size_t(index)]) {
        FOldValues[index] = State() == DataSetState::Insert ? Variant::Null() : Fields(index).Value();
        FModified[size_t(index)] = true;
    }
    MemTable::SetFieldValue(index, value);
    if (FOnFieldChange)
        FOnFieldChange(*this, Fields(index));
}

void TCustomEzArrayDataset::WriteField(Field& field, const Variant& value)
{
    // Goes through SetFieldValue so that a blob stream's store is tracked and announced like any
    // other field write.
    SetFieldValue(field.Index(), value);
}

Variant TCustomEzArrayDataset::OldValue(const Field& field) const
{
    const size_t i = size_t(field.Index());
    if (State() != DataSetState::Browse && i < FModified.size() && FModified[i])
        return FOldValues[field.Index()];
    return field.Value();
}

bool TCustomEzArrayDataset::FieldModified(const Field& field) const
{
    const size_t i = size_t(field.Index());
    return State() != DataSetState::Browse && i < FModified.size() && FModified[i];
}

std::optional<int> TCustomEzArrayDataset::GetRowBookmark() const
{
    const int index = CurrentIndex();
    return index < 0 ? std::nullopt : std::optional<int>(index);
}

bool TCustomEzArrayDataset::BookmarkValid(const std::optional<int>& bookmark)
{
    // Asks the owner for its present count instead of using the rows held here, so the answer
    // follows changes not yet reloaded.
    return bookmark && *bookmark >= 0 && *bookmark < GetRecordCount();
}

int TCustomEzArrayDataset::CompareBookmarks(const std::optional<int>& a, const std::optional<int>& b)
{
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);   // a missing bookmark sorts after a present one
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

void TCustomEzArrayDataset::GotoBookmark(int index)
{
    CheckBrowseMode();
    if (index < 0 || index >= StorageCount())
        throw DataSetError(QStringLiteral("Record not found"));
    // Storage index i is the row the owner answers at i; find it in the shown order.
    if (CurrentStorageIndex() == index)
        return;
    // Without filter and sort the shown order is the storage order, and record numbers start at 1:
    // index 4 is record 5.
    if (Filter().isEmpty() && Sort().isEmpty()) {
        MemTable::SetRecNo(index + 1);
        return;
    }
    // Otherwise the shown rows are walked from the first. A row hidden by the filter is not met,
    // and the walk stops at the end.
    for (First(); !Eof(); Next())
        if (CurrentStorageIndex() == index)
            return;
}

void TCustomEzArrayDataset::SetMasterSource(TCustomEzArrayDataset* master)
{
    if (master == FMasterSource)
        return;
    // Follows the chain of masters upwards before any link is changed, so a refused master leaves
    // the old link intact. Naming the set as its own master is caught on the first step. As no
    // circle can form, notifications passed down the details come to an end.
    for (TCustomEzArrayDataset* link = master; link; link = link->FMasterSource)
        if (link == this)
            throw EEzArrayDatasetError(FName, QStringLiteral("Circular datalinks are not allowed"));
    if (FMasterSource)
        std::erase(FMasterSource->FDetails, this);
    // FMasterSource and the master's FDetails mirror each other and must be changed together.
    // Linking alone doesn't reload the rows.
    FMasterSource = master;
    if (master)
        master->FDetails.push_back(this);
}

void TCustomEzArrayDataset::MasterChanged()
{
    Resync();
}

void TCustomEzArrayDataset::MasterDisabled()
{
    Resync();
}

void TCustomEzArrayDataset::NotifyDetails(bool disabled)
{
    // A copy: a detail's refresh may change the links.
    const std::vector<TCustomEzArrayDataset*> details = FDetails;
    for (TCustomEzArrayDataset* detail : details) {
        // A closed detail holds no rows and reads them when it is opened.
        if (!detail->FActive)
            continue;
        if (disabled)
            detail->MasterDisabled();
        else
            detail->MasterChanged();
    }
}

void TCustomEzArrayDataset::DoAfterScroll()
{
    MemTable::DoAfterScroll();
    // Details follow the current row, so each scroll of an open master makes them reload.
    if (FActive)
        NotifyDetails(false);
}

std::unique_ptr<TEzBlobStream> TCustomEzArrayDataset::CreateBlobStream(Field& field, TBlobStreamMode mode)
{
    // The stream keeps references to the data set and the field, so it must be freed before them.
    // A written stream must also be freed while the edit is still open, as its contents are stored
    // only then.
    return std::make_unique<TEzBlobStream>(*this, field, mode);
}
