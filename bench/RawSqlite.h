#pragma once

// The raw side of the benchmarks' comparisons: SQLite's C API with no layer of ours.

#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace bench {

// Runs an SQL text on a raw SQLite handle; raises its error.
inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// A raw row's text column as a string ("" for Null).
inline QString ColumnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Steps a raw statement to its end reading every column as the value type it holds, as a
// reader of the rows would; resets it and answers the rows read.
inline int64_t ReadAll(sqlite3_stmt* statement)
{
    int64_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement, c)); break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                                           sqlite3_column_bytes(statement, c)));
                break;
            default: break;
            }
        }
    }
    sqlite3_reset(statement);
    return rows;
}

// An in-memory database made by the `schema` text, with `rows` rows added by the `insert`
// statement in one transaction: `bind(statement, i)` binds the values of row i. The caller
// closes it.
template <typename Bind>
sqlite3* RawMemoryDatabase(const char* schema, const char* insert, int rows, Bind bind)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Exec(db, schema);
    Exec(db, "BEGIN");
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, insert, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < rows; ++i) {
        bind(statement, i);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    Exec(db, "COMMIT");
    return db;
}

}  // namespace bench
