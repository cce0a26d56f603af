#pragma once

#include "objmodel/core/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "schema/demo/SampleClasses.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <memory>
#include <utility>

namespace bench {

// An empty in-memory database with the schema and the sample invoice classes.
inline std::unique_ptr<lw::db::Connection> SampleInvoiceDatabase()
{
    auto connection = std::make_unique<lw::db::Connection>(lw::schema::MakeDriver());
    connection->Open(QStringLiteral("Initial Catalog=:memory:"));
    lw::schema::CreateTables(*connection);
    lw::schema::AddSampleInvoiceClasses(*connection);
    return connection;
}

// A filled database and a data provider over it with the class metadata loaded.
struct LoadedDatabase {
    explicit LoadedDatabase(std::unique_ptr<lw::db::Connection> connection)
        : Connection(std::move(connection)), Provider(*Connection)
    {
        Provider.LoadMetadata();
    }

    std::unique_ptr<lw::db::Connection> Connection;
    TEZDataProvider Provider;
};

}  // namespace bench
