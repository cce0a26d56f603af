/*
 * Edits one row at a time in FBuffer, apart from the stored rows, until Post writes it back.
 * Insert, Append and Edit fill the buffer and leave the Browse state, SetFieldValue changes the
 * buffer, and EndEditing returns to Browse. FTargetRow remembers the storage index that the row
 * goes to or came from. Hooks run inside these steps, and one that throws stops the rest.
 */
#include "platform/db/MemTable.h"
#include "platform/db/TypeConvert.h"

#include <limits>

namespace lw::db {

namespace {

// The value a field of this definition stores for an assignment.
Variant Coerce(const FieldDef& def, const Variant& value)
{
    if (value.IsEmptyOrNull())
        return Variant::Null();
    auto outOfRange = [&]() {
        return DataSetError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.ToString(), def.Name));
    };
    switch (def.Type) {
    case FieldType::Byte: {
        const int v = value.ToInt();
        // Checked before narrowing: 256 is refused, where the cast alone would store 0.
        if (v < 0 || v > 255)
            throw outOfRange();
        return Variant::FromByte(uint8_t(v));
    }
    case FieldType::SmallInt: {
        const int v = value.ToInt();
        if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
            throw outOfRange();
        return Variant(v);
    }
    case FieldType::String: {
        const QString text = value.ToString();
        // A size of 0 means no limit; with size 3, "abcd" is stored as "abc" without an error.
        return Variant(def.Size > 0 && text.size() > def.Size ? text.left(def.Size) : text);
    }
    default: return ConvertValue(value, def.Type);
    }
}

bool IsEmptyValue(const Variant& value)
{
    // An empty string counts as missing for a required field, while the number 0 does not.
    return value.IsEmptyOrNull() || (value.Type() == VarType::String && value.ToString().isEmpty());
}

}  // namespace

MemTable::MemTable() = default;

MemTable::MemTable(QVector<FieldDef> fields) : RecordSet(std::move(fields)) {}

MemTable::~MemTable() = default;

void MemTable::Fire(const Hook& hook)
{
    if (hook)
        hook(*this);
}

void MemTable::Insert()
{
    StartInsert(false);
}

void MemTable::Append()
{
    StartInsert(true);
}

void MemTable::StartInsert(bool append)
{
    // Posts a pending row first; if that throws, no new row is started.
    CheckBrowseMode();
    if (FInsertGuard && !FInsertGuard(*this))
        throw EAbort();
    Fire(FBeforeInsert);
    const int current = CurrentStorageIndex();
    // Read after the BeforeInsert hook, which may have moved the current row. With five rows and
    // the current one at index 2, Insert targets 2 and Append targets 5.
    FTargetRow = append || current < 0 ? StorageCount() : current;
    FBuffer = QVector<Variant>(FieldCount(), Variant::Null());
    FState = DataSetState::Insert;
    SetEditBuffer(&FBuffer);
    try {
        // The state and buffer are already set, so this hook can assign default values. If it
        // throws, the new row is dropped.
        Fire(FOnNewRecord);
    } catch (...) {
        EndEditing();
        throw;
    }
    Fire(FAfterInsert);
    Fire(FAfterScroll);
    NotifyChanged();
}

void MemTable::Edit()
{
    // A row already being inserted or edited keeps its buffer.
    if (FState != DataSetState::Browse)
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    Fire(FBeforeEdit);
    FTargetRow = CurrentStorageIndex();
    FBuffer = StorageRow(FTargetRow);
    FState = DataSetState::Edit;
    SetEditBuffer(&FBuffer);
    NotifyChanged();
}

void MemTable::Post()
{
    if (FState == DataSetState::Browse)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
    // Runs before the required check so that the hook can still fill in values. If either throws,
    // the state and buffer stay as they are and the row can be corrected.
    Fire(FBeforePost);
    for (int i = 0; i < FieldCount(); ++i)
        if (FieldDefs()[i].Required && IsEmptyValue(FBuffer[i]))
            throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(FieldDefs()[i].Name));
    // EndEditing clears the buffer and the state, so both are saved first.
    QVector<Variant> row = std::move(FBuffer);
    const DataSetState state = FState;
    EndEditing();
    if (state == DataSetState::Insert)
        InsertStorageRow(FTargetRow, std::move(row));
    else
        ReplaceStorageRow(FTargetRow, std::move(row));
    NotifyChanged();
    Fire(FAfterPost);
}

void MemTable::Cancel()
{
    if (FState == DataSetState::Browse)
        return;
    EndEditing();
    NotifyChanged();
}

void MemTable::Delete()
{
    if (FState == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    Fire(FBeforeDelete);
    // Has to be worked out before EndEditing resets the state; unsaved changes to the row are
    // discarded with it.
    const int row = FState == DataSetState::Edit ? FTargetRow : CurrentStorageIndex();
    EndEditing();
    RemoveStorageRow(row);
    NotifyChanged();
    Fire(FAfterDelete);
    Fire(FAfterScroll);
}

void MemTable::EndEditing()
{
    // Detached before the buffer is cleared, so the base class no longer points to it.
    SetEditBuffer(nullptr);
    FState = DataSetState::Browse;
    FBuffer.clear();
}

void MemTable::CopyFrom(const RecordSet& source)
{
    if (&source == this)
        return;
    // A pending row is dropped here, not posted.
    EndEditing();
    CopyRowsFrom(source);
    First();
    NotifyChanged();
}

void MemTable::CheckBrowseMode()
{
    // Posting runs the usual hooks and checks, so an invalid row stops the caller with an
    // exception.
    if (FState != DataSetState::Browse)
        Post();
}

void MemTable::DoAfterScroll()
{
    Fire(FAfterScroll);
}

void MemTable::SetFieldValue(int index, const Variant& value)
{
    const FieldDef& def = FieldDefs()[index];
    if (FState == DataSetState::Browse)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
    if (def.ReadOnly)
        throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(def.Name));
    // Coerce throws before the assignment, so a refused value leaves the old one in the buffer.
    FBuffer[index] = Coerce(def, value);
    NotifyChanged();
}

}  // namespace lw::db
