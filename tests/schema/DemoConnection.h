#pragma once

#include "schema/Schema.h"

#include <memory>

namespace lw::schema {

// A connection to a database of the server folder as the demo's admin login.
inline std::unique_ptr<db::Connection> ConnectAsAdmin(const QString& folder, const QString& database, const char* password)
{
    auto connection = std::make_unique<db::Connection>(MakeDriver());
    db::ConnectionParams params;
    params.Server = folder;
    params.Database = database;
    params.UserName = QString::fromLatin1(DemoLogin);
    params.Password = QString::fromLatin1(password);
    connection->Open(params);
    return connection;
}

}  // namespace lw::schema
