/*
 * Opens a stored procedure's result set with the filter's parameters and tracks each row's number
 * in the procedure's own order. Open collects the parameters, runs the procedure, numbers the rows
 * by bookmark and only then applies the sorter; Close drops the rows with all row tables. Row
 * lookups go from the cursor or a position through the bookmark to that number, so sorting does
 * not change it.
 */
#include "engine/registers/AEDataSource.h"

#include "engine/operations/AEDataProvider.h"
#include "engine/registers/AERegestryRecord.h"
#include "platform/core/Exception.h"

TAEDataSource::TAEDataSource(TAEDataProvider* provider) : FProvider(provider), FSorter(std::make_unique<TAEDataSorter>(this)) {}

TAEDataSource::~TAEDataSource()
{
    // Not virtual here: a register's own Close already ran in its destructor.
    TAEDataSource::Close();
}

void TAEDataSource::SetFilter(TAEDataFilter* filter)
{
    FFilter = filter;
    if (FFilter)
        FFilter->SetRegister(this);
}

void TAEDataSource::BuildParams()
{
    FParamNames.clear();
    // Without an enabled filter there are no names but still one value, an empty string, which
    // keeps the values one longer than the names.
    FParamValues = {Variant(QString())};
    if (!FFilter || !FFilter->Enabled())
        return;
    const std::vector<TAEFilterRecord>& records = FFilter->BuildParams();
    // One element more than names; the last one stays unassigned.
    FParamValues = QVector<Variant>(qsizetype(records.size()) + 1);
    for (size_t i = 0; i < records.size(); ++i) {
        FParamNames += records[i].Name + QStringLiteral("; ");
        FParamValues[qsizetype(i)] = records[i].Value;
    }
}

void TAEDataSource::Open()
{
    // On an open source the procedure is not run again and the rows stay; only the sort is
    // applied. Fresh rows need Refresh.
    if (!FDataSet) {
        BuildParams();
        if (!FProcedureName.isEmpty()) {
            lw::db::RecordSetPtr set;
            Variant result;
            FProvider->OpenProc(set, FProcedureName, FParamNames, FParamValues, result);
            // Stored only after the call has returned, so an exception from the procedure leaves
            // the data source closed.
            FDataSet = std::move(set);
            KeepRowBookmarks();
        }
    }
    if (FSorter)
        FSorter->ApplySort();
}

void TAEDataSource::Close()
{
    FDataSet.reset();
    FRowOfBookmark.clear();
    // Makes RowOfBookmark answer -1 for bookmarks taken from the closed set, even if an equal
    // bookmark turns up in the next one.
    ++FGeneration;
    FRowOfPosition.clear();
    FOrderValid = false;
}

void TAEDataSource::Refresh()
{
    Close();
    Open();
}

// Taken right after the procedure answered, while the rows are in its own order.
void TAEDataSource::KeepRowBookmarks()
{
    FRowOfBookmark.clear();
    FOrderValid = false;
    ++FGeneration;
    if (!FDataSet)
        return;
    FRowOfBookmark.reserve(FDataSet->RecordCount());
    int row = 0;
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
        FRowOfBookmark.insert(FDataSet->GetBookmark(), row++);
    // The numbering walk ended at Eof, so the cursor is put back on the first row.
    FDataSet->First();
}

void TAEDataSource::SetSortText(const QString& text)
{
    if (!FDataSet)
        return;
    // Setting the sort only when the text differs spares the result set a repeated sort.
    if (FDataSet->Sort() != text)
        FDataSet->SetSort(text);
}

int TAEDataSource::CurrentRow() const
{
    if (!FDataSet || FDataSet->IsEmpty())
        return -1;
    return FRowOfBookmark.value(FDataSet->GetBookmark(), -1);
}

int TAEDataSource::RowAtPosition(int position) const
{
    if (!FDataSet || position < 0 || position >= FDataSet->RecordCount())
        return -1;
    // Without sort and filter, position and row are the same number. Otherwise, if amounts 5, 9, 7
    // are sorted descending to 9, 7, 5, the table below becomes 1, 2, 0 and position 0 gives row
    // 1.
    if (FDataSet->Sort().isEmpty() && FDataSet->Filter().isEmpty())
        return position;
    if (!FOrderValid || FOrderSort != FDataSet->Sort() || FOrderFilter != FDataSet->Filter()) {
        // One walk per new order; the cursor comes back to its row.
        lw::db::RecordSet& set = *FDataSet;
        const lw::db::Bookmark current = set.GetBookmark();
        FRowOfPosition.assign(size_t(set.RecordCount()), -1);
        size_t i = 0;
        // The size test keeps the walk inside the table should it yield more rows than
        // RecordCount; positions it does not reach stay -1.
        for (set.First(); !set.Eof() && i < FRowOfPosition.size(); set.Next())
            FRowOfPosition[i++] = FRowOfBookmark.value(set.GetBookmark(), -1);
        // A null or no longer valid bookmark cannot be returned to, so the cursor then stays where
        // the walk ended.
        if (!current.IsNull() && set.BookmarkValid(current))
            set.GotoBookmark(current);
        FOrderSort = set.Sort();
        FOrderFilter = set.Filter();
        FOrderValid = true;
    }
    return FRowOfPosition[size_t(position)];
}

void TAEDataSource::CheckOpen(const char* operation) const
{
    if (!FDataSet)
        throw lw::Exception(QStringLiteral("%1: the register is not open.").arg(QLatin1String(operation)));
}

TAERegestryRecord* TAEDataSource::GetCurrentRecord()
{
    if (!FDataSet || !FRecord)
        return nullptr;
    if (FDataSet->IsEmpty())
        FRecord->Clear();   // no row to read
    else
        FRecord->LoadFromDataSet(*FDataSet);
    // The same object comes back on every call, so the next call overwrites what an earlier caller
    // still points to.
    return FRecord;
}

int TAEDataSource::GetRecordCount() const
{
    CheckOpen("GetRecordCount");
    return FDataSet->RecordCount();
}

void TAEDataSource::Locate(const QString& id)
{
    CheckOpen("Locate");
    FDataSet->Locate(QStringLiteral("ID"), Variant(id));
}

void TAEDataSource::GoTo(int index)
{
    CheckOpen("GoTo");
    // Record numbers start at 1, so GoTo(0) selects record 1.
    FDataSet->SetRecNo(index + 1);
}
