// The object model's services on 10,000 objects: a filter parsed once and
// evaluated against every object, and link aggregation (one read per linked
// class, joined in memory) against the same join done raw: one SQLite statement
// per linked table, joined in hash maps. BM_AggregateLinks reports its time as a
// ratio to BM_AggregateRaw.
#include "SampleInvoiceDatabase.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"
#include "objmodel/collections/FilterParser.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/demo/SampleClasses.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <unordered_map>
#include <utility>
#include <vector>
#include <memory>

namespace {

using namespace lw::db;

// BM_AggregateRaw inserts the same number of companies as Fill, so both joins are the same size.
// Invoices take their company as i % Companies + 1, which stays within the ids 1 to Companies that
// both loops insert.
constexpr int Companies = 100;

// Companies, `invoices` invoices spread over them, one line per invoice.
void Fill(Command& command, int invoices)
{
    for (int c = 1; c <= Companies; ++c) {
        // Parameters are addressed by position, counted in the order the placeholders stand in the
        // text: :ID is 0 and :Name is 1.
        command.SetCommandText(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (:ID, :Name)"));
        command.Params(0).Value = c;
        command.Params(1).Value = QStringLiteral("Company %1").arg(c);
        command.Execute();
    }
    command.SetCommandText(QStringLiteral("INSERT INTO TEST_INVOICES (ID, NUMBER, COMPANY_ID, AMOUNT) "
                                          "VALUES (:ID, :Number, :Company, :Amount)"));
    // The text is set once before the loop, so only the values change from row to row.
    for (int i = 1; i <= invoices; ++i) {
        command.Params(0).Value = i;
        // The number is padded to five digits: 7 gives INV-00007 and 10000 gives INV-10000. The
        // LIKE pattern in BM_FilterCollection counts on that leading zero, so invoice 10000 fails
        // it.
        command.Params(1).Value = QStringLiteral("INV-%1").arg(i, 5, 10, QLatin1Char('0'));
        // Invoice 1 goes to company 2, invoice 99 to company 100 and invoice 100 to company 1.
        // With 10,000 invoices each company gets 100.
        command.Params(2).Value = i % Companies + 1;
        // Raw amounts cycle through 500 values from 0 to 4,990,000; invoice 500 is back at zero.
        command.Params(3).Value = Currency::FromRaw(10000 * (i % 500));
        command.Execute();
    }
    // The line number is a literal 1 and takes no parameter, so :Description is position 1 and
    // :Quantity position 2. ID is not listed and is left to the database.
    command.SetCommandText(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, DESCRIPTION, QUANTITY) "
                                          "VALUES (:Invoice, 1, :Description, :Quantity)"));
    for (int i = 1; i <= invoices; ++i) {
        command.Params(0).Value = i;
        command.Params(1).Value = QStringLiteral("Line %1").arg(i);
        // Quantities run from 1 to 7: invoice 6 gets 7 and invoice 7 gets 1.
        command.Params(2).Value = double(i % 7 + 1);
        command.Execute();
    }
}

// The caller owns the connection and with it the data, since the database lives in memory only.
// All inserts share one transaction, which spares a commit for each of the 20,100 statements that
// 10,000 invoices take.
std::unique_ptr<Connection> OpenDatabase(int invoices)
{
    auto connection = bench::SampleInvoiceDatabase();
    connection->BeginTrans();
    Command command(*connection);
    Fill(command, invoices);
    connection->CommitTrans();
    return connection;
}

