#pragma once

#include "platform/db/Backend.h"

#include <QString>
#include <memory>

namespace lw::test {

// A driver whose sessions are another driver's but say they are PostgreSQL's, for what the
// program decides by the back end alone (no PostgreSQL server needed). A "pg:…" server is
// served by `server` of the inner driver when one is given.
std::shared_ptr<db::Driver> SeenAsPostgreSql(std::shared_ptr<db::Driver> inner, const QString& server = {});

}  // namespace lw::test
