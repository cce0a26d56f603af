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
