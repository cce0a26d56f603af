// The master-data editors' stored methods and the opening balance, through the
// real procedure calls on the demo database.
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/core/DateTime.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using test::TestDatabase;

// Runs the stored procedures and tables behind the master-data editors against a demo database and
// checks their answers. SetUp opens that database with the demo rows on, and the tests then lean
// on its accounts, units, places and tax jurisdictions by number, code or literal ID. Calls with
// one answer go through Db().Call, while the opening balance needs a StoredProc object because it
// hands back two output parameters. Rows are added or changed by plain SQL or by the posting
// procedures, always ahead of the check that depends on them.
class MasterDataTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        TestDatabase::Options options;
        options.Demo = true;
        OpenDatabase(options);
    }

    // Looks the ID up by account number, so the tests need not hard-code generated IDs. The
    // account must already exist when this is called.
    int Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)})
            .ToInt();
    }
};

TEST_F(MasterDataTest, EachClassHasItsMethodsWithTheObjectsFields)
{
    // Joins the parameters of one method into a single string in POSITION order, so an expected
    // text pins names, bound fields and order at once. COALESCE matters because joining text with
    // NULL yields NULL, which would lose the parameter's name as well.
    const auto params = [&](const char* cls, const char* method) {
        db::RecordSetPtr set = Db().Open(QStringLiteral("SELECT p.NAME || '=' || COALESCE(p.OBJECT_FIELD, '') FROM AE_BS_PARAMS p"
                                                        " JOIN AE_BS_METHODS m ON m.ID = p.METHOD_ID JOIN AE_BS_CLASSES c ON c.ID = m.CLASS_ID"
                                                        " WHERE c.NAME = :C AND m.NAME = :M ORDER BY p.POSITION"),
                                         {QString::fromLatin1(cls), QString::fromLatin1(method)});
        QStringList out;
        for (set->First(); !set->Eof(); set->Next())
            out << set->Fields(0).Value().ToString();
        return out.join(QLatin1Char(';'));
    };
    EXPECT_EQ(params("CDEUom", "CodeIsUnique"), "Code=Code;ObjectID=ObjectID;CompanyID=CompanyID");
    EXPECT_EQ(params("CDELocation", "CodeIsUnique"), "LocationCode=LocationCode;ObjectID=ObjectID;CountryID=CountryID");
    EXPECT_EQ(params("CDECountry", "NameIsUnique"), "Name=Name;ObjectID=ObjectID");
    EXPECT_EQ(params("CDETerms", "NameIsUnique"), "Name=Name;ObjectID=ObjectID;CompanyID=CompanyID");
    EXPECT_EQ(params("CDETaxJurisdiction", "PayableToIsUnique"), "PayableTo=PayableTo;ObjectID=ObjectID;CompanyID=CompanyID");
    EXPECT_EQ(params("CAEAccount", "AccountNumberIsUnique"), "AccountNumber=AccountNumber;ObjectID=ObjectID;CompanyID=CompanyID");
    // Nothing follows the equals signs because these parameters have no object field bound to
    // them. The names are compared literally, so their spelling must stay as stored.
    EXPECT_EQ(params("CAEAccount", "CheckCyclicAccount"), "CurrentID=;ChekingParrentID=");
    EXPECT_EQ(params("CDETaxJurisdiction", "CheckCyclicTaxJur"), "CurrentID=;ChekingParrentID=");
}

