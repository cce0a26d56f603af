#pragma once

#include "platform/db/Connection.h"
#include "schema/Schema.h"

#include <QString>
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

}  // namespace bench