void BM_FilterCollection(benchmark::State& state)
{
    const int count = int(state.range(0));
    bench::LoadedDatabase database(OpenDatabase(count));
    auto invoices = TEzAggregableObjectCollection::Create(&database.Provider, QStringLiteral("CTestInvoice"));
    invoices->Load();
    TFilterParser parser;
    // Parsing happens once, ahead of the timed loop. Fill gives company 7 to invoices 6, 106, 206
    // and so on, and it does not set Memo, so the last term tests a value the inserts left out.
    parser.Parse(QStringLiteral("Number LIKE 'INV-0%1%' AND Amount > 100 OR CompanyID = 7 AND NOT Memo = 'x'"));
    int64_t matched = 0;
    for (auto _ : state) {
        // Reset on each pass, so the "matched" counter reports the hits of one pass and not a sum
        // that grows with the iteration count.
        matched = 0;
        for (int i = 0; i < invoices->ItemCount(); ++i)
            matched += parser.Condition()->Evaluate(invoices->Item(i)) ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_FilterCollection)->Arg(10000)->Unit(benchmark::kMillisecond);

// Carries the raw join's time from BM_AggregateRaw to BM_AggregateLinks. It stays 0 until the raw
// benchmark has run, so that one must be registered first; if a filter on the command line leaves
// it out, no ratio is reported.
double RawSecondsPerIteration = 0;

// The same join as the aggregator's with the least work: the invoices' keys at hand, as
// the loaded collection has them, then one statement per linked table joined in memory.
void BM_AggregateRaw(benchmark::State& state)
{
    const int count = int(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE COMPANY (ID INTEGER PRIMARY KEY, NAME VARCHAR(100));"
                 "CREATE TABLE TEST_INVOICES (ID INTEGER PRIMARY KEY, NUMBER VARCHAR(20), COMPANY_ID INT, AMOUNT MONEY);"
                 "CREATE TABLE TEST_INVOICE_LINES (ID INTEGER PRIMARY KEY AUTOINCREMENT, INVOICE_ID INT, LINE_NO INT,"
                 " DESCRIPTION VARCHAR(200), QUANTITY FLOAT);"
                 "CREATE INDEX TEST_INVOICE_LINES_INVOICE ON TEST_INVOICE_LINES (INVOICE_ID);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int c = 1; c <= Companies; ++c)
        sqlite3_exec(db, QStringLiteral("INSERT INTO COMPANY VALUES (%1, 'Company %1')").arg(c).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
    for (int i = 1; i <= count; ++i) {
        // arg() replaces every occurrence of the lowest marker, so the first call fills all four
        // %1 with the invoice id, the next fills the company and the last the quantity. One exec
        // runs both statements. The amount is a plain 0 because the raw join does not read it.
        sqlite3_exec(db,
                     QStringLiteral("INSERT INTO TEST_INVOICES VALUES (%1, 'INV-%1', %2, 0);"
                                    "INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, DESCRIPTION, QUANTITY)"
                                    " VALUES (%1, 1, 'Line %1', %3)")
                         .arg(i).arg(i % Companies + 1).arg(i % 7 + 1)
                         .toUtf8().constData(),
                     nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    std::vector<std::pair<int64_t, int64_t>> keys;   // invoice id, company id
    sqlite3_stmt* invoices = nullptr;
    sqlite3_stmt* companies = nullptr;
    sqlite3_stmt* lines = nullptr;
    // The keys are read before timing starts. An entry's index in the vector is what invoiceAt
    // refers to later.
    sqlite3_prepare_v2(db, "SELECT ID, COMPANY_ID FROM TEST_INVOICES ORDER BY ID", -1, &invoices, nullptr);
    while (sqlite3_step(invoices) == SQLITE_ROW)
        keys.emplace_back(sqlite3_column_int64(invoices, 0), sqlite3_column_int64(invoices, 1));
    sqlite3_finalize(invoices);
    // Both statements are prepared once and rewound after each pass, so the measured time holds
    // stepping and joining but no SQL compilation.
    sqlite3_prepare_v2(db, "SELECT ID, NAME FROM COMPANY", -1, &companies, nullptr);
    sqlite3_prepare_v2(db, "SELECT ID, INVOICE_ID, LINE_NO, DESCRIPTION, QUANTITY FROM TEST_INVOICE_LINES", -1, &lines, nullptr);
    int64_t joined = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Time is also summed by hand because BM_AggregateLinks needs it as a number for its
        // ratio; both benchmarks use the same clock.
        const auto start = std::chrono::steady_clock::now();
        joined = 0;
        // The maps are rebuilt on every pass since building them is part of the join being
        // measured.
        std::unordered_map<int64_t, QString> names;
        while (sqlite3_step(companies) == SQLITE_ROW)
            names.emplace(sqlite3_column_int64(companies, 0),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(companies, 1))));
        // A statement that has run to its end must be reset before the next pass can step it from
        // the first row again.
        sqlite3_reset(companies);
        std::unordered_map<int64_t, size_t> invoiceAt;
        invoiceAt.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            invoiceAt.emplace(keys[i].first, i);
            // Each invoice whose company is found counts as one link; one without a company would
            // be passed over and show up in the check on the total.
            const auto company = names.find(keys[i].second);
            if (company != names.end()) {
                benchmark::DoNotOptimize(company->second);
                ++joined;
            }
        }
        while (sqlite3_step(lines) == SQLITE_ROW) {
            // Column 1 is INVOICE_ID. A line whose invoice is not among the keys is skipped and
            // not counted.
            const auto invoice = invoiceAt.find(sqlite3_column_int64(lines, 1));
            if (invoice == invoiceAt.end())
                continue;
            // Text and quantity are converted although nobody reads them; DoNotOptimize keeps the
            // compiler from dropping that work.
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lines, 3))));
            benchmark::DoNotOptimize(sqlite3_column_double(lines, 4));
            ++joined;
        }
        sqlite3_reset(lines);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Statements have to be finalized before the close, because sqlite3_close refuses a connection
    // that still has some.
    sqlite3_finalize(companies);
    sqlite3_finalize(lines);
    sqlite3_close(db);
    // Each invoice has one company and one line, so 10,000 invoices must give 20,000 links. The
    // count is that of the last pass.
    if (joined != 2 * int64_t(count))
        state.SkipWithError("the join missed rows");
    RawSecondsPerIteration = seconds / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_AggregateRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

