// The balance test the program runs once per start, over the books of 10,000 customers
// with 20 and with 200 journal lines each (200,000 and 2,000,000 lines): its cost does
// not grow with the journal. BM_BalanceCheck on the bigger books reports its time as a
// ratio to the smaller books' (ratio_to_200k_lines; the goal is at most 1.1).
#include "../../BenchSession.h"
#include "../../CustomerLedger.h"

#include "engine/tests/BalanceTest.h"
#include "engine/tests/TestResult.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <utility>

namespace {

struct CustomerBooks : bench::DemoBench {
    CustomerBooks(int customers, int linesPerCustomer)
    {
        sqlite3* db = CreateDemo();
        bench::AddCustomerLedger(db, customers, linesPerCustomer);
        CommitAndConnect(db, false);
    }
};

CustomerBooks& BooksOf(int customers, int linesPerCustomer)
{
    static std::map<std::pair<int, int>, std::unique_ptr<CustomerBooks>> books;
    auto& made = books[{customers, linesPerCustomer}];
    if (!made)
        made = std::make_unique<CustomerBooks>(customers, linesPerCustomer);
    return *made;
}

double SmallerBooksSeconds = 0;

void BM_BalanceCheck(benchmark::State& state)
{
    CustomerBooks& books = BooksOf(int(state.range(0)), int(state.range(1)));
    const std::unique_ptr<TBalanceTest> test = TBalanceTest::Create(*books.Gateway);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::unique_ptr<TTestResult> result = test->Run();
        if (!result || !result->Passed()) {
            state.SkipWithError("the books did not pass the balance test");
            return;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    if (state.range(1) == 20)
        SmallerBooksSeconds = seconds;
    else if (SmallerBooksSeconds > 0)
        state.counters["ratio_to_200k_lines"] = seconds / SmallerBooksSeconds;
    state.counters["journal_lines"] = double(state.range(0) * (state.range(1) / 2) * 2);
}
BENCHMARK(BM_BalanceCheck)
    ->Args({10000, 20})
    ->Args({10000, 200})
    ->ArgNames({"customers", "lines_per_customer"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
