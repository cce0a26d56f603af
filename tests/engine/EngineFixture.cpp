#include "EngineFixture.h"

#include "platform/db/Command.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "schema/Schema.h"

void EngineTest::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    const QString folder = FDir.path() + QStringLiteral("/server");
    lw::schema::CreateDatabase(folder, QStringLiteral("Books"), {true, QStringLiteral("admin-secret")});
    auto catalog = std::make_shared<lw::db::embedded::ProcCatalog>();
    lw::schema::RegisterProcedures(*catalog);
    if (FExtraProcedures)
        FExtraProcedures(*catalog);
    FConnection = std::make_unique<lw::db::Connection>(std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog));
    lw::db::ConnectionParams params;
    params.Server = folder;
    params.Database = QStringLiteral("Books");
    params.UserName = QStringLiteral("admin");
    params.Password = QStringLiteral("admin-secret");
    FConnection->Open(params);
    FPrevious = lw::SetScreenServices(&FScreen);
    FGateway = std::make_unique<TAEDataProvider>(*FConnection);
    if (!FKeepDemoJournal)
        for (const char* table : {"AE_CHANGE_LOG", "AE_CLEARINGS", "AE_ADJUSTMENTS", "AE_CHECK_REGISTER", "AE_BILL_EXPENSE_ITEMS",
                                  "AE_BILLS", "AE_SCHEDULED_TASKS", "AE_GJ_LINES", "AE_GJ_HEADERS"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

void EngineTest::TearDown()
{
    FGateway.reset();
    lw::SetScreenServices(FPrevious);
    FConnection.reset();
}

Variant EngineTest::Scalar(const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    lw::db::RecordSetPtr set = command.Open();
    set->First();
    return set->Eof() ? Variant::Null() : set->Fields(0).Value();
}

void EngineTest::Exec(const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    command.Execute();
}

QString EngineTest::AccountId(const char* number)
{
    return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)})
        .ToString();
}

QString EngineTest::PersonId(const char* code)
{
    return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToString();
}

void EngineTest::ExpectLedgerSound()
{
    EXPECT_EQ(Scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT h.ID FROM AE_GJ_HEADERS h JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID"
                  " WHERE h.POSTED_DATE IS NOT NULL GROUP BY h.ID"
                  " HAVING SUM(COALESCE(l.DEBIT, 0)) <> SUM(COALESCE(l.CREDIT, 0)))"))
                  .ToInt(),
              0)
        << "a posted entry does not balance";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(l.DEBIT, 0)) - SUM(COALESCE(l.CREDIT, 0)), 0)"
                                    " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                    " WHERE h.POSTED_DATE IS NOT NULL"))
                  .ToCurrency(),
              Currency())
        << "the trial balance of the posted entries is not zero";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS h WHERE h.POSTED_DATE IS NOT NULL AND"
                                    " (SELECT COUNT(*) FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID) < 2"))
                  .ToInt(),
              0)
        << "a posted entry has fewer than two lines";
}
