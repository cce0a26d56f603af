// Filling an object combo box: SetCollection of 10,000 vendors, each shown by
// the number and name of its linked person (preloaded by the aggregation path
// "Person"), sorted by the person's name. BM_ComboFillRaw is the same two texts
// per row from one SQLite join, sorted, into a QStringList; report the ratio.
#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/embedded/EmbeddedSchema.h"

#include "../BenchApplication.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using namespace lw::db;

// Both benchmarks build their tables from these texts, so the two times they report cover the same
// rows in the same order of insertion.
const char* const PersonsTable = "CREATE TABLE TEST_PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NUMBER VARCHAR(10), NAME VARCHAR(50))";
const char* const VendorsTable = "CREATE TABLE TEST_VENDORS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PERSON_ID INT)";
// Names out of number order, so the sort has work to do.
const char* const FillPersons = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO TEST_PERSONS (ID, NUMBER, NAME) "
                                "SELECT i, 'V' || i, 'Vendor ' || ((i * 7919) % %1) FROM n";
// Vendor i points at person i, so the join yields exactly one row per vendor. It copies the ids of
// TEST_PERSONS and therefore has to run after FillPersons.
const char* const FillVendors = "INSERT INTO TEST_VENDORS (ID, PERSON_ID) SELECT ID, ID FROM TEST_PERSONS";

// Qt needs a QApplication before the first widget is constructed. Repeated calls reach the same
// instance.
void EnsureApplication()
{
    bench::App();
}

void Exec(Connection& connection, const QString& sql)
{
    Command command(connection);
    command.SetCommandText(sql);
    command.Execute();
}

// Times creating the vendor collection together with handing it to the combo box. The database,
// the metadata and the combo box itself are made once, before the loop.
void BM_ComboFill(benchmark::State& state)
{
    const int rows = int(state.range(0));
    EnsureApplication();
    auto connection = std::make_unique<Connection>(lw::schema::MakeDriver());
    connection->Open(QStringLiteral("Initial Catalog=:memory:"));
    lw::schema::CreateTables(*connection);
    Exec(*connection, QString::fromUtf8(PersonsTable));
    Exec(*connection, QString::fromUtf8(VendorsTable));
    // Both %1 take the row count. With 10000 rows, persons 1, 2 and 3 are named Vendor 7919,
    // Vendor 5838 and Vendor 3757. The names stay distinct as long as the count is not a multiple
    // of 7919.
    Exec(*connection, QString::fromUtf8(FillPersons).arg(rows));
    Exec(*connection, QString::fromUtf8(FillVendors));
    // The vendor's link "Person" joins PersonID to the person's ObjectID, and the paths set on the
    // combo box below start with that link name. The classes go in before LoadMetadata so that it
    // finds them.
    lw::schema::InsertClasses(*connection,
                              {{"CTestPerson", "TEST_PERSONS", "Person", "B", "",
                                {{"ObjectID", "ID", "", true}, {"Number", "NUMBER", "", false}, {"Name", "NAME", "", false}},
                                {},
                                {}},
                               {"CTestVendor", "TEST_VENDORS", "Vendor", "B", "",
                                {{"ObjectID", "ID", "", true}, {"PersonID", "PERSON_ID", "", false}},
                                {{"Person", "CTestPerson", "PersonID", "ObjectID", "", "R", ""}},
                                {}}});
    TEZDataProvider provider(*connection);
    provider.LoadMetadata();

    TEZComboBoxEx combo;
    TEZCollectionSettings& settings = combo.EZCollectionSettings();
    settings.SetAggregationPaths({QStringLiteral("Person")});
    settings.SetDisplayProperties({QStringLiteral("Person.Number"), QStringLiteral("Person.Name")});
    settings.SetSortProperty(QStringLiteral("Person.Name"));
    settings.SetSorted(true);
    bool listed = true;
    for (auto _ : state) {
        auto vendors = TEzAggregableObjectCollection::Create(&provider, QStringLiteral("CTestVendor"));
        combo.SetCollection(vendors.get());
        benchmark::DoNotOptimize(combo.count());
        // The check below is kept out of the time as well. The combo box is given nullptr before
        // the collection is released, so it is not left pointing at freed objects.
        state.PauseTiming();   // freeing the objects is not the fill
        // One bad iteration keeps this false to the end. The tab shows that the first item carries
        // both display texts, number and name.
        listed = listed && combo.count() == rows && combo.itemText(0).contains(QLatin1Char('\t'));
        combo.SetCollection(nullptr);
        vendors.reset();
        state.ResumeTiming();
    }
    if (!listed)
        state.SkipWithError("the vendors were not listed");
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_ComboFill)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ComboFillRaw(benchmark::State& state)
{
    const int rows = int(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, PersonsTable, nullptr, nullptr, nullptr);
    sqlite3_exec(db, VendorsTable, nullptr, nullptr, nullptr);
    sqlite3_exec(db, QString::fromUtf8(FillPersons).arg(rows).toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, FillVendors, nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    // Prepared once outside the loop, so the raw time holds stepping, sorting and building strings
    // but no SQL parsing.
    sqlite3_prepare_v2(db, "SELECT P.NUMBER, P.NAME FROM TEST_VENDORS V JOIN TEST_PERSONS P ON P.ID = V.PERSON_ID ORDER BY P.NAME",
                       -1, &select, nullptr);
    qsizetype listed = 0;
    for (auto _ : state) {
        QStringList items;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The text is copied into a QString because SQLite's pointer is only good until the
            // next step.
            const auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                         sqlite3_column_bytes(select, c));
            };
            items << text(0) + QLatin1Char('\t') + text(1);
        }
        // Rewinds the statement so that the next iteration reads from the first row again.
        sqlite3_reset(select);
        listed = items.size();
        benchmark::DoNotOptimize(items);
    }
    // The statement goes first, since sqlite3_close refuses a handle that still has one.
    sqlite3_finalize(select);
    sqlite3_close(db);
    // Looks at the last iteration's count. If the select could not be prepared, stepping gives no
    // row, the count stays 0 and the run is reported as an error.
    if (listed != rows)
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_ComboFillRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
