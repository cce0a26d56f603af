#pragma once

// The report engine's tests: a private database with the report classes, test
// procedures and definitions, and a report runtime that records every call.

#include "objmodel/core/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "platform/report/Application.h"
#include "reports/builders/EzRDCReportFactory.h"
#include "schema/reports/ReportDefinitions.h"
#include "support/core/Assertions.h"
#include "support/core/TempProgramDir.h"
#include "support/db/TestDatabase.h"

#include <QStringList>
#include <memory>

// What the recording runtime does and what it saw.
struct RuntimeScript {
    QStringList Log;           // "<tag> <call> …" in call order
    bool CancelPrint = false;  // PrintOut raises EAbort (the print dialog's Cancel)
    bool FailExport = false;
    bool FailRead = false;     // ReadRecords raises
    // At each ReadRecords, "<tag> t<n>: <NAME>,<NAME>,…" for each bound table.
    QStringList Reads;
};

// A runtime whose reports log "<tag> SetPrivateData <n> <rows|none>", "<tag>
// DiscardSavedData", "<tag> SetCurrentValue <n> <text>", "<tag> ReadRecords",
// "<tag> PrintOut", "<tag> Export".
lw::report::ApplicationPtr RecordingApplication(std::shared_ptr<RuntimeScript> script, QString tag);

// Test procedures:
//   "rpt_test_rows" (@CompanyID, @Kind, @DateFrom): TEST_ROWS (ID, NAME, AMOUNT) by ID;
//   "rpt_test_none" (@CompanyID): no rows and return value -1;
//   "rpt_test_fail" (@CompanyID): raises while FailingCalls() > 0 (counting down), else rows.
// Definitions in package "Test":
//   "rows_report" ("Rows"): report parameters "DateFrom" 2 and "CompanyID" 1; source 1
//     "rpt_test_rows" with CompanyID, Kind, DateFrom and fields NAME, AMOUNT (sortable), ID;
//     source 2 "rpt_test_none" with CompanyID.
//   "fail_report": one source "rpt_test_fail".
class ReportsTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static int& FailingCalls();

    TEZDataProvider* Provider() { return FProvider.get(); }
    // Calls of that procedure in the statement trace.
    int ProcCalls(const QString& proc) const;
    // The parameter names sent with the last call of the procedure.
    QStringList LastProcNames(const QString& proc) const;
    QVector<Variant> LastProcValues(const QString& proc) const;

    // A factory of the package "Test" definition, on the recording runtime, its report opened.
    std::shared_ptr<TEzRDCReportFactory> Factory(const QString& report, const QString& tag = QStringLiteral("R"));

    std::shared_ptr<RuntimeScript> FRuntime = std::make_shared<RuntimeScript>();
    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TEZDataProvider> FProvider;
};

// Sends a message with a sender (or none) to an observer.
void Send(IObserver& target, int32_t code, const TObserverPtr& sender = nullptr, TReportPayload payload = {});
