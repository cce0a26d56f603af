// The cost of running a parsed expression against doing the same arithmetic on
// Variant in plain C++: what a line total costs each time a document recomputes.

#include "platform/script/Interpreter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lw::script;

constexpr int Evaluations = 100000;

class LineResolver : public Resolver {
public:
    Variant Quantity = Variant(3);
    Variant Price = Variant(Currency::FromRaw(25000));

    bool Resolve(const QString& name, const Arguments&, Variant& value) override
    {
        if (name == u"Quantity")
            value = Quantity;
        else if (name == u"Price")
            value = Price;
        else
            return false;
        return true;
    }
};

void BM_EvaluateParsed(benchmark::State& state)
{
    LineResolver line;
    const Program program = Parse(QStringLiteral("Quantity * Price"));
    for (auto _ : state)
        for (int i = 0; i < Evaluations; ++i)
            benchmark::DoNotOptimize(Evaluate(program, line));
    state.SetItemsProcessed(state.iterations() * Evaluations);
}
BENCHMARK(BM_EvaluateParsed)->Unit(benchmark::kMillisecond);

// The text handed in each time, as the document evaluator does: a cache hit per run.
void BM_EvaluateText(benchmark::State& state)
{
    LineResolver line;
    Interpreter interpreter;
    const QString text = QStringLiteral("Quantity * Price");
    for (auto _ : state)
        for (int i = 0; i < Evaluations; ++i)
            benchmark::DoNotOptimize(interpreter.Evaluate(text, line));
    state.SetItemsProcessed(state.iterations() * Evaluations);
}
BENCHMARK(BM_EvaluateText)->Unit(benchmark::kMillisecond);

// The baseline: the two look-ups and the product, without the interpreter.
void BM_VariantArithmetic(benchmark::State& state)
{
    LineResolver line;
    const Arguments none;
    for (auto _ : state)
        for (int i = 0; i < Evaluations; ++i) {
            Variant quantity, price;
            line.Resolve(QStringLiteral("Quantity"), none, quantity);
            line.Resolve(QStringLiteral("Price"), none, price);
            benchmark::DoNotOptimize(quantity * price);
        }
    state.SetItemsProcessed(state.iterations() * Evaluations);
}
BENCHMARK(BM_VariantArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
