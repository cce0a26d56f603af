// The vendor balance detail's source over N payable lines of 100 vendors (bills and
// payments alternating) through the program's call path, against one SQLite query
// reading the same lines in the same order with the running balance summed in the loop.
#include "../BenchDatabase.h"
#include "../BenchTables.h"

#include "schema/ledger/Ledger.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// With 10,000 lines each vendor gets 100 of them.
constexpr int Vendors = 100;
// The latest entry date. The raw query sets its upper limit from it too, so both move together.
constexpr double LastDay = 46500;

struct VendorDatabase : bench::TablesBench {
    explicit VendorDatabase(int lines)
    {
        Create([&] { Fill(lines); });
    }

    // In bulk with SQL: the accounts, the vendors, and per payable line one entry of a
    // vendor in turn, odd ones bills (credit payable, debit expense), even ones payments
    // (debit payable, credit bank), over the days before LastDay.
    void Fill(int lines)
    {
        Run(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
        // The account ids 1, 2 and 3 are written as plain numbers in the vendor and line inserts
        // below, so they cannot be renumbered here alone.
        Run(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID) VALUES"
                           " (1, '2100', 'Payable', 'P', 'C', 1), (2, '5300', 'Supplies', 'X', 'D', 1), (3, '1010', 'Bank', 'B', 'D', 1)"));
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO V_VENDORS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) SELECT 1, 'V' || I, 'Vendor ' || I, 1 FROM N")
                .arg(Vendors));
        // Entry 1 is a bill of V2 on day 46499, entry 100 a payment of V1 on day 46400, and entry
        // 400 falls on LastDay itself. The vendors must already exist, as their ids are looked up
        // by code. The space after the SQL remainder sign matters: written as %2 it would be taken
        // for a placeholder by arg().
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SOURCE_NUMBER, DESCRIPTION,"
                           " SUBACCOUNT_ID, SUBACCOUNT_TYPE, STATUS)"
                           " SELECT I, 1, %2 - (I % 400), CASE I % 2 WHEN 1 THEN 'BE' ELSE 'PY' END, 'N' || I, 'Entry ' || I,"
                           " (SELECT ID FROM AE_PERSONS WHERE CODE = 'V' || (1 + I % %3)), 'V', 1 FROM N")
                .arg(lines)
                .arg(LastDay)
                .arg(Vendors));
        // One payable line per entry, carrying the vendor. A CASE without ELSE gives NULL, so just
        // one side is filled: entry 1 credits 1000000, entry 2 debits 400000. The header id is the
        // counter I, so its parity still tells bill from payment.
        Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT, SUBACCOUNT_ID)"
                           " SELECT ID, 1, CASE ID % 2 WHEN 0 THEN 400000 END, CASE ID % 2 WHEN 1 THEN 1000000 END, SUBACCOUNT_ID"
                           " FROM AE_GJ_HEADERS"));
        // The other half of each entry, with the same amount on the opposite side so that it
        // balances. It names no vendor. The table ends up with twice `lines` rows, of which
        // `lines` are payable ones, the number both benchmarks check for.
        Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT)"
                           " SELECT ID, CASE ID % 2 WHEN 1 THEN 2 ELSE 3 END, CASE ID % 2 WHEN 1 THEN 1000000 END,"
                           " CASE ID % 2 WHEN 0 THEN 400000 END FROM AE_GJ_HEADERS"));
    }

};

void BM_VendorBalanceDetail(benchmark::State& state)
{
    const int lines = int(state.range(0));
    VendorDatabase& db = bench::OfSize<VendorDatabase>(lines);
    bench::TimeSource(
        state, lines, "the detail did not list every payable line",
        [&] {
            // The end date has to lie after the last entry, since the check below demands that
            // every line is listed.
            return db.OpenProc(QStringLiteral("de_report_vendor_balance_detail"), {{QStringLiteral("@company_id"), 1},
                                                                                    {QStringLiteral("@dt_to"), QStringLiteral("12/31/2030")},
                                                                                    {QStringLiteral("@person"), QStringLiteral("ALL")}});
        },
        [&](const lw::db::RecordSet& set) { return set.RecordCount() == lines; });
}
BENCHMARK(BM_VendorBalanceDetail)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_VendorBalanceDetailRaw(benchmark::State& state)
{
    const int lines = int(state.range(0));
    VendorDatabase& db = bench::OfSize<VendorDatabase>(lines);
    bench::RawReader raw(db.File());
    // The loop reads these columns by position: 0 is the vendor id, 8 the credit and 9 the debit.
    // COALESCE turns the empty side into 0. Ordering by p.ID after the name keeps two vendors of
    // the same name apart, which the running balance relies on.
    const QString sql = QStringLiteral("SELECT p.ID, p.CODE, p.NAME, h.ID, h.ENTRY_DATE, h.OPERATION_TYPE, h.SOURCE_NUMBER,"
                                       " COALESCE(l.DESCRIPTION, h.DESCRIPTION), COALESCE(l.CREDIT, 0), COALESCE(l.DEBIT, 0) ")
                        + lw::schema::PersonLinesSql() + QStringLiteral(" ORDER BY p.NAME, p.ID, h.ENTRY_DATE, h.ID, l.ID");
    sqlite3_stmt* select = raw.Prepare(sql);
    if (!select) {
        state.SkipWithError(raw.Error());
        return;
    }
    // Bindings survive sqlite3_reset, so they are made once for all iterations. Number 3 gets no
    // value here, and SQLite treats an unbound parameter as NULL.
    sqlite3_bind_text(select, 1, "V", -1, SQLITE_STATIC);
    sqlite3_bind_int(select, 2, 1);
    // Day 47500, beyond every entry date.
    sqlite3_bind_double(select, 4, LastDay + 1000);
    for (auto _ : state) {
        int64_t balance = 0;
        int person = 0;
        int read = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // A new vendor id starts the balance again at zero. This works only because the rows
            // arrive grouped by vendor.
            if (sqlite3_column_int(select, 0) != person)
                balance = 0;
            person = sqlite3_column_int(select, 0);
            bench::ReadTexts(select, 1, 8);
            // Credit less debit, as suits a payable: a bill adds 1000000 and a payment takes off
            // 400000.
            balance += sqlite3_column_int64(select, 8) - sqlite3_column_int64(select, 9);
            benchmark::DoNotOptimize(balance);
            ++read;
        }
        sqlite3_reset(select);
        // A time taken over fewer or more lines would not be comparable, so the run is reported as
        // an error instead.
        if (read != lines) {
            state.SkipWithError("the query did not read every payable line");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_VendorBalanceDetailRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
