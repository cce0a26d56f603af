/*
 * Prepares the demo database and a gateway for engine tests, by default with the journal tables
 * emptied, and offers ID lookups and a check of the posted ledger. The login, extra procedures and
 * keep-journal settings are read in SetUp, so they must be set before it runs.
 */
#include "EngineFixture.h"

void EngineTest::SetUp()
{
    OpenDatabase({.Demo = true, .InMemory = false, .Login = FLogin, .ExtraProcedures = FExtraProcedures});
    FPrevious = lw::SetScreenServices(&FScreen);
    FGateway = std::make_unique<TAEDataProvider>(Connection());
    // The order matters where rows refer to each other: AE_GJ_LINES holds header IDs in
    // OPERATION_ID, so it is emptied before AE_GJ_HEADERS.
    if (!FKeepDemoJournal)
        for (const char* table : {"DE_INVENTORY_CONTROL_JOURNAL", "AE_CHANGE_LOG", "AE_CLEARINGS", "AE_ADJUSTMENTS", "AE_CHECK_REGISTER", "AE_BILL_EXPENSE_ITEMS",
                                  "AE_BILLS", "AE_SCHEDULED_TASKS", "AE_GJ_LINES", "AE_GJ_HEADERS"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

void EngineTest::TearDown()
{
    FGateway.reset();
    lw::SetScreenServices(FPrevious);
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
    // COALESCE matters for one-sided entries: with debits of 100 and only null credits, 100 <>
    // NULL is not true and the entry would go uncounted.
    EXPECT_EQ(Scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT h.ID FROM AE_GJ_HEADERS h JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID"
                  " WHERE h.POSTED_DATE IS NOT NULL GROUP BY h.ID"
                  " HAVING SUM(COALESCE(l.DEBIT, 0)) <> SUM(COALESCE(l.CREDIT, 0))) u"))
                  .ToInt(),
              0)
        << "a posted entry does not balance";
    // The outer COALESCE turns the null sum of a ledger without posted lines into zero.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(l.DEBIT, 0)) - SUM(COALESCE(l.CREDIT, 0)), 0)"
                                    " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                    " WHERE h.POSTED_DATE IS NOT NULL"))
                  .ToCurrency(),
              Currency())
        << "the trial balance of the posted entries is not zero";
    // Counting in a subquery also catches a header with no lines, which the join in the first
    // query drops.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS h WHERE h.POSTED_DATE IS NOT NULL AND"
                                    " (SELECT COUNT(*) FROM AE_GJ_LINES l WHERE l.OPERATION_ID = h.ID) < 2"))
                  .ToInt(),
              0)
        << "a posted entry has fewer than two lines";
}
