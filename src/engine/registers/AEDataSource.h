#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AEDataSorter.h"
#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

class TAEDataProvider;
class TAERegestryRecord;

// One result set of a stored procedure opened through the business gateway, with
// the register's filter (its parameters), a client-side sorter and a row record.
//
// Every row keeps its row number in the procedure's own order (its "row") for as long
// as the result set is open: the rows are told apart by their bookmarks, which stay
// valid across a client-side sort, so what belongs to a row (a selection flag, an
// amount) stays with it whatever the current order is.
class TAEDataSource {
public:
    explicit TAEDataSource(TAEDataProvider* provider);
    virtual ~TAEDataSource();
    TAEDataSource(const TAEDataSource&) = delete;
    TAEDataSource& operator=(const TAEDataSource&) = delete;

    virtual void Open();
    virtual void Close();
    virtual void Refresh();

    // The Record loaded with the current row (cleared on an empty set); nullptr while closed.
    TAERegestryRecord* GetCurrentRecord();
    int GetRecordCount() const;           // needs an open data source
    // Positions on the row whose "ID" is id; stays where it is when there is none.
    void Locate(const QString& id);
    // Makes the row at 0-based position index of the current order current,
    // from whatever row (or Eof/Bof) the result set is on.
    void GoTo(int index);

    const QString& ProcedureName() const { return FProcedureName; }
    void SetProcedureName(const QString& name) { FProcedureName = name; }
    TAEDataFilter* Filter() const { return FFilter; }
    TAEDataSorter* Sorter() const { return FSorter.get(); }
    const QString& ParamNames() const { return FParamNames; }
    const QVector<Variant>& ParamValues() const { return FParamValues; }
    TAERegestryRecord* Record() const { return FRecord; }
    TAEDataProvider* Provider() const { return FProvider; }
    lw::db::RecordSet* DataSet() const { return FDataSet.get(); }
    bool IsOpen() const { return FDataSet != nullptr; }

    // The sorter's way to the result set: "" restores the procedure's order.
    void SetSortText(const QString& text);

    // Rows in the procedure's own order (0-based); -1 = none.
    int CurrentRow() const;
    int RowAtPosition(int position) const;
    // The row of a bookmark taken from the result set of the given generation.
    int RowOfBookmark(const lw::db::Bookmark& bookmark, uint64_t generation) const
    {
        return generation == FGeneration && FDataSet ? FRowOfBookmark.value(bookmark, -1) : -1;
    }
    // Changes whenever the data source opens or closes a result set.
    uint64_t Generation() const { return FGeneration; }

protected:
    // The concrete register sets its own filter and record (both owned by it).
    void SetFilter(TAEDataFilter* filter);
    void SetRecord(TAERegestryRecord* record) { FRecord = record; }
    virtual void BuildParams();

private:
    void KeepRowBookmarks();
    void CheckOpen(const char* operation) const;

    TAEDataProvider* FProvider;
    QString FProcedureName;
    TAEDataFilter* FFilter = nullptr;
    std::unique_ptr<TAEDataSorter> FSorter;
    QString FParamNames;
    QVector<Variant> FParamValues;
    TAERegestryRecord* FRecord = nullptr;
    lw::db::RecordSetPtr FDataSet;

    QHash<lw::db::Bookmark, int> FRowOfBookmark;   // bookmark -> row in the procedure's order
    uint64_t FGeneration = 0;
    // Row of every position of the current order; rebuilt when the order changed.
    mutable std::vector<int> FRowOfPosition;
    mutable QString FOrderSort;
    mutable QString FOrderFilter;
    mutable bool FOrderValid = false;
};
