// The ledger's custom filter on the database side: only the dialog's grammar is read,
// anything else is refused before the ledger procedures run a statement.
#include "schema/reports/CustomFilterParser.h"

#include "platform/db/StoredProc.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

const QString Invalid = QStringLiteral("Custom filter: invalid condition.");

// Texts a caller of the ledger procedure might send instead of a dialog's fragment.
const char* const Refused[] = {
    " (1=1) OR 1=1",
    " (gjh.ENTRY_DATE = '01/01/2024'); DELETE FROM AE_GJ_LINES",
    " (gjh.PASSWORD = 'x')",
    " (gjd.DEBIT_AMOUNT=1 -- )",
    " (gjh.SOURCE_NUMBER = 'O'Neil')",
    " (gjh.SOURCE_NUMBER = 'open)",
    " (gjd.DEBIT_AMOUNT =1",
    " (gjd.DEBIT_AMOUNT =1))",
    " gjd.DEBIT_AMOUNT =1",
    " (gjd.DEBIT_AMOUNT =1 /* */)",
    " (gjd.DEBIT_AMOUNT =1) (gjd.DEBIT_AMOUNT =2)",
    " ()",
    " (ot.TYPE ='JR' OR)",
    " (ot.TYPE ='JR' AND NOT ot.TYPE ='IN')",
    " (ot.TYPE = CHAR(74))",
    " (ot.TYPE = \"JR\")",
    " (H.ID = 1)",                                  // the statement's own names
    " (gjd.DEBIT_AMOUNT = gjd.CREDIT_AMOUNT)",      // a column for a literal
    " (gjd.DEBIT_AMOUNT =1 UNION SELECT 1)",
    " (gjd.DEBIT_AMOUNT =1e3)",
    " (gjd.DEBIT_AMOUNT =0x10)",
    " (gjd.DEBIT_AMOUNT LIKE '%1%')",               // LIKE only on texts and entry numbers
    " (gjd.DEBIT_AMOUNT IS NOT 1)",
    " (gjd.ACCOUNT_ID ='abc')",                     // literals that do not convert
    " (gjd.SUBACCOUNT_ID ='7 OR 1=1')",
    " (gjh.ENTRY_DATE ='13/45/2024')",
    " (gjh.ENTRY_DATE =20240101)",
    " ((((gjd.DEBIT_AMOUNT =1))))",                 // deeper than the dialog writes
};

TEST(CustomFilterParser, OnlyTheDialogsGrammarIsRead)
{
    for (const char* text : Refused)
        EXPECT_EQ(test::RaisedText([&] { CustomFilterParser::Parse(QLatin1String(text)); }), Invalid) << text;
    // Words in either case, blanks or none, literals on either side, three levels deep.
    for (const char* text : {" (gjd.debit_amount>=1.5 And (OT.TYPE= 'JR' or ('01/02/2026'<=gjh.ENTRY_DATE)))",
                             "\t(gjh.SOURCE_NUMBER IS NOT NULL)\n", " (gjh.OPERATION_ID LIKE'%1%' )"}) {
        const auto condition = CustomFilterParser::Parse(QLatin1String(text));
        ASSERT_TRUE(condition) << text;
        EXPECT_FALSE(condition->Sql.contains(QLatin1Char('\''))) << "literals are bound: " << condition->Sql.toStdString();
    }
    EXPECT_FALSE(CustomFilterParser::Parse(QString()));
    EXPECT_FALSE(CustomFilterParser::Parse(QStringLiteral("  ")));
}

class CustomFilterProcedureTest : public test::DatabaseTest {
protected:
    void SetUp() override { OpenDatabase({.Demo = true}); }

    // Opens the procedure with the fragment; the error raised, or the number of lines.
    QString Run(const char* proc, const QString& fragment)
    {
        try {
            db::StoredProc call(Connection());
            call.SetProcedureName(QLatin1String(proc));
            call.Refresh();
            call.ParamByName(QStringLiteral("@custom_filter")).Value = fragment;
            if (QLatin1String(proc) == QLatin1String("de_report_master_transaction_ledger"))
                call.ParamByName(QStringLiteral("@company_id")).Value = QStringLiteral("1");
            db::RecordSetPtr set = call.Open();
            return QString::number(set->FieldCount() == 2 ? 0 : set->RecordCount());
        } catch (const Exception& e) {
            return e.Message();
        }
    }
};

TEST_F(CustomFilterProcedureTest, BothLedgerProceduresRefuseAnyOtherTextAndChangeNothing)
{
    const QString digest = Db().Digest();
    for (const char* proc : {"ae_mtl_filter", "de_report_master_transaction_ledger"}) {
        for (const char* text : Refused)
            EXPECT_EQ(Run(proc, QLatin1String(text)), Invalid) << proc << text;
        EXPECT_EQ(Db().Digest(), digest) << proc;
        // The same procedure takes a dialog's fragment, and an empty one is no condition.
        const int all = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                              " WHERE H.STATUS = 1"))
                            .ToInt();
        EXPECT_EQ(Run(proc, QString()), QString::number(all)) << proc;
        EXPECT_EQ(Run(proc, QStringLiteral(" (gjd.DEBIT_AMOUNT IS NOT NULL or gjd.CREDIT_AMOUNT IS NOT NULL)")), QString::number(all))
            << proc;
    }
}

// An entry number is matched by its digits as text, as the dialog's LIKE means it.
TEST_F(CustomFilterProcedureTest, AnEntryNumberIsMatchedByItsText)
{
    int expected = 0;
    for (db::RecordSetPtr set = Db().Open(QStringLiteral("SELECT H.ID FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                                         " WHERE H.STATUS = 1"));
         !set->Eof(); set->Next())
        expected += set->Fields(0).Value().ToString().startsWith(QLatin1Char('1')) ? 1 : 0;
    ASSERT_GT(expected, 0);
    for (const char* proc : {"ae_mtl_filter", "de_report_master_transaction_ledger"})
        EXPECT_EQ(Run(proc, QStringLiteral(" (gjh.OPERATION_ID LIKE '1%')")), QString::number(expected)) << proc;
}

// A long OR chain as a script might send: refused by the filter's own message before the
// database meets an expression deeper than it takes; a long one still within bounds runs.
TEST_F(CustomFilterProcedureTest, AVeryLongConditionIsRefusedByTheFiltersOwnMessage)
{
    const auto orChain = [](int terms) {
        QStringList parts;
        for (int i = 1; i <= terms; ++i)
            parts << QStringLiteral("gjh.OPERATION_ID = %1").arg(i);
        return QStringLiteral(" (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    const QString digest = Db().Digest();
    const int all = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                          " WHERE H.STATUS = 1 AND H.ID <= 150"))
                        .ToInt();
    for (const char* proc : {"ae_mtl_filter", "de_report_master_transaction_ledger"}) {
        EXPECT_EQ(Run(proc, orChain(1000)), Invalid) << proc;
        EXPECT_EQ(Run(proc, orChain(150)), QString::number(all)) << proc;
    }
    EXPECT_EQ(Db().Digest(), digest);
}

}  // namespace
}  // namespace lw::schema
