#pragma once

#include "platform/db/Connection.h"
#include "schema/tables/Schema.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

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

}  // namespace bench
