#pragma once

#include "platform/report/Document.h"
#include "platform/report/ReportParameterField.h"
#include "platform/report/ReportTable.h"

#include <QString>
#include <memory>

namespace lw::report {

// An opened report, as its callers use it: bind the tables and parameters by
// position, read the records, then view, print or export. The reports core works
// through this interface only, so its tests can record the calls with a fake.
class Report {
public:
    virtual ~Report() = default;

    virtual QString Name() const = 0;

    // Our layouts hold no data; kept because the callers make this call.
    virtual void DiscardSavedData() = 0;
    // 1-based; a position beyond the layout raises.
    virtual ReportTable& Table(int index) = 0;
    virtual ReportParameterField& ParameterField(int index) = 0;
    // Reads every bound table now, in its current order; later changes to the
    // record sets show only after the next ReadRecords.
    virtual void ReadRecords() = 0;

    // Prints through the installed print-and-export service; EAbort when the user
    // cancels; "Printing is not available." without a service.
    virtual void PrintOut() = 0;
    // Asks for format and destination and exports; does nothing without a service.
    virtual void Export(bool prompt) = 0;

    // The pages of the records read last (laid out once, on first use).
    virtual std::shared_ptr<const Document> Pages() = 0;
};

using ReportPtr = std::shared_ptr<Report>;

}  // namespace lw::report
