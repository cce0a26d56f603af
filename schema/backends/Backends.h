#pragma once

// The program's connections on either server: the embedded one by default, PostgreSQL
// for a "pg:" server or "Provider=PostgreSQL".

#include "platform/db/Backend.h"

#include <memory>

namespace lw::schema {

// Sends each connection to the driver of its server's kind.
class RoutingDriver final : public db::Driver {
public:
    RoutingDriver(std::shared_ptr<db::Driver> embedded, std::shared_ptr<db::Driver> postgreSql);
    std::unique_ptr<db::Session> Connect(const db::ConnectionParams& params) override;

private:
    std::shared_ptr<db::Driver> FEmbedded;
    std::shared_ptr<db::Driver> FPostgreSql;
};

// The embedded driver and the PostgreSQL one, each with its server's catalogue.
std::shared_ptr<db::Driver> MakeRoutingDriver();

}  // namespace lw::schema
