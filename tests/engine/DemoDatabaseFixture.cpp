/*
 * Opens the demo database for a test, puts the test's screen services in place of the current
 * ones, and hands out one connection and gateway per login, created on first request and kept
 * until TearDown. AddLogin gives a new login the same password that SessionOf later connects with.
 */
#include "DemoDatabaseFixture.h"

namespace {
const QString Password = QString::fromLatin1(lw::test::TestDatabase::Password);
}

void DemoDatabaseTest::SetUp()
{
    OpenDatabase({.Demo = true, .InMemory = false});
    FPrevious = lw::SetScreenServices(&FScreen);
}

void DemoDatabaseTest::TearDown()
{
    // Within a session the gateway is the last member, so it is destroyed before the connection it
    // was built on.
    FSessions.clear();
    lw::SetScreenServices(FPrevious);
}

void DemoDatabaseTest::AddLogin(const QString& login, int employeeId)
{
    Db().SetLogin(login, Password);
    if (employeeId >= 0)
        Exec(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES (:Login, :Employee)"),
             {login, employeeId});
}

DemoDatabaseTest::Session& DemoDatabaseTest::SessionOf(const QString& login)
{
    Session& session = FSessions[login];
    if (!session.Connection) {
        if (login == Db().Login()) {
            session.Connection = &Connection();
        } else {
            session.Own = Db().Connect(login, Password);
            session.Connection = session.Own.get();
        }
        session.Gateway = std::make_unique<TAEDataProvider>(*session.Connection);
    }
    return session;
}

TAEDataProvider& DemoDatabaseTest::GatewayOf(const QString& login)
{
    return *SessionOf(login).Gateway;
}

lw::db::Connection& DemoDatabaseTest::ConnectionOf(const QString& login)
{
    return *SessionOf(login).Connection;
}
