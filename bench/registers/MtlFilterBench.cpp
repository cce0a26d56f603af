// "ae_mtl_filter" over 100,000 journal lines selecting one debit amount through the
// custom filter's fragment, against the same lines through the simple "debit" value in
// the same run. The fragment is parsed once per call and runs in SQL: within 1.5x.
#include "../BenchDatabase.h"
#include "../BenchSession.h"
#include "../LedgerLines.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

struct MtlDatabase : bench::DemoBench {

    explicit MtlDatabase(int lines)
    {
        bench::CreateLedgerDatabase(Folder, lines);
        Connect(false);
    }
};

// The lines of the 25 days debiting 123.00, by the named filter value.
void RunFilter(benchmark::State& state, const QString& name, const Variant& value)
{
    MtlDatabase& database = bench::OfSize<MtlDatabase>(int(state.range(0)));
    const Variant to = Variant::FromDate(std::floor(lw::Today()));
    const Variant from = Variant::FromDate(std::floor(lw::Today()) - 25);
    int rows = 0;
    for (auto _ : state) {
        lw::db::RecordSetPtr set;
        Variant result;
        database.Gateway->OpenProc(set, QStringLiteral("ae_mtl_filter"), QStringLiteral("dt_from;dt_to;") + name, {from, to, value}, result);
        rows = set ? set->RecordCount() : 0;
        benchmark::DoNotOptimize(rows);
    }
    // 100 entries of the bench lines carry each amount.
    if (rows < state.range(0) / 1000)
        state.SkipWithError("the amount's lines are not listed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MtlCustomFilter(benchmark::State& state)
{
    RunFilter(state, QStringLiteral("custom_filter"), QStringLiteral(" (gjd.DEBIT_AMOUNT =123)"));
}
BENCHMARK(BM_MtlCustomFilter)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MtlSimpleFilter(benchmark::State& state)
{
    RunFilter(state, QStringLiteral("debit"), lw::Currency::FromInt(123));
}
BENCHMARK(BM_MtlSimpleFilter)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
