/*
 * Gives database tests a fresh embedded server in a temporary folder, with an open connection to
 * it. SetUp creates the server, the login and the database in that order, then the driver, and
 * opens the first connection through OpenConnection. Tests can call OpenConnection again for
 * further connections, which share the one driver.
 */
#pragma once

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/ProcCatalog.h"
#include "support/db/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace lw::db::testing {

// The procedures made only to test the layer.
std::shared_ptr<ProcCatalog> TestCatalog();

// A temporary embedded server with one login and one empty database, and a
// connection to it.
class EmbeddedFixture : public ::testing::Test {
protected:
    static constexpr const char* Login = "tester";
    static constexpr const char* Password = "fixture-only-secret";
    static constexpr const char* DatabaseName = "TestDb";

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(FDir.isValid());
        FFolder = FDir.path() + QStringLiteral("/server");
        embedded::EmbeddedServer::CreateServer(FFolder);
        embedded::EmbeddedServer::SetLogin(FFolder, QString::fromLatin1(Login), QString::fromLatin1(Password));
        embedded::EmbeddedServer::CreateDatabase(FFolder, QString::fromLatin1(DatabaseName));
        FDriver = std::make_shared<embedded::EmbeddedDriver>(TestCatalog());
        FConnection = OpenConnection();
    }

    // The defaults match the login made in SetUp; a test can pass others to try a different login.
    // The caller owns the returned connection.
    std::unique_ptr<Connection> OpenConnection(const QString& login = QString::fromLatin1(Login),
                                               const QString& password = QString::fromLatin1(Password))
    {
        auto connection = std::make_unique<Connection>(FDriver);
        ConnectionParams params;
        // For the embedded driver the server name is the folder path.
        params.Server = FFolder;
        params.Database = QString::fromLatin1(DatabaseName);
        params.UserName = login;
        params.Password = password;
        connection->Open(params);
        return connection;
    }

    // Members are destroyed in reverse order, so the connection goes before the fixture's hold on
    // the driver, and the folder is removed last. Keep this order when adding members.
    QTemporaryDir FDir;
    QString FFolder;
    std::shared_ptr<embedded::EmbeddedDriver> FDriver;
    std::unique_ptr<Connection> FConnection;
};

}  // namespace lw::db::testing
