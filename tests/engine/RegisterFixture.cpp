#include "RegisterFixture.h"

#include "platform/db/Command.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/Schema.h"

void RegisterFixture::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    const QString folder = FDir.path() + QStringLiteral("/server");
    const QString login = WithDemo() ? QStringLiteral("admin") : QStringLiteral("tester");
    if (WithDemo()) {
        lw::schema::CreateDatabase(folder, QStringLiteral("Books"), {true, QStringLiteral("admin-secret")});
    } else {
        lw::schema::CreateDatabase(folder, QStringLiteral("Books"), {});
        lw::db::embedded::EmbeddedServer::SetLogin(folder, login, QStringLiteral("admin-secret"));
    }
    auto catalog = std::make_shared<lw::db::embedded::ProcCatalog>();
    lw::schema::RegisterProcedures(*catalog);
    RegisterTestProcedures(*catalog);
    FConnection = std::make_unique<lw::db::Connection>(std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog));
    lw::db::ConnectionParams params;
    params.Server = folder;
    params.Database = QStringLiteral("Books");
    params.UserName = login;
    params.Password = QStringLiteral("admin-secret");
    FConnection->Open(params);
    FPrevious = lw::SetScreenServices(&FScreen);
    FGateway = std::make_unique<TAEDataProvider>(*FConnection);
}

void RegisterFixture::TearDown()
{
    FGateway.reset();
    lw::SetScreenServices(FPrevious);
    FConnection.reset();
}

void RegisterFixture::Exec(const QString& sql)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    command.Execute();
}

Variant RegisterFixture::Scalar(const QString& sql)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    lw::db::RecordSetPtr set = command.Open();
    return set->IsEmpty() ? Variant::Null() : set->Fields(0).Value();
}
