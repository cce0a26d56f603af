#pragma once

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

using lw::TDateTime;

class TAEDataProvider;
class TAERegestry;

// The row record of a register: one object reused for every row, so a caller copies
// what it needs before moving on. Its selection flag is the one of the row it was
// loaded from, whatever the register's order is by the time it is asked.
class TAERegestryRecord {
public:
    TAERegestryRecord(TAERegestry* registry, const QString& typeCode, const QString& displayName);
    virtual ~TAERegestryRecord() = default;
    TAERegestryRecord(const TAERegestryRecord&) = delete;
    TAERegestryRecord& operator=(const TAERegestryRecord&) = delete;

    TAEDataProvider* Provider() const;
    TAERegestry* Register() const { return FRegister; }
    const QString& ObjectID() const { return FObjectID; }
    void SetObjectID(const QString& id) { FObjectID = id; }
    const QString& TypeCode() const { return FTypeCode; }
    const QString& DisplayName() const { return FDisplayName; }
    const QString& BranchID() const { return FBranchID; }
    void SetBranchID(const QString& id) { FBranchID = id; }

    // Position (RecNo - 1) of the row it was loaded from; -1 = not bound to a row.
    int RecordIndex() const { return FRecordIndex; }
    // The row it was loaded from in the procedure's own order; -1 = none, also once
    // the register has opened another result set. Found when asked, not on every load.
    int Row() const;
    void Bind(int recordIndex, const lw::db::Bookmark& bookmark, uint64_t generation)
    {
        FRecordIndex = recordIndex;
        FBookmark = bookmark;
        FGeneration = generation;
    }

    bool IsSelected() const;
    void SetSelected(bool value);
    void ToggleSelected() { SetSelected(!IsSelected()); }

    virtual void Clear() {}
    virtual void LoadFromDataSet(lw::db::RecordSet& dataSet) = 0;
    // A register record cannot be copied: raises the abstract-method error.
    [[noreturn]] virtual void Clone() const;

protected:
    // Column readers: a Null reads "", 0 and 0; Value keeps Null. Columns are found by
    // name once per result set, not on every row.
    QString Text(const lw::db::RecordSet& set, const char* column) const { return Column(set, column).AsString(); }
    TDateTime Date(const lw::db::RecordSet& set, const char* column) const { return Column(set, column).AsDateTime(); }
    Currency Money(const lw::db::RecordSet& set, const char* column) const { return Column(set, column).AsCurrency(); }
    int Int(const lw::db::RecordSet& set, const char* column) const { return Column(set, column).AsInteger(); }
    Variant Value(const lw::db::RecordSet& set, const char* column) const { return Column(set, column).Value(); }
    // Raises the data layer's error for a column the result set lacks.
    lw::db::Field& Column(const lw::db::RecordSet& set, const char* column) const;

private:
    TAERegestry* FRegister;
    QString FObjectID;
    QString FTypeCode;
    QString FDisplayName;
    QString FBranchID;
    int FRecordIndex = -1;
    lw::db::Bookmark FBookmark;
    uint64_t FGeneration = 0;
    mutable QHash<const char*, int> FColumnIndex;   // by the reader's column literal
    // The columns of the register's own result set, found once per result set.
    mutable std::vector<std::pair<const char*, int>> FCurrentColumns;
    mutable uint64_t FCurrentColumnsGeneration = 0;
};
