/*
 * Turns an ordered list of sorter records into one sort text and hands it to the owning data
 * source. Changing the enabled state applies the text at once, whereas Add and Clear only change
 * the list, so ApplySort or Sort must follow them.
 */
#include "engine/registers/AEDataSorter.h"

#include "engine/registers/AEDataSource.h"

void TAEDataSorter::SetEnabled(bool enabled)
{
    if (FEnabled == enabled)
        return;
    FEnabled = enabled;
    ApplySort();
}

TAESorterRecord* TAEDataSorter::Add(std::unique_ptr<TAESorterRecord> record)
{
    FRecords.push_back(std::move(record));
    return FRecords.back().get();
}

QString TAEDataSorter::SortText() const
{
    QString text;
    if (!FEnabled)
        return text;
    for (const auto& record : FRecords) {
        // A kind outside the register's table names no column; the result set would refuse it.
        if (record->FieldName().isEmpty())
            continue;
        // Tests the text and not the index, so a skipped first record leaves no leading comma.
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += record->FieldName();
        text += record->Descending() ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ");
    }
    return text;
}

void TAEDataSorter::ApplySort()
{
    if (FOwner)
        FOwner->SetSortText(SortText());
}
