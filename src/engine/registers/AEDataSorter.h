#pragma once

#include "engine/registers/AESorterRecord.h"

#include <QString>
#include <memory>
#include <vector>

class TAEDataSource;

// The client-side order of a data source: sorter records in priority order. Applied
// to the open result set as its sort text; disabled or empty it restores the
// procedure's own row order.
class TAEDataSorter {
public:
    explicit TAEDataSorter(TAEDataSource* owner) : FOwner(owner) {}
    TAEDataSorter(const TAEDataSorter&) = delete;
    TAEDataSorter& operator=(const TAEDataSorter&) = delete;

    TAEDataSource* Owner() const { return FOwner; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);   // re-applies the sort when the value changes

    int Count() const { return int(FRecords.size()); }
    TAESorterRecord* Items(int index) const { return FRecords.at(size_t(index)).get(); }
    TAESorterRecord* Add(std::unique_ptr<TAESorterRecord> record);
    void Clear() { FRecords.clear(); }

    void Sort() { ApplySort(); }
    void ApplySort();
    // "F1 ASC , F2 DESC " as the result set takes it; empty when disabled or without records.
    QString SortText() const;

private:
    TAEDataSource* FOwner;
    bool FEnabled = false;
    std::vector<std::unique_ptr<TAESorterRecord>> FRecords;
};
