// The object model's hot paths against the raw SQLite work of the same job:
// walking every row of a class reading every field, loading the class
// metadata, and binding row objects to their class.
#include "../RawSqlite.h"
#include "SampleInvoiceDatabase.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZObjectSet.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/demo/SampleClasses.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace lw::db;

// An in-memory database with the schema and `rows` invoice lines.
std::unique_ptr<Connection> OpenDatabase(int rows)
{
    // The company and invoice rows go in first, because the lines below refer to invoice 1, which
    // in turn refers to company 1.
    auto connection = bench::SampleInvoiceDatabase();
    Command command(*connection);
    command.SetCommandText(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
    command.Execute();
    command.SetCommandText(QStringLiteral("INSERT INTO TEST_INVOICES (ID, NUMBER, COMPANY_ID) VALUES (1, 'B-1', 1)"));
    command.Execute();
    // One transaction for all the lines, so that filling 10,000 rows does not commit after each
    // insert.
    connection->BeginTrans();
    command.SetCommandText(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, DESCRIPTION, QUANTITY, "
                                          "PRICE, AMOUNT) VALUES (1, :No, :Description, :Quantity, :Price, :Amount)"));
    for (int i = 0; i < rows; ++i) {
        command.Params(0).Value = i + 1;
        command.Params(1).Value = QStringLiteral("Line %1").arg(i);
        command.Params(2).Value = double(i % 7 + 1);
        command.Params(3).Value = Currency::FromRaw(12345 + i);
        command.Params(4).Value = Currency::FromRaw(54321 + i);
        command.Execute();
    }
    connection->CommitTrans();
    return connection;
}

const QStringList LineFields = {"ObjectID", "InvoiceID", "LineNo", "Description", "Quantity", "Price", "Amount"};

void BM_WalkObjectSet(benchmark::State& state)
{
    const int rows = int(state.range(0));
    bench::LoadedDatabase database(OpenDatabase(rows));
    int64_t read = 0;
    for (auto _ : state) {
        // The set is created again in each pass, so its creation and any reading it does are
        // measured along with the walk.
        auto set = TEZObjectSet::Create(&database.Provider, QStringLiteral("CTestInvoiceLine"));
        for (set->First(); !set->Eof(); set->Next())
            for (const QString& field : LineFields) {
                benchmark::DoNotOptimize(set->Row()->GetFieldValue(field));
                // Counts fields, not rows: 10,000 rows of 7 fields add 70,000 per pass, which is
                // why the check below multiplies by the size of LineFields.
                ++read;
            }
    }
    if (read != int64_t(state.iterations()) * rows * LineFields.size())
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_WalkObjectSet)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same rows read straight from SQLite: one prepared SELECT, every column
// taken as the value type it holds.
void BM_WalkRaw(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // A separate SQLite database with a table of the same columns, filled with the same values as
    // OpenDatabase writes, so both walks read equal data.
    sqlite3* db = bench::RawMemoryDatabase(
        "CREATE TABLE TEST_INVOICE_LINES (ID INTEGER PRIMARY KEY AUTOINCREMENT, INVOICE_ID INT, LINE_NO INT,"
        " DESCRIPTION VARCHAR(200), QUANTITY FLOAT, PRICE MONEY, AMOUNT MONEY)",
        "INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, DESCRIPTION, QUANTITY, PRICE, AMOUNT) VALUES (1, ?, ?, ?, ?, ?)",
        rows, [](sqlite3_stmt* insert, int i) {
            const QByteArray text = QStringLiteral("Line %1").arg(i).toUtf8();
            sqlite3_bind_int(insert, 1, i + 1);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, as the byte array is
            // gone once this callback returns.
            sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, double(i % 7 + 1));
            // Price and amount are bound as the same raw integers that the other fill passes to
            // Currency::FromRaw.
            sqlite3_bind_int64(insert, 4, 12345 + i);
            sqlite3_bind_int64(insert, 5, 54321 + i);
        });
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM TEST_INVOICE_LINES ORDER BY ID", -1, &select, nullptr);
    int64_t read = 0;
    // Here rows are added up over all passes, so the check compares with iterations times rows,
    // without a factor for the columns.
    for (auto _ : state)
        read += bench::ReadAll(select);
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (read != int64_t(state.iterations()) * rows)
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_WalkRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

// 200 more classes, each with eight fields, a master link and a detail link.
QVector<lw::schema::ClassSpec> ManyClasses(int count)
{
    // Class i is named CBench followed by i, on table BENCH_i, so names and tables do not clash.
    // Only class descriptions are made here; they reach the database when the caller inserts them.
    QVector<lw::schema::ClassSpec> classes;
    for (int i = 0; i < count; ++i) {
        lw::schema::ClassSpec c;
        c.Name = QStringLiteral("CBench%1").arg(i);
        c.DbName = QStringLiteral("BENCH_%1").arg(i);
        c.Fields.append({QStringLiteral("ObjectID"), QStringLiteral("ID"), QString(), true});
        for (int f = 0; f < 7; ++f)
            c.Fields.append({QStringLiteral("Field%1").arg(f), QStringLiteral("FIELD_%1").arg(f)});
        c.Fields.append({QStringLiteral("CompanyID"), QStringLiteral("COMPANY_ID")});
        // The master link goes from this class's CompanyID to the ObjectID of CDECompany. The
        // detail link runs the other way, from this class's ObjectID to the InvoiceID of the
        // lines.
        c.MasterLinks.append({QStringLiteral("Company"), QStringLiteral("CDECompany"), QStringLiteral("CompanyID"),
                              QStringLiteral("ObjectID"), QString(), QStringLiteral("R"), QString()});
        c.DetailLinks.append({QStringLiteral("Lines"), QStringLiteral("CTestInvoiceLine"), QStringLiteral("ObjectID"),
                              QStringLiteral("InvoiceID"), QString(), QStringLiteral("V"), QString()});
        classes.append(c);
    }
    return classes;
}

void BM_LoadMetadata(benchmark::State& state)
{
    auto connection = OpenDatabase(0);
    const QVector<lw::schema::ClassSpec> classes = ManyClasses(200);
    // The classes must be in the database before the loop, since LoadMetadata reads them from
    // there.
    lw::schema::InsertClasses(*connection, classes);
    TEZDataProvider provider(*connection);
    for (auto _ : state) {
        // The same provider loads its metadata anew in each pass, and the measure covers this load
        // together with creating one object of each added class.
        provider.LoadMetadata();
        // Every class bound once: the per-class reading of the cache.
        for (const lw::schema::ClassSpec& c : classes)
            benchmark::DoNotOptimize(TEZObject::Create(&provider, c.Name));
    }
    // Items are the 200 added classes, although the load also reads those that were in the schema
    // already.
    state.SetItemsProcessed(int64_t(state.iterations()) * classes.size());
}
BENCHMARK(BM_LoadMetadata)->Unit(benchmark::kMillisecond);

void BM_BindRowObjects(benchmark::State& state)
{
    const int count = int(state.range(0));
    bench::LoadedDatabase database(OpenDatabase(0));
    // Alternates between two classes, even i taking the invoice line and odd i the customer, so
    // successive objects never share a class. With 10,000 objects each class is bound 5,000 times
    // per pass.
    for (auto _ : state)
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(TEZObject::Create(&database.Provider, i % 2 ? QStringLiteral("CDECustomer")
                                                                        : QStringLiteral("CTestInvoiceLine")));
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_BindRowObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
