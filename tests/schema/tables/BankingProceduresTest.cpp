// The banking windows' look-ups on the demo database: persons of a kind, what a deposit took.
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// Runs two look-up procedures on the demo database and compares whole columns of their results
// with known rows. The tests go through Column, which prepares a call, fills in the named
// arguments, opens it and returns one field as text, so row order and row count are checked along
// with the values. Rows needed beyond the demo data are inserted by the test itself before the
// first call.
class BankingProceduresTest : public test::DatabaseTest {
protected:
    void SetUp() override { OpenDatabase({.Demo = true}); }

    QStringList Column(const QString& proc, const QVector<std::pair<const char*, Variant>>& args, const char* field)
    {
        db::StoredProc call(Connection());
        call.SetProcedureName(proc);
        // Parameters are looked up by name only after Refresh. Callers give the names without the
        // @, which is put in front here.
        call.Refresh();
        for (const auto& [name, value] : args)
            call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        db::RecordSetPtr rows = call.Open();
        QStringList values;
        for (rows->First(); !rows->Eof(); rows->Next())
            values << rows->FieldByName(QString::fromLatin1(field)).AsString();
        return values;
    }
};

TEST_F(BankingProceduresTest, PersonsOfAKindAreTheActiveOnesOfTheCompanyByName)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('North')"));
    // MAX(ID) picks the company just inserted. Aaron sorts before Alder, so the show_group call
    // below proves one name order across companies, not one list after another.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME) VALUES ((SELECT MAX(ID) FROM COMPANY), 'N-1', 'Aaron North')"));
    const QStringList own{"Alder Street Bakery", "Birch Hill Dental", "Cedar & Sons Hardware", "Dogwood Design Studio"};
    EXPECT_EQ(Column(QStringLiteral("ae_person_getall"), {{"person_type", "C"}, {"branch_id", 1}}, "NAME"), own);
    EXPECT_EQ(Column(QStringLiteral("ae_person_getall"), {{"person_type", "C"}, {"branch_id", 1}, {"show_group", 1}}, "NAME"),
              QStringList{"Aaron North"} + own + QStringList{"Pike Place Roasters"});   // the demo branch's own customer too
    EXPECT_EQ(Column(QStringLiteral("ae_person_getall"), {{"person_type", "C"}, {"branch_id", 1}}, "DEFAULT_BRANCH"),
              QStringList(4, QStringLiteral("1")));
    EXPECT_EQ(Column(QStringLiteral("ae_person_getall"), {{"person_type", "O"}, {"branch_id", 1}}, "NAME").size(), 2);
}

TEST_F(BankingProceduresTest, ADepositsInfoListsItsLiveItemsAndNothingForOtherEntries)
{
    const Variant payment = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '5120'"));
    // The adjustment of type 3 has the payment as its source and the deposit as its destination,
    // so check 5120 leads to the deposit's entry.
    const Variant deposit = Scalar(QStringLiteral("SELECT DEST_ENTRY_ID FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND SOURCE_ENTRY_ID = :P"), {payment});
    const Variant bank = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'"));
    EXPECT_EQ(Column(QStringLiteral("ae_check_deposit_info"), {{"check_id", deposit}}, "CHECK_NUMBER"), QStringList{"5120"});
    EXPECT_EQ(Column(QStringLiteral("ae_check_deposit_info"), {{"check_id", deposit}}, "ACCOUNT_ID"), QStringList{bank.ToString()});
    EXPECT_EQ(Column(QStringLiteral("ae_check_deposit_info"), {{"check_id", deposit}}, "NAME"), QStringList{"Birch Hill Dental"});
    EXPECT_FALSE(Column(QStringLiteral("ae_check_deposit_info"), {{"check_id", deposit}}, "POSTED_DATE").first().isEmpty());
    // The payment is a real entry but not a deposit, and the negative ID matches nothing; both
    // must give an empty result, not an error.
    EXPECT_TRUE(Column(QStringLiteral("ae_check_deposit_info"), {{"check_id", payment}}, "ID").isEmpty());
    EXPECT_TRUE(Column(QStringLiteral("ae_check_deposit_info"), {{"check_id", -5}}, "ID").isEmpty());
}

}  // namespace
}  // namespace lw::schema