TEST_F(MasterDataTest, AValueIsTakenByAnotherRowOfTheSameScopeWithoutRegardToCaseOrBlanks)
{
    // The ID of the existing EA row, passed in the case where a row is checked against itself.
    const Variant each = Scalar(QStringLiteral("SELECT ID FROM DE_UOMS WHERE CODE = 'EA'"));
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Other Co')"));
    struct Case {
        const char* name;
        Variant value, id, company;
        // 1 means the value is free, 0 that another row in the scope holds it.
        int answer;
    };
    // With a null ID no row is left out, so EA in company 1 answers 0. Passing the row's own ID
    // excludes it and turns the same question into 1, which lets an unchanged record be saved.
    const Case cases[] = {
        {"same code", "EA", Variant::Null(), 1, 0},
        {"other case and blanks", " ea  ", Variant::Null(), 1, 0},
        {"its own row", "EA", each, 1, 1},
        {"another company", "EA", Variant::Null(), 2, 1},
        {"a new code", "EACH", Variant::Null(), 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Db().Call(QStringLiteral("de_uom_code_is_unique"), {{"@value", c.value}, {"@id", c.id}, {"@scope_id", c.company}}),
                  Variant(c.answer))
            << c.name;
    // States and provinces are unique within their country only.
    EXPECT_EQ(Db().Call(QStringLiteral("de_location_code_is_unique"), {{"@value", "or"}, {"@scope_id", 1}}), Variant(0));
    EXPECT_EQ(Db().Call(QStringLiteral("de_location_code_is_unique"), {{"@value", "or"}, {"@scope_id", 2}}), Variant(1));
    // No scope is passed, as country names are unique across the whole table. The trailing blank
    // and lower case still match the stored name.
    EXPECT_EQ(Db().Call(QStringLiteral("de_country_name_is_unique"), {{"@value", "canada "}}), Variant(0));
}

TEST_F(MasterDataTest, AParentBelowTheObjectOrTheObjectItselfClosesALoop)
{
    const int bank = Account("1000");
    const int checking = Account("1010");
    // Answers 1 when giving current the proposed parent would close a loop, otherwise 0.
    const auto cyclic = [&](int current, int parent) {
        return Db().Call(QStringLiteral("ae_account_check_cyclic"), {{"@current_id", current}, {"@parent_id", parent}}).ToInt();
    };
    EXPECT_EQ(cyclic(bank, bank), 1);
    EXPECT_EQ(cyclic(bank, checking), 1);
    // The opposite direction is harmless: checking already sits below bank, so bank is a valid
    // parent for it.
    EXPECT_EQ(cyclic(checking, bank), 0);
    // The county lies below the state.
    EXPECT_EQ(Db().Call(QStringLiteral("de_tax_jurisdiction_check_cyclic"), {{"@current_id", 1}, {"@parent_id", 3}}), Variant(1));
    EXPECT_EQ(Db().Call(QStringLiteral("de_tax_jurisdiction_check_cyclic"), {{"@current_id", 3}, {"@parent_id", 2}}), Variant(0));
}

TEST_F(MasterDataTest, TheOpeningBalanceIsTheAccountsOwnOpeningEntryOnItsPlusSide)
{
    const int payable = Account("2200");
    const int equity = Account("3100");
    // Builds and executes a fresh call each time, so a later read sees postings and rule changes
    // made in between. Refresh comes first because the parameters are not declared here and must
    // be known before ParamByName can find them. The pair holds the sum, then the date.
    const auto read = [&] {
        db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("de_opening_balance_sum"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@account_id")).Value = payable;
        call.ExecProc();
        return std::pair{call.ParamByName(QStringLiteral("@opening_balance_sum")).Value,
                         call.ParamByName(QStringLiteral("@opening_date")).Value};
    };
    // Before anything is posted the sum reads as zero and the date is null.
    EXPECT_EQ(read().first.ToCurrency(), Currency());
    EXPECT_TRUE(read().second.IsNull());

    const double date = DateToSerial(QDate(2024, 3, 1));
    const Variant rule = Scalar(QStringLiteral("SELECT ID FROM AE_BUSINESS_RULES WHERE OPERATION_NAME = 'Opening_Balance'"));
    // The payable account is both the source account and the source ID, which ties the entry to
    // the account whose balance is read.
    Db().Call(QStringLiteral("ae_br_operation_open"), {{"@rule_id", rule}, {"@amount", Currency::FromInt(250)},
                                                        {"@source_acc_id", payable}, {"@dest_acc_id", equity},
                                                        {"@source_id", payable}, {"@description", "Opening"}});
    // Posting receives only the date, with the rule, amount and accounts coming from the open
    // call, so the two must run in this order.
    Db().Call(QStringLiteral("ae_br_operation_post"), {{"@entry_date", Variant::FromDate(date)}});
    // A credit-side account: the credit of 250 is +250.
    EXPECT_EQ(read().first.ToCurrency(), Currency::FromInt(250));
    EXPECT_EQ(read().second.ToDate(), date);

    // The rule's type is read from its row: another type no longer counts.
    Exec(QStringLiteral("INSERT INTO AE_OPERATION_TYPES (CODE, DESCRIPTION) VALUES ('OB2', 'Opening')"));
    // The statement touches only the rule row, not the posted entry, yet the sum drops from 250 to
    // zero.
    Exec(QStringLiteral("UPDATE AE_BUSINESS_RULES SET OPERATION_TYPE = 'OB2' WHERE ID = :R"), {rule});
    EXPECT_EQ(read().first.ToCurrency(), Currency());
}

TEST_F(MasterDataTest, TheAccountDetailReadsTheBankDataFromItsOwnRow)
{
    db::RecordSetPtr set = Db().Open(QStringLiteral("SELECT * FROM AE_BANK_MASTERS WHERE ACCOUNT_ID = :A"), {Account("1010")});
    // Stops the test on an empty set, before a field is read from a row that isn't there.
    ASSERT_FALSE(set->Eof());
    EXPECT_EQ(set->FieldByName(QStringLiteral("BANK_NAME")).Value().ToString(), "First Harbor Bank");
    // Deleting the account takes its bank row along.
    Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES ('1090', 'Spare', 'B', 'D')"));
    // The account must be inserted first, since its new ID is looked up here for the bank row.
    Exec(QStringLiteral("INSERT INTO AE_BANK_MASTERS (ACCOUNT_ID, BANK_NAME) VALUES (:A, 'Spare Bank')"), {Account("1090")});
    Exec(QStringLiteral("DELETE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1090'"));
    // Counts by bank name because the account number can no longer be resolved to an ID after the
    // delete.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BANK_MASTERS WHERE BANK_NAME = 'Spare Bank'")), Variant(0));
}

}  // namespace
}  // namespace lw::schema
