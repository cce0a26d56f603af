#pragma once

#include "RawSqlite.h"
#include "platform/db/Connection.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// The password the benchmarks give the databases they create.
inline const QString BenchSecret = QStringLiteral("bench-secret");

// Log-on values for a database a benchmark created on an embedded server folder, as the demo login.
inline lw::db::ConnectionParams DemoLoginParams(const QString& server, const QString& database = QStringLiteral("Bench"),
                                                const QString& password = BenchSecret)
{
    lw::db::ConnectionParams params;
    params.Server = server;
    params.Database = database;
    params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
    params.Password = password;
    return params;
}

// The bench's database of a size, made on first use and kept for the run.
template <typename Database>
Database& OfSize(int size)
{
    static std::map<int, std::unique_ptr<Database>> databases;
    auto& database = databases[size];
    if (!database)
        database = std::make_unique<Database>(size);
    return *database;
}

// A bench's database file opened read-only with the SQLite C API, for the raw side of a
// comparison. The statements it prepared are finalized, and the handle closed, when it goes.
class RawReader {
public:
    explicit RawReader(const QString& file) { sqlite3_open_v2(file.toUtf8().constData(), &FDb, SQLITE_OPEN_READONLY, nullptr); }
    ~RawReader()
    {
        for (sqlite3_stmt* statement : FStatements)
            sqlite3_finalize(statement);
        sqlite3_close(FDb);
    }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    // The prepared statement; nullptr when it does not prepare (Error() says why).
    sqlite3_stmt* Prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(FDb, sql, -1, &statement, nullptr) != SQLITE_OK)
            return nullptr;
        FStatements.push_back(statement);
        return statement;
    }
    sqlite3_stmt* Prepare(const QString& sql) { return Prepare(sql.toUtf8().constData()); }

    // Every text prepared with `key` bound to its ?1; empty when one does not prepare.
    template <typename Texts>
    std::vector<sqlite3_stmt*> PrepareAll(const Texts& texts, int64_t key)
    {
        std::vector<sqlite3_stmt*> statements;
        for (const auto& text : texts) {
            sqlite3_stmt* statement = Prepare(text);
            if (!statement)
                return {};
            sqlite3_bind_int64(statement, 1, key);
            statements.push_back(statement);
        }
        return statements;
    }

    const char* Error() const { return sqlite3_errmsg(FDb); }

private:
    sqlite3* FDb = nullptr;
    std::vector<sqlite3_stmt*> FStatements;
};

// Steps a raw statement to its end handing each row to `step`, then resets it.
template <typename Step>
void StepAll(sqlite3_stmt* statement, Step step)
{
    while (sqlite3_step(statement) == SQLITE_ROW)
        step(statement);
    sqlite3_reset(statement);
}

// Times `step` over every row of `sql` on the file once per iteration, counting `items` a run;
// skips with SQLite's error when the statement does not prepare.
template <typename Step>
void TimeRawRows(benchmark::State& state, const QString& file, const char* sql, int64_t items, Step step)
{
    RawReader raw(file);
    sqlite3_stmt* select = raw.Prepare(sql);
    if (!select) {
        state.SkipWithError(raw.Error());
        return;
    }
    for (auto _ : state)
        StepAll(select, step);
    state.SetItemsProcessed(state.iterations() * items);
}

// Reads the text columns from..to-1 of a raw row, as a reader that only keeps texts would.
inline void ReadTexts(sqlite3_stmt* statement, int from, int to)
{
    for (int c = from; c < to; ++c)
        benchmark::DoNotOptimize(sqlite3_column_type(statement, c) == SQLITE_TEXT ? sqlite3_column_text(statement, c) : nullptr);
}

}  // namespace bench
