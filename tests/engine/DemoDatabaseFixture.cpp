#include "DemoDatabaseFixture.h"

#include "platform/db/Command.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/Schema.h"

namespace {
const QString Password = QStringLiteral("secret-of-the-tests");
}

void DemoDatabaseTest::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    FFolder = FDir.path() + QStringLiteral("/server");
    lw::schema::CreateDatabase(FFolder, QStringLiteral("Books"), {true, Password});
    FPrevious = lw::SetScreenServices(&FScreen);
}

void DemoDatabaseTest::TearDown()
{
    FSessions.clear();
    lw::SetScreenServices(FPrevious);
}

void DemoDatabaseTest::AddLogin(const QString& login, int employeeId)
{
    lw::db::embedded::EmbeddedServer::SetLogin(FFolder, login, Password);
    if (employeeId >= 0)
        Exec(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES (:Login, :Employee)"),
             {login, employeeId});
}

DemoDatabaseTest::Session& DemoDatabaseTest::SessionOf(const QString& login)
{
    Session& session = FSessions[login];
    if (!session.Connection) {
        session.Connection = std::make_unique<lw::db::Connection>(lw::schema::MakeDriver());
        lw::db::ConnectionParams params;
        params.Server = FFolder;
        params.Database = QStringLiteral("Books");
        params.UserName = login;
        params.Password = Password;
        session.Connection->Open(params);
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

void DemoDatabaseTest::Exec(const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(Admin());
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    command.Execute();
}

Variant DemoDatabaseTest::Scalar(const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(Admin());
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    lw::db::RecordSetPtr set = command.Open();
    set->First();
    return set->IsEmpty() ? Variant::Null() : set->Fields(0).Value();
}
