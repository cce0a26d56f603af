#pragma once

// A source of a report: the stored procedure that fills one table of the layout,
// with the sort the user picked.

#include "controls/manager/ReportItem.h"
#include "platform/db/RecordSet.h"

#include <functional>

class TReportSource : public TReportItem {
public:
    int SortCount = 0;
    QString SortText;

    virtual void AddSort(const QString& text) = 0;
    void ClearSort();
    virtual void ApplySort() = 0;
};

class TRDCReportSource : public TReportSource {
public:
    lw::db::RecordSetPtr Recordset;   // the rows the procedure answered; none before a run or after -1

    // Appends a trimmed, non-blank "NAME ASC" term.
    void AddSort(const QString& text) override;
    // Sets the record set's client sort when there is a sort and a record set.
    void ApplySort() override;
};

// A source read from a definition: its parameters are the factory's parameters
// named by the definition's "Params" items, in that order.
class TEzRDCReportSource : public TRDCReportSource {
public:
    using TParamFinder = std::function<TReportParam*(const QString& name)>;
    TParamFinder ParamFinder;

    int ParamCount() const;
    // The definition's name of the i-th parameter, and the factory's parameter of that name (nullptr when none).
    QString ParamName(int index) const;
    TReportParam* Param(int index) const;
};
