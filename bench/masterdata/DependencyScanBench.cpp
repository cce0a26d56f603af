// The dependency scan of a customer with many documents against the raw SQLite reads of
// the same rows: the customer's row, then each table its links reach, one statement each.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "masterdata/lists/ObjectDestroyer.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// The demo database with one more customer and `documents` invoices made out to it.
struct ScanDatabase {
    // Dir comes before Folder because Folder is initialised from its path, and members are
    // initialised in the order of declaration. The directory and the database file in it are
    // removed when this object is destroyed.
    QTemporaryDir Dir;
    QString Folder = Dir.path() + QStringLiteral("/server");
    QString File;
    Variant Customer;

    explicit ScanDatabase(int documents)
    {
        bench::App();
        lw::schema::CreateDatabase(Folder, QStringLiteral("Bench"), {true, bench::BenchSecret, {}});
        File = lw::db::embedded::EmbeddedServer::DatabaseFile(Folder, QStringLiteral("Bench"));
        // The rows are written through a plain SQLite handle, which is closed again at the end of
        // the constructor; the benchmarks open their own connections to the file.
        sqlite3* db = nullptr;
        sqlite3_open(File.toUtf8().constData(), &db);
        // One transaction around all the inserts, as otherwise SQLite would commit, and sync the
        // file, for each statement.
        bench::Exec(db, "BEGIN");
        bench::Exec(db, "INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME) VALUES (1, 'C-BENCH', 'Bench Customer')");
        for (int i = 0; i < documents; ++i) {
            // Two statements run as one text. The document finds its customer by code, and the
            // invoice takes its DOCUMENT_ID from last_insert_rowid(), so it must directly follow
            // its document. For i = 3 the number is BN-3 and the total 1000003.
            const QByteArray sql =
                QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT,"
                               " DOC_STATUS_ID) SELECT 'CDEInvoice', 'BN-%1', 46000, ID, 1, %2, 2 FROM AE_PERSONS WHERE CODE = 'C-BENCH';"
                               "INSERT INTO DE_INVOICES (DOCUMENT_ID, SUBTOTAL, TAX_AMOUNT) VALUES (last_insert_rowid(), 0, 0)")
                    .arg(i)
                    .arg(1000000 + i)
                    .toUtf8();
            bench::Exec(db, sql.constData());
        }
        bench::Exec(db, "COMMIT");
        sqlite3_stmt* id = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID FROM AE_PERSONS WHERE CODE = 'C-BENCH'", -1, &id, nullptr);
        // The ID is looked up by code after the commit. If no person has that code, Customer stays
        // an empty Variant.
        if (sqlite3_step(id) == SQLITE_ROW)
            Customer = Variant(int(sqlite3_column_int(id, 0)));
        sqlite3_finalize(id);
        sqlite3_close(db);
    }
};

void BM_DependencyScan(benchmark::State& state)
{
    ScanDatabase& database = bench::OfSize<ScanDatabase>(int(state.range(0)));
    const Variant customer = database.Customer;
    // Opening the connection and loading the metadata happen before the loop and are not part of
    // the measured time.
    lw::db::Connection connection(lw::schema::MakeDriver());
    connection.Open(bench::DemoLoginParams(database.Folder));
    TEZDataProvider provider(connection);
    provider.LoadMetadata();
    int found = 0;
    for (auto _ : state) {
        // A new object and a new destroyer in each pass, so neither carries over dependencies
        // found in the pass before.
        std::unique_ptr<TEzAggregableObject> object = TEzAggregableObject::Create(&provider, QStringLiteral("CDECustomer"));
        object->SetObjectID(customer);
        TObjectDestroyer destroyer(object.get(), false, QStringLiteral("Customer"));
        // Reset in each pass, so after the loop it holds the count of the last pass and not a sum
        // over all of them.
        found = 0;
        for (int i = 0; i < destroyer.DependencyCount(); ++i)
            found += destroyer.Dependency(i)->Count();
    }
    // The counts of all dependencies together must equal the number of invoices, 1000 here. A
    // dependent row of another kind would fail the check just as a missing document would.
    if (found != state.range(0))
        state.SkipWithError("the scan missed documents");
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DependencyScan)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same rows straight from the same database file: the customer, then each table a
// link of the customer reaches (its documents, and the persons, bills, entries, checks,
// ship-tos, custom values, log and address rows the other links look at), one prepared
// statement a table.
void BM_DependencyScanRaw(benchmark::State& state)
{
    ScanDatabase& database = bench::OfSize<ScanDatabase>(int(state.range(0)));
    const Variant customer = database.Customer;
    bench::RawReader raw(database.File);
    // Each text takes the customer's ID as its single parameter ?1, which lets one call prepare
    // and bind the whole list.
    const char* const texts[] = {
        "SELECT * FROM V_CUSTOMERS WHERE ID = ?1",
        "SELECT * FROM AE_PERSONS WHERE PARENT_PERSON_ID = ?1",
        "SELECT * FROM DE_DOCUMENTS WHERE PERSON_ID = ?1",
        "SELECT * FROM AE_BILLS WHERE PERSON_ID = ?1",
        "SELECT * FROM DE_CUSTOM_FIELD_VALUES WHERE OWNER_ID = ?1",
        "SELECT * FROM V_SHIP_TOS WHERE CUSTOMER_ID = ?1",
        "SELECT * FROM AE_EVENT_LOG WHERE OBJECT_ID = ?1",
        "SELECT * FROM AE_GJ_HEADERS WHERE SUBACCOUNT_ID = ?1",
        "SELECT * FROM V_CUSTOMERS WHERE SHIP_TO_DEFAULT_ID = ?1",
        "SELECT * FROM V_CUSTOMERS WHERE SALES_PERSON_ID = ?1",
        "SELECT * FROM AE_CHECK_REGISTER WHERE SUBACCOUNT_ID = ?1",
        "SELECT * FROM AE_GJ_LINES WHERE SUBACCOUNT_ID = ?1",
        "SELECT * FROM DE_ADDRESSES WHERE ID = (SELECT ADDRESS_ID FROM AE_PERSONS WHERE ID = ?1)",
    };
    // Prepared and bound once, outside the loop, so the measure covers running the statements and
    // reading their rows but not parsing the SQL. An empty list means that preparing failed.
    const std::vector<sqlite3_stmt*> statements = raw.PrepareAll(texts, customer.ToInt64());
    if (statements.empty()) {
        state.SkipWithError(raw.Error());
        return;
    }
    int64_t documents = 0;
    for (auto _ : state) {
        documents = 0;
        // Adds up the rows of all the statements, not only those of DE_DOCUMENTS.
        for (sqlite3_stmt* statement : statements)
            documents += bench::ReadAll(statement);
    }
    // A lower bound and not an equality, because the customer's own row and other linked rows are
    // counted too: 1000 documents and the one customer already give 1001.
    if (documents < state.range(0))
        state.SkipWithError("not every document was read");
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DependencyScanRaw)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
