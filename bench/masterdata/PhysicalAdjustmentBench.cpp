// Choosing a product group of 2,000 branch inventory items on the physical adjustment page
// (lines built, grid not painted) against one raw SQLite read of what the page shows of them:
// the item, its branch stock, units, stock relation and purchase cost.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../BenchManage.h"
#include "masterdata/items/frmPhysicalAdjustment.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

namespace {

// The demo database with a product group under the branch root holding `items` parts,
// each counted in EA and stocked by the dozen.
struct GroupDatabase : bench::ManagedDemoBench {
    // The item ID of the product group. The raw benchmark binds it to select the group's items.
    qint64 Group = 0;

    explicit GroupDatabase(int items)
    {
        sqlite3* db = CreateDemo();
        // The group is hung under the item of company 1 that is marked as branch inventory, which
        // the demo data has to contain for a row to be inserted.
        bench::Exec(db, "INSERT INTO DE_ITEMS (CLASS_NAME, NUMBER, DESCRIPTION, STATUS, COMPANY_ID, SUB_ITEM_OF_ID)"
                        " SELECT 'CDEProductGroup', 'BENCH', 'Bench group', 1, 1, ITEM_ID FROM DE_BRANCH_ITEMS"
                        " WHERE COMPANY_ID = 1 AND IS_BRANCH_INV = 1");
        // Read at once, before another insert on this handle replaces the value.
        Group = sqlite3_last_insert_rowid(db);
        // Runs one insert and returns the ID of the row it made, which the next inserts refer to.
        // An INSERT from a SELECT that matches nothing leaves last_insert_rowid() at the earlier
        // row, so the unit codes EA and DZ and the account 1300 must exist in the demo data.
        const auto run = [db](const QString& sql) {
            bench::Exec(db, sql.toUtf8().constData());
            return sqlite3_last_insert_rowid(db);
        };
        run(QStringLiteral("INSERT INTO DE_PRODUCT_GROUPS (ITEM_ID, GROUP_NAME) VALUES (%1, 'Bench group')").arg(Group));
        for (int i = 0; i < items; ++i) {
            // QString::arg replaces both places of %1 with i and then %2 with the group: item 5
            // becomes number B-5 with the description "Bench part 5".
            const qint64 item = run(QStringLiteral("INSERT INTO DE_ITEMS (CLASS_NAME, NUMBER, DESCRIPTION, TAX_CODE_ID, STATUS, COMPANY_ID,"
                                                   " SUB_ITEM_OF_ID) VALUES ('CDEBranchInventoryItem', 'B-%1', 'Bench part %1', 1, 1, 1, %2)")
                                        .arg(i)
                                        .arg(Group));
            // The rows form a chain: item, measurable item, inventory item, branch inventory item.
            // Each one holds the ID of the one before, so the inserts have to keep this order.
            const qint64 measurable = run(
                QStringLiteral("INSERT INTO DE_MEASURABLE_ITEMS (ITEM_ID, UOM_ID) SELECT %1, ID FROM DE_UOMS WHERE CODE = 'EA'").arg(item));
            run(QStringLiteral("INSERT INTO DE_UOM_RELATIONS (MEASURABLE_ITEM_ID, UOM_ID, RATIO) SELECT %1, ID, 1 FROM DE_UOMS WHERE CODE = 'EA'")
                    .arg(measurable));
            // The relation with ratio 12 is the one whose ID is kept, since the inventory item
            // below uses it as its stock unit. The EA relation with ratio 1 is only stored.
            const qint64 dozen = run(
                QStringLiteral("INSERT INTO DE_UOM_RELATIONS (MEASURABLE_ITEM_ID, UOM_ID, RATIO) SELECT %1, ID, 12 FROM DE_UOMS WHERE CODE = 'DZ'")
                    .arg(measurable));
            const qint64 performer =
                run(QStringLiteral("INSERT INTO DE_PERFORMER_INFOS (PURCHASE_DESCRIPTION, PURCHASE_COST) VALUES ('Bench part', 8000)"));
            const qint64 inventory = run(QStringLiteral("INSERT INTO DE_INVENTORY_ITEMS (MEASURABLE_ITEM_ID, INVENTORY_ASSETS_ACCOUNT_ID,"
                                                        " STOCK_UOM_RELATION_ID, PERFORMER_INFO_ID) SELECT %1, ACCOUNT_ID, %2, %3"
                                                        " FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1300'")
                                             .arg(measurable)
                                             .arg(dozen)
                                             .arg(performer));
            // Stored quantities cycle through 50 values: items 0 and 50 get 0, item 1 gets 10000
            // and item 49 gets 490000.
            run(QStringLiteral("INSERT INTO DE_BRANCH_INVENTORY_ITEMS (INVENTORY_ITEM_ID, QTY_ON_HAND) VALUES (%1, %2)")
                    .arg(inventory)
                    .arg(qint64(i % 50) * 10000));
        }
        // The inserts are committed before the provider is used, and the manager installed next is
        // built on that provider.
        CommitAndConnect(db, true);
        Install(std::make_unique<TBenchManage>(nullptr, Provider.get(), false));
    }
};

// Returns the first combo record whose item has the given number, passing over records without an
// item, or null when none matches. The combo keeps the item; the caller only borrows it.
TEzAggregableObject* ComboItem(TEZComboBoxEx* combo, const QString& number)
{
    for (int i = 0; i < combo->ItemRecordCount(); ++i)
        if (TEzAggregableObject* item = combo->GetItemRecord(i).Item)
            if (item->GetPropertyByName(QStringLiteral("Number"))->GetAsString() == number)
                return item;
    return nullptr;
}

void BM_PhysicalAdjustmentGroup(benchmark::State& state)
{
    GroupDatabase& database = bench::OfSize<GroupDatabase>(int(state.range(0)));
    (void)database;
    size_t lines = 0;
    // Timed by hand: the page is made and freed around each pick, outside the measure.
    for (auto _ : state) {
        auto page = std::make_unique<TfrmPhysicalAdjustment>();
        TEzAggregableObject* group = ComboItem(page->cbSubItems, QStringLiteral("BENCH"));
        if (!group) {
            state.SkipWithError("the group is not offered");
            return;
        }
        // Started only after the page is built and the group found, so just the selection is
        // timed.
        QElapsedTimer timer;
        timer.start();
        page->cbSubItems->SelectObject(group);
        // Google Benchmark expects seconds here: 25,000,000 ns are reported as 0.025. The page is
        // freed at the end of the pass, after the time has been taken.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        lines = page->Lines().size();
    }
    // Checks the last pass only: choosing the group must have given one line per item, 2000 here.
    if (lines != size_t(state.range(0)))
        state.SkipWithError("the group's items are not all listed");
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
// UseManualTime makes the benchmark report the times set in the loop instead of its own clock,
// which would include making and freeing the page.
BENCHMARK(BM_PhysicalAdjustmentGroup)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PhysicalAdjustmentGroupRaw(benchmark::State& state)
{
    GroupDatabase& database = bench::OfSize<GroupDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    // The LEFT JOINs keep an item in the result even when its stock, unit or cost row is absent.
    // SU is the unit the item is counted in and RU the unit it is stocked in, so a seeded item
    // reads EA, DZ and ratio 12.
    sqlite3_stmt* select = raw.Prepare(
        "SELECT I.ID, I.NUMBER, I.DESCRIPTION, B.ID, B.QTY_ON_HAND, M.UOM_ID, SU.CODE, V.STOCK_UOM_RELATION_ID, R.UOM_ID, RU.CODE,"
        " R.RATIO, P.PURCHASE_COST, V.INVENTORY_ASSETS_ACCOUNT_ID FROM DE_ITEMS I JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID"
        " LEFT JOIN DE_UOMS SU ON SU.ID = M.UOM_ID LEFT JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
        " LEFT JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID"
        " LEFT JOIN DE_UOM_RELATIONS R ON R.ID = V.STOCK_UOM_RELATION_ID"
        " LEFT JOIN DE_UOMS RU ON RU.ID = R.UOM_ID LEFT JOIN DE_PERFORMER_INFOS P ON P.ID = V.PERFORMER_INFO_ID"
        " WHERE I.SUB_ITEM_OF_ID = ?1 ORDER BY I.ID");
    if (!select) {
        state.SkipWithError(raw.Error());
        return;
    }
    // Bound once before the loop; the same statement is then run again in each pass with this
    // value.
    sqlite3_bind_int64(select, 1, database.Group);
    int64_t rows = 0;
    for (auto _ : state)
        rows = bench::ReadAll(select);
    if (rows != state.range(0))
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PhysicalAdjustmentGroupRaw)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
