#pragma once

#include "engine/AEDataProvider.h"
#include "platform/db/Connection.h"
#include "support/core/TestScreenServices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// The demo database in a temporary server folder, connected as its admin; more
// logins can be made and connected, each with its own gateway.
class DemoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A login of the embedded server, mapped to the employee (none when employeeId < 0).
    void AddLogin(const QString& login, int employeeId);
    // A connection and gateway for the login (made once).
    TAEDataProvider& GatewayOf(const QString& login);
    lw::db::Connection& ConnectionOf(const QString& login);
    TAEDataProvider& Gateway() { return GatewayOf(QStringLiteral("admin")); }
    lw::db::Connection& Admin() { return ConnectionOf(QStringLiteral("admin")); }

    // Runs a statement on the admin's connection.
    void Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});

    QString FFolder;
    lw::test::ScriptedBoxes FBoxes;
    lw::test::TerminateRecorder FTerminations;
    lw::test::TestScreenServices FScreen{FBoxes, FTerminations};

private:
    struct Session {
        std::unique_ptr<lw::db::Connection> Connection;
        std::unique_ptr<TAEDataProvider> Gateway;
    };
    Session& SessionOf(const QString& login);

    QTemporaryDir FDir;
    lw::ScreenServices* FPrevious = nullptr;
    std::map<QString, Session> FSessions;
};
