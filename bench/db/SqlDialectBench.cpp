// The PostgreSQL dialect on the distinct texts of making the demo database, each translated
// once before timing: a cached translation against a hash lookup of the same texts.
#include "../BenchTables.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"

#include <QHash>
#include <QSet>
#include <benchmark/benchmark.h>

namespace {

using namespace lw::db;

QSet<QString> Recorded;

void Record(const QString& text)
{
    Recorded.insert(text);
}

// The texts the demo's making runs that have a PostgreSQL form (the embedded server's own
// texts have none).
const QStringList& DemoTexts()
{
    static const QStringList texts = [] {
        SqlDialect::SetRecorder(&Record);
        bench::TablesBench demo;
        demo.Create([&] { lw::schema::AddDemoData(*demo.Connection); });
        SqlDialect::SetRecorder(nullptr);
        QStringList list;
        for (const QString& text : std::as_const(Recorded)) {
            try {
                TranslateForPostgreSql(text);
                list.append(text);
            } catch (const DatabaseError&) {
            }
        }
        return list;
    }();
    return texts;
}

void BM_SqlDialect(benchmark::State& state)
{
    const QStringList& texts = DemoTexts();
    SqlDialect dialect(SqlTarget::PostgreSql);
    for (const QString& text : texts)
        dialect.Translate(text);
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(dialect.Translate(text).Sql.size());
    state.SetItemsProcessed(state.iterations() * texts.size());
    state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_SqlDialect);

void BM_SqlDialect_HashLookup(benchmark::State& state)
{
    const QStringList& texts = DemoTexts();
    QHash<QString, QString> translated;
    for (const QString& text : texts)
        translated.insert(text, text);
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(translated.constFind(text)->size());
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_SqlDialect_HashLookup);

}  // namespace
