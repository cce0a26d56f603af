/*
 * Ties a reused row record to the row it was loaded from and reads that row's columns. Position
 * and selection go through the register, using the bookmark and generation stored by Bind, so an
 * unbound record answers -1 or false. Column keeps two index caches: one for the register's own
 * result set, dropped when its generation changes, and one for other sets, checked by name at each
 * use.
 */
#include "engine/registers/AERegestryRecord.h"

#include "engine/registers/AERegestry.h"
#include "platform/core/Exception.h"

TAERegestryRecord::TAERegestryRecord(TAERegestry* registry, const QString& typeCode, const QString& displayName)
    : FRegister(registry), FTypeCode(typeCode), FDisplayName(displayName)
{
}

TAEDataProvider* TAERegestryRecord::Provider() const
{
    return FRegister ? FRegister->Provider() : nullptr;
}

int TAERegestryRecord::Row() const
{
    if (FRecordIndex < 0 || !FRegister)
        return -1;
    return FRegister->RowOfBookmark(FBookmark, FGeneration);
}

bool TAERegestryRecord::IsSelected() const
{
    if (FRecordIndex < 0 || !FRegister)
        return false;
    return FRegister->RowSelected(Row());
}

void TAERegestryRecord::SetSelected(bool value)
{
    if (FRecordIndex < 0 || !FRegister)
        return;
    FRegister->SetRowSelected(Row(), value);
}

void TAERegestryRecord::Clone() const
{
    throw lw::Exception(QStringLiteral("Abstract Error"));
}

lw::db::Field& TAERegestryRecord::Column(const lw::db::RecordSet& set, const char* column) const
{
    if (FRegister && &set == FRegister->DataSet()) {
        // The register's result set keeps its columns until the register opens another.
        if (FCurrentColumnsGeneration != FRegister->Generation()) {
            FCurrentColumns.clear();
            FCurrentColumnsGeneration = FRegister->Generation();
        }
        // This compares pointers, not text, so callers must pass string literals: a reused buffer
        // would keep its address while naming another column. Equal literals at two addresses
        // merely take two entries.
        for (const auto& [name, index] : FCurrentColumns)
            if (name == column)
                return set.Fields(index);
        lw::db::Field& field = set.FieldByName(QLatin1String(column));
        FCurrentColumns.emplace_back(column, field.Index());
        return field;
    }
    // The index found last time is checked by name, so another result set never reads a wrong column.
    const auto it = FColumnIndex.constFind(column);
    // A remembered index of 7 fails this test on a set of 5 columns and is looked up again.
    if (it != FColumnIndex.cend() && *it < set.FieldCount()) {
        lw::db::Field& field = set.Fields(*it);
        if (field.Name().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return field;
    }
    lw::db::Field& field = set.FieldByName(QLatin1String(column));
    FColumnIndex.insert(column, field.Index());
    return field;
}
