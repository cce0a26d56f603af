/*
 * Gives a register's row its link back to the register: selection and the data provider are
 * fetched from the register on demand, so the row keeps no copy of either. Columns are found by
 * name through a cache of field indexes.
 */
#include "engine/AERegestryRecord.h"

#include "engine/AERegestry.h"
#include "platform/core/Exception.h"

TAERegestryRecord::TAERegestryRecord(TAERegestry* registry, const QString& typeCode, const QString& displayName)
    : FRegister(registry), FTypeCode(typeCode), FDisplayName(displayName)
{
}

TAEDataProvider* TAERegestryRecord::Provider() const
{
    return FRegister ? FRegister->Provider() : nullptr;
}

bool TAERegestryRecord::IsSelected() const
{
    // The register keeps the selection under FRow, but FRecordIndex decides whether it is asked: a
    // row with a negative index reads as unselected.
    if (FRecordIndex < 0 || !FRegister)
        return false;
    return FRegister->RowSelected(FRow);
}

void TAERegestryRecord::SetSelected(bool value)
{
    if (FRecordIndex < 0 || !FRegister)
        return;
    FRegister->SetRowSelected(FRow, value);
}

void TAERegestryRecord::Clone() const
{
    throw lw::Exception(QStringLiteral("Abstract Error"));
}

lw::db::Field& TAERegestryRecord::Column(const lw::db::RecordSet& set, const char* column) const
{
    // The index found last time is checked by name, so another result set never reads a wrong column.
    const auto it = FColumnIndex.constFind(column);
    // The bound is checked first because this result set may have fewer fields than the cached
    // index. A miss falls through to the lookup by name, which overwrites the cached index.
    if (it != FColumnIndex.cend() && *it < set.FieldCount()) {
        lw::db::Field& field = set.Fields(*it);
        if (field.Name().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return field;
    }
    lw::db::Field& field = set.FieldByName(QLatin1String(column));
    FColumnIndex.insert(column, field.Index());
    return field;
}
