// Reading a query's rows into a record set and scanning them, against stepping
// the same SQLite statement; and equality filters on a kept-open set.
#include "platform/core/DateTime.h"
#include "platform/db/RecordSet.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <stdexcept>

namespace {

using lw::db::FieldDef;
using lw::db::FieldType;
using lw::db::RecordSet;

// Accepts the three codes that mean success for the calls made here: OK from open, exec and
// prepare, ROW or DONE from a step. Anything else becomes an exception with the connection's
// message.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// An in-memory table of `rows` customers-like rows: key, name, money (ten-thousandths), date serial, flag.
class ScanTable {
public:
    explicit ScanTable(int rows)
    {
        Check(sqlite3_open(":memory:", &FDb), FDb);
        // The transaction opened here stays open over all the inserts and is ended by the COMMIT
        // below, so the rows are not committed one by one.
        Check(sqlite3_exec(FDb,
                           "CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT, AMOUNT MONEY, OPENED DATETIME, ACTIVE BIT);"
                           "BEGIN;",
                           nullptr, nullptr, nullptr),
              FDb);
        sqlite3_stmt* insert = nullptr;
        Check(sqlite3_prepare_v2(FDb, "INSERT INTO T VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr), FDb);
        for (int i = 1; i <= rows; ++i) {
            const QByteArray name = QStringLiteral("Customer %1 of the scan").arg(i).toUtf8();
            sqlite3_bind_int(insert, 1, i);
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on
            // `name`, which is destroyed at the end of the pass.
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, int64_t(i) * 12345);
            // Dates repeat every 1,000 rows, from 43000 to 43999: row 999 gets 43999 and row 1000
            // gets 43000 again. The flag is 1 for odd keys, half of the rows.
            sqlite3_bind_double(insert, 4, 43000.0 + i % 1000);
            sqlite3_bind_int(insert, 5, i % 2);
            Check(sqlite3_step(insert), FDb);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Check(sqlite3_exec(FDb, "COMMIT;", nullptr, nullptr, nullptr), FDb);
        Check(sqlite3_prepare_v2(FDb, "SELECT ID, NAME, AMOUNT, OPENED, ACTIVE FROM T", -1, &FSelect, nullptr), FDb);
    }
    ~ScanTable()
    {
        // Finalized before closing, because sqlite3_close refuses a connection that still has a
        // prepared statement.
        sqlite3_finalize(FSelect);
        sqlite3_close(FDb);
    }

    sqlite3* Db() const { return FDb; }
    // One statement shared by both scans. Whoever steps it must reset it first, and two readers
    // cannot use it at the same time.
    sqlite3_stmt* Select() const { return FSelect; }

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FSelect = nullptr;
};

const ScanTable& TableOf(int rows)
{
    // Built on the first call; `rows` is ignored after that. Another registered size would scan
    // this same table and report a wrong number of items per second.
    static ScanTable table(rows);   // every registered size is 100,000
    return table;
}

// Sums filled by both scans, so that each reads all five columns. The 64-bit integers are needed:
// over 100,000 rows Money reaches about 6.17e13, far beyond 32 bits.
struct Totals {
    int64_t Ids = 0;
    int64_t NameLength = 0;
    int64_t Money = 0;
    double Days = 0;
    int64_t Active = 0;
};

void BM_ScanRaw(benchmark::State& state)
{
    const ScanTable& table = TableOf(int(state.range(0)));
    sqlite3_stmt* select = table.Select();
    for (auto _ : state) {
        Totals t;
        // Rewinds the statement, which the previous pass left at its end.
        sqlite3_reset(select);
        while (sqlite3_step(select) == SQLITE_ROW) {
            t.Ids += sqlite3_column_int64(select, 0);
            const unsigned char* name = sqlite3_column_text(select, 1);
            // The extra 1 matches the one in BM_ScanRecordSet. The names are plain ASCII, so bytes
            // here and UTF-16 units there agree: "Customer 1 of the scan" adds 22 + 1 = 23 in
            // both.
            t.NameLength += sqlite3_column_bytes(select, 1) + (name ? 1 : 0);
            t.Money += sqlite3_column_int64(select, 2);
            t.Days += sqlite3_column_double(select, 3);
            t.Active += sqlite3_column_int(select, 4);
        }
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a backend does with a result: fields from the statement, one typed row per step.
std::unique_ptr<RecordSet> ReadRecordSet(sqlite3_stmt* select)
{
    // Fields are defined before the rows, and the values of a row are appended in the same order
    // as the fields, which is also the column order of the SELECT.
    auto set = std::make_unique<RecordSet>();
    set->AddField(FieldDef{"ID", FieldType::Integer});
    set->AddField(FieldDef{"NAME", FieldType::String, 60});
    set->AddField(FieldDef{"AMOUNT", FieldType::Currency});
    set->AddField(FieldDef{"OPENED", FieldType::DateTime});
    set->AddField(FieldDef{"ACTIVE", FieldType::Boolean});
    sqlite3_reset(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
        QVector<Variant> row;
        row.reserve(5);
        row.append(Variant(sqlite3_column_int(select, 0)));
        // The text is copied into a QString, since SQLite's pointer is good only until the next
        // step.
        row.append(Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                             sqlite3_column_bytes(select, 1))));
        row.append(Variant(lw::Currency::FromRaw(sqlite3_column_int64(select, 2))));
        row.append(Variant::FromDate(sqlite3_column_double(select, 3)));
        row.append(Variant(sqlite3_column_int(select, 4) != 0));
        set->AppendRow(std::move(row));
    }
    return set;
}

void BM_ScanRecordSet(benchmark::State& state)
{
    const ScanTable& table = TableOf(int(state.range(0)));
    for (auto _ : state) {
        // Reading is inside the loop, so the time includes building the set, scanning it and
        // freeing it.
        std::unique_ptr<RecordSet> set = ReadRecordSet(table.Select());
        // Fields are looked up by name once per set, not once per row; the references follow the
        // set's current row as Next moves on, and must not outlive the set.
        const lw::db::Field& id = set->FieldByName("ID");
        const lw::db::Field& name = set->FieldByName("NAME");
        const lw::db::Field& amount = set->FieldByName("AMOUNT");
        const lw::db::Field& opened = set->FieldByName("OPENED");
        const lw::db::Field& active = set->FieldByName("ACTIVE");
        Totals t;
        for (set->First(); !set->Eof(); set->Next()) {
            t.Ids += id.AsInteger();
            t.NameLength += name.Value().ToString().size() + 1;
            t.Money += amount.AsCurrency().Raw();
            t.Days += opened.AsDateTime();
            t.Active += active.AsBoolean() ? 1 : 0;
        }
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanRecordSet)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1,000 "[COL]=value" filters (key, class name, owner: what the object model
// sets per bound object) on a 20,000-row set that stays open.
void BM_FilterCachedSet(benchmark::State& state)
{
    constexpr int Rows = 20000;
    constexpr int Filters = 1000;
    RecordSet set;
    set.AddField(FieldDef{"ObjectID", FieldType::Integer});
    set.AddField(FieldDef{"$ClassName", FieldType::String, 50});
    set.AddField(FieldDef{"OwnerID", FieldType::Integer});
    set.AddField(FieldDef{"Name", FieldType::String, 50});
    for (int i = 1; i <= Rows; ++i)
        set.AppendRow({i, QStringLiteral("TClass%1").arg(i % 40), i / 10, QStringLiteral("Object %1").arg(i)});
    QStringList texts;
    for (int i = 0; i < Filters; ++i) {
        switch (i % 3) {
        // Spreads the keys over the set instead of asking for neighbours: i = 3 gives 23757 %
        // 20000 + 1 = 3758. The result stays within 1 to 20000, so the key exists.
        case 0: texts << QStringLiteral("[ObjectID]=%1").arg((i * 7919) % Rows + 1); break;
        // Written in lower case while the rows hold "TClass", so a match needs a comparison that
        // ignores case.
        case 1: texts << QStringLiteral("[$ClassName]='tclass%1'").arg(i % 40); break;
        // No brackets around the name here, unlike the other two. Owners asked for run from 0 to
        // 1999; i = 2 gives 62, which has ten rows.
        default: texts << QStringLiteral("OwnerID=%1").arg((i * 31) % (Rows / 10)); break;
        }
    }
    int64_t seen = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            // The filter replaces the one before it, and the count is read at once so that the
            // filter's result is used.
            set.SetFilter(text);
            seen += set.RecordCount();
        }
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations() * Filters);
}
BENCHMARK(BM_FilterCachedSet)->Unit(benchmark::kMillisecond);

}  // namespace
