#pragma once

#include "engine/operations/AEDataProvider.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/core/TestScreenServices.h"
#include "support/db/TestDatabase.h"

#include <map>
#include <memory>

// The demo database in a temporary server folder, connected as its admin; more
// logins can be made and connected, each with its own gateway.
class DemoDatabaseTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A login of the database's server, mapped to the employee (none when employeeId < 0).
    void AddLogin(const QString& login, int employeeId);
    // A connection and gateway for the login (made once; the admin's is the database's own).
    TAEDataProvider& GatewayOf(const QString& login);
    lw::db::Connection& ConnectionOf(const QString& login);
    TAEDataProvider& Gateway() { return GatewayOf(QStringLiteral("admin")); }
    lw::db::Connection& Admin() { return Connection(); }

    lw::test::ScriptedBoxes FBoxes;
    lw::test::TerminateRecorder FTerminations;
    lw::test::TestScreenServices FScreen{FBoxes, FTerminations};

private:
    struct Session {
        std::unique_ptr<lw::db::Connection> Own;   // none for the admin
        lw::db::Connection* Connection = nullptr;
        std::unique_ptr<TAEDataProvider> Gateway;
    };
    Session& SessionOf(const QString& login);

    lw::ScreenServices* FPrevious = nullptr;
    std::map<QString, Session> FSessions;
};
