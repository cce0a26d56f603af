/*
 * Swaps the report runtime for one that renders nothing and writes its calls into a shared
 * RuntimeScript, over a database with one small table, three test procedures and two definitions.
 * Factory ties these together: it loads a definition, plugs in the recording application and opens
 * the report, which creates its tables and fields as they are asked for. Flags in the script make
 * reading, printing or exporting fail. What reached the database is read back from the
 * connection's trace, which SetUp switches on at its end.
 */
#include "ReportsFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/ProcContext.h"
#include "platform/report/Report.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/embedded/EmbeddedSchema.h"

using lw::db::FieldType;
using lw::db::InParam;
using lw::db::ProcContext;

// Declared ahead for the failing procedure, a free function's lambda that cannot reach the
// fixture's protected FailingCalls.
int& ReportsTestFailingCalls();

namespace {

// Keeps the script by reference; the owning report holds it by shared pointer and outlives its
// tables.
class RecordingTable : public lw::report::ReportTable {
public:
    RecordingTable(RuntimeScript& script, QString tag, int index) : FScript(script), FTag(std::move(tag)), FIndex(index) {}
    void SetPrivateData(int kind, lw::db::RecordSetPtr recordSet) override
    {
        // Logged before the move, which would leave nothing to tell "rows" from "none". The kind
        // is not logged.
        FScript.Log << QStringLiteral("%1 SetPrivateData %2 %3").arg(FTag).arg(FIndex).arg(recordSet ? QStringLiteral("rows") : QStringLiteral("none"));
        Rows = std::move(recordSet);
    }
    // Public because ReadRecords walks it. A later SetPrivateData replaces it, and a null one
    // unbinds the table.
    lw::db::RecordSetPtr Rows;

private:
    RuntimeScript& FScript;
    QString FTag;
    int FIndex;
};

class RecordingField : public lw::report::ReportParameterField {
public:
    RecordingField(RuntimeScript& script, QString tag, int index) : FScript(script), FTag(std::move(tag)), FIndex(index) {}
    void SetCurrentValue(const Variant& value) override
    {
        // A null or empty value logs as no text, so the entry ends in the space after the index.
        FScript.Log << QStringLiteral("%1 SetCurrentValue %2 %3").arg(FTag).arg(FIndex).arg(value.IsEmptyOrNull() ? QString() : value.ToString());
    }

private:
    RuntimeScript& FScript;
    QString FTag;
    int FIndex;
};

class RecordingReport : public lw::report::Report {
public:
    RecordingReport(std::shared_ptr<RuntimeScript> script, QString tag) : FScript(std::move(script)), FTag(std::move(tag)) {}
    QString Name() const override { return FTag; }
    void DiscardSavedData() override { FScript->Log << FTag + QStringLiteral(" DiscardSavedData"); }
    lw::report::ReportTable& Table(int index) override
    {
        // Created on first request for any index and then kept, so a returned reference stays
        // valid for the report's life and repeated calls reach the same table.
        auto& slot = FTables[index];
        if (!slot)
            slot = std::make_unique<RecordingTable>(*FScript, FTag, index);
        return *slot;
    }
    lw::report::ReportParameterField& ParameterField(int index) override
    {
        auto& slot = FFields[index];
        if (!slot)
            slot = std::make_unique<RecordingField>(*FScript, FTag, index);
        return *slot;
    }
    void ReadRecords() override
    {
        // Logged before the failure check, so a failed read shows in Log but adds nothing to
        // Reads.
        FScript->Log << FTag + QStringLiteral(" ReadRecords");
        if (FScript->FailRead)
            throw lw::Exception(QStringLiteral("The layout cannot read its rows."));
        // Goes by ascending table index, not by the order of binding. A table without rows, or
        // without a NAME column, still adds an entry with an empty list. The three test rows bound
        // to table 1 under tag R give "R t1: Birch,Alder,Cedar".
        for (const auto& [index, table] : FTables) {
            QStringList names;
            if (table->Rows && table->Rows->FindField(QStringLiteral("NAME")))
                for (table->Rows->First(); !table->Rows->Eof(); table->Rows->Next())
                    names << table->Rows->FieldByName(QStringLiteral("NAME")).AsString();
            FScript->Reads << QStringLiteral("%1 t%2: %3").arg(FTag).arg(index).arg(names.join(QLatin1Char(',')));
        }
    }
    void PrintOut() override
    {
        // A cancelled print leaves no PrintOut entry, whereas Export logs before it fails.
        if (FScript->CancelPrint)
            throw lw::EAbort();
        FScript->Log << FTag + QStringLiteral(" PrintOut");
    }
    void Export(bool prompt) override
    {
        FScript->Log << FTag + QStringLiteral(" Export");
        if (FScript->FailExport)
            throw lw::Exception(QStringLiteral("The disk is full."));
    }
    std::shared_ptr<const lw::report::Document> Pages() override { return nullptr; }

private:
    std::shared_ptr<RuntimeScript> FScript;
    QString FTag;
    std::map<int, std::unique_ptr<RecordingTable>> FTables;
    std::map<int, std::unique_ptr<RecordingField>> FFields;
};

class RecordingApp : public lw::report::Application {
public:
    RecordingApp(std::shared_ptr<RuntimeScript> script, QString tag) : FScript(std::move(script)), FTag(std::move(tag)) {}
    lw::report::ReportPtr OpenReport(const QString& path) override
    {
        // Only the file name is logged, so entries do not depend on the temporary folder. The file
        // itself is not read here.
        FScript->Log << QStringLiteral("%1 OpenReport %2").arg(FTag, path.section(QLatin1Char('/'), -1));
        return std::make_shared<RecordingReport>(FScript, FTag);
    }

private:
    std::shared_ptr<RuntimeScript> FScript;
    QString FTag;
};

void RegisterTestProcedures(lw::db::ProcCatalog& catalog)
{
    const QString rows = QStringLiteral("SELECT ID, NAME, AMOUNT FROM TEST_ROWS ORDER BY ID");
    // The query ignores all three parameters and returns every row; what was passed can be checked
    // through LastProcNames and LastProcValues.
    catalog.Register(QStringLiteral("rpt_test_rows"),
                     {InParam("@CompanyID", FieldType::Integer, Variant::Null()), InParam("@Kind", FieldType::String, Variant::Null()),
                      InParam("@DateFrom", FieldType::DateTime, Variant::Null())},
                     [rows](ProcContext& ctx) { ctx.Select(rows); });
    catalog.Register(QStringLiteral("rpt_test_none"), {InParam("@CompanyID", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // The false condition still yields a result set with its columns, just no
                         // rows.
                         ctx.Select(QStringLiteral("SELECT ID, NAME FROM TEST_ROWS WHERE 1 = 0"));
                         ctx.SetReturnValue(-1);
                     });
    catalog.Register(QStringLiteral("rpt_test_fail"), {InParam("@CompanyID", FieldType::Integer, Variant::Null())},
                     [rows](ProcContext& ctx) {
                         int& failing = ReportsTestFailingCalls();
                         if (failing > 0) {
                             // Counted down before raising: with 2 set, the first two calls fail
                             // and the third returns rows.
                             --failing;
                             throw lw::Exception(QStringLiteral("The rows are locked."));
                         }
                         ctx.Select(rows);
                     });
}

}  // namespace

int& ReportsTestFailingCalls()
{
    // One counter for the whole process, so it outlives a test; SetUp sets it back to 0.
    static int calls = 0;
    return calls;
}

int& ReportsTest::FailingCalls()
{
    return ReportsTestFailingCalls();
}

void ReportsTest::SetUp()
{
    FailingCalls() = 0;
    FProgramDir = std::make_unique<lw::test::TempProgramDir>();
    OpenDatabase({.ExtraProcedures = RegisterTestProcedures});
    Exec(QStringLiteral("CREATE TABLE TEST_ROWS (ID INTEGER PRIMARY KEY, NAME VARCHAR(40), AMOUNT MONEY)"));
    // Each sort order differs: by ID Birch, Alder, Cedar; by name Alder, Birch, Cedar; by amount
    // Cedar, Birch, Alder. A test can therefore tell which one was applied.
    Exec(QStringLiteral("INSERT INTO TEST_ROWS (ID, NAME, AMOUNT) VALUES (1, 'Birch', 20), (2, 'Alder', 30), (3, 'Cedar', 10)"));
    lw::schema::InsertReportDefinitions(
        Connection(),
        {{"Test", "rows_report", "Rows", {{"DateFrom", "Date from", 2}, {"CompanyID", "Company", 1}},
          {{"rpt_test_rows", {"CompanyID", "Kind", "DateFrom"}, {{"NAME", "Name", true}, {"AMOUNT", "Amount", true}, {"ID", "Id", false}}},
           {"rpt_test_none", {"CompanyID"}, {}}}},
         {"Test", "fail_report", "Fails", {}, {{"rpt_test_fail", {"CompanyID"}, {{"NAME", "Name", true}}}}}});
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
    // Left to the end so that the trace starts with the test's own calls.
    Connection().SetTraceEnabled(true);
}

void ReportsTest::TearDown()
{
    FProvider.reset();
    FProgramDir.reset();
}

int ReportsTest::ProcCalls(const QString& proc) const
{
    int calls = 0;
    // Counts from the end of SetUp, ignoring the case of the procedure name.
    for (const auto& entry : Connection().Trace())
        calls += entry.ProcName.compare(proc, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return calls;
}

QStringList ReportsTest::LastProcNames(const QString& proc) const
{
    const auto& trace = Connection().Trace();
    // Searches from the newest entry back. An empty list can mean no call or a call without
    // parameters; ProcCalls tells them apart.
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
        if (it->ProcName.compare(proc, Qt::CaseInsensitive) == 0)
            return it->Names;
    return {};
}

QVector<Variant> ReportsTest::LastProcValues(const QString& proc) const
{
    const auto& trace = Connection().Trace();
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
        if (it->ProcName.compare(proc, Qt::CaseInsensitive) == 0)
            return it->Values;
    return {};
}

std::shared_ptr<TEzRDCReportFactory> ReportsTest::Factory(const QString& report, const QString& tag)
{
    auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, Provider());
    factory->LoadDefinition(QStringLiteral("Test"), report);
    // Must come before OpenReport, so that the report is opened by the recorder and logs under
    // this tag.
    factory->SetApplication(RecordingApplication(FRuntime, tag));
    factory->SetReportFolder(lw::report::ReportFolder());
    factory->OpenReport();
    return factory;
}

// The application hands the script and tag on to the reports it opens. Applications with different
// tags can share one script, which then shows their calls interleaved in true order.
lw::report::ApplicationPtr RecordingApplication(std::shared_ptr<RuntimeScript> script, QString tag)
{
    return std::make_shared<RecordingApp>(std::move(script), std::move(tag));
}

// Calls the target's Update directly, so the message has been handled when this returns and goes
// to no other observer from here.
void Send(IObserver& target, int32_t code, const TObserverPtr& sender, TReportPayload payload)
{
    TReportMessage message = MakeReportMessage(code);
    message.Sender = sender;
    message.Payload = std::move(payload);
    target.Update(message);
}
