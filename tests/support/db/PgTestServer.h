#pragma once

#include "support/core/TestBackend.h"

#include <QString>
#include <optional>

namespace lw::test {

// The throwaway PostgreSQL cluster a test run started for itself (scripts/test with
// LW_TEST_BACKEND=pg): its socket folder LW_TEST_PG_HOST, port LW_TEST_PG_PORT, superuser
// LW_TEST_PG_USER and that user's password in the file LW_TEST_PG_PASSWORD_FILE.
struct PgTestServer {
    QString Host;
    int Port = 0;
    QString User;
    QString Password;

    // nullopt when the run has no cluster.
    static std::optional<PgTestServer> FromEnvironment();
    // The program's name of the server: "pg:/folder[:port]".
    QString ServerName() const;
};

}  // namespace lw::test