// Invoices loaded, then their companies and lines attached by the aggregator.
void BM_AggregateLinks(benchmark::State& state)
{
    const int count = int(state.range(0));
    bench::LoadedDatabase database(OpenDatabase(count));
    double seconds = 0;
    int64_t attached = 0;
    for (auto _ : state) {
        // Each pass gets a new collection, so none starts from one that an earlier pass has
        // already aggregated. Creating and loading it stays off both clocks.
        state.PauseTiming();
        auto invoices = TEzAggregableObjectCollection::Create(&database.Provider, QStringLiteral("CTestInvoice"));
        invoices->Load();
        for (int i = 0; i < invoices->ItemCount(); ++i)
            invoices->Item(i);   // loaded rows become objects on use: the loading is not the aggregation
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner block ends the aggregator's life before the clock is read, so its
            // destruction is measured too. It also has to go before invoices is reset, as it was
            // given a bare pointer to that collection.
            TEzObjectAggregator aggregator(invoices.get(), &database.Provider);
            aggregator.Aggregate(QStringLiteral("Company"), false);
            aggregator.Aggregate(QStringLiteral("Lines"), false);
            // Two children exist only once both Aggregate calls have run; their counts together
            // are the links attached.
            attached = int64_t(aggregator.Root()->Child(0)->Count() + aggregator.Root()->Child(1)->Count());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The collection is released while the timer is paused, so freeing the objects is not
        // charged to the aggregation.
        invoices.reset();
        state.ResumeTiming();
    }
    if (attached != 2 * int64_t(count))
        state.SkipWithError("the aggregator missed links");
    // Seconds per pass here divided by seconds per pass of the raw join: 0.030 against 0.020
    // reports 1.5. The test avoids a division by zero when the raw benchmark did not run.
    if (RawSecondsPerIteration > 0)
        state.counters["ratio_to_raw"] = seconds / double(state.iterations()) / RawSecondsPerIteration;
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_AggregateLinks)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
