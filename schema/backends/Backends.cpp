/*
 * Chooses a database driver per connection: the parameters are tested anew on each Connect, so one
 * routing driver serves both kinds of server side by side.
 */
#include "schema/backends/Backends.h"

#include "platform/db/pg/PgAddress.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "schema/pg/PgServerAdmin.h"

namespace lw::schema {

RoutingDriver::RoutingDriver(std::shared_ptr<db::Driver> embedded, std::shared_ptr<db::Driver> postgreSql)
    : FEmbedded(std::move(embedded)), FPostgreSql(std::move(postgreSql))
{
}

std::unique_ptr<db::Session> RoutingDriver::Connect(const db::ConnectionParams& params)
{
    // Both drivers stay held, so either choice is ready.
    return (db::pg::SelectsPostgreSql(params) ? FPostgreSql : FEmbedded)->Connect(params);
}

std::shared_ptr<db::Driver> MakeRoutingDriver()
{
    return std::make_shared<RoutingDriver>(MakeDriver(), MakePgDriver());
}

}  // namespace lw::schema
