#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <vector>

class TAEDataSource;

// One parameter a register filter sends: the procedure's parameter name without "@".
struct TAEFilterRecord {
    QString Name;
    Variant Value;
};

// Base of the register filters. A filter sends nothing until it is enabled; its
// BuildParams rebuilds Records from the values the window set.
class TAEDataFilter {
public:
    TAEDataFilter() = default;
    virtual ~TAEDataFilter() = default;
    TAEDataFilter(const TAEDataFilter&) = delete;
    TAEDataFilter& operator=(const TAEDataFilter&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    // The data source the filter belongs to (not owned).
    TAEDataSource* Register() const { return FRegister; }
    void SetRegister(TAEDataSource* source) { FRegister = source; }

    virtual const std::vector<TAEFilterRecord>& BuildParams() = 0;
    const std::vector<TAEFilterRecord>& Records() const { return FRecords; }
    void ClearRecords() { FRecords.clear(); }

protected:
    void AddRecord(const QString& name, const Variant& value) { FRecords.push_back({name, value}); }

private:
    std::vector<TAEFilterRecord> FRecords;
    bool FEnabled = false;
    TAEDataSource* FRegister = nullptr;
};
