/*
 * Keeps one selection flag and one amount per row in step with the result set: Open sizes and
 * resets them, Close drops them, and Refresh does both, so selections do not survive it.
 */
#include "engine/registers/AERegestry.h"

#include "engine/registers/AERegestryRecord.h"

TAERegestry::~TAERegestry()
{
    TAERegestry::Close();
}

void TAERegestry::Open()
{
    TAEDataSource::Open();
    const int count = DataSet() ? DataSet()->RecordCount() : 0;
    FSelection.resize(count);
    FAmounts.resize(count);
    ClearSelection();
}

void TAERegestry::Close()
{
    TAEDataSource::Close();
    FSelection.clear();
    FAmounts.clear();
}

void TAERegestry::Refresh()
{
    Close();
    Open();
}

void TAERegestry::SelectAll()
{
    FSelection.fill(true);
}

void TAERegestry::ClearSelection()
{
    FSelection.fill(false);
    FAmounts.fill(Currency());
}

TAERegestryRecord* TAERegestry::GetCurrentRecord()
{
    TAERegestryRecord* record = TAEDataSource::GetCurrentRecord();
    if (!record)
        return nullptr;
    // RecNo counts from 1 and rows from 0, so record 1 binds as row 0; -1 marks an empty set.
    if (DataSet()->IsEmpty())
        record->Bind(-1, {}, Generation());
    else
        record->Bind(DataSet()->RecNo() - 1, DataSet()->GetBookmark(), Generation());
    return record;
}
