/*
 * Checks the ledger schema from outside, by SQL against its tables and views and by reading the
 * same rows through the object model. LedgerSchemaTest covers persons (one table, a view for each
 * kind), the making anew of an outdated view, the chart of accounts and the debit-or-credit rule.
 * DemoJournalTest sets a flag before the common set-up, so that its one test sees the demo
 * entries. The tests that write rows find them again by code or highest id, and several expected
 * counts are read from the database instead of being fixed.
 */
#include "EngineFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/db/StoredProc.h"
#include "schema/tables/Schema.h"

namespace {

class LedgerSchemaTest : public EngineTest {};

TEST_F(LedgerSchemaTest, OneSetOfPersonsServesEveryReader)
{
    // The administrator's employee is person 1, with the "admin" login.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LOGIN_NAME FROM V_EMPLOYEES WHERE ID = 1")).ToString(), QStringLiteral("admin"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERSON_TYPE FROM AE_PERSONS WHERE ID = 1")).ToString(), QStringLiteral("E"));
    QString name;
    Gateway().GetEmployeeName(name);
    EXPECT_EQ(name, QStringLiteral("Dana Whitfield"));

    // The kinds' views, the object model's classes and the first demo tables' views
    // read the same rows.
    struct Case { const char* kindView; const char* className; const char* legacy; const char* type; };
    // Payees and ship-tos have no first-demo view to compare with, so their legacy name is null
    // and that check is skipped.
    const Case cases[] = {
        {"V_CUSTOMERS", "CDECustomer", "CUSTOMER", "C"},
        {"V_VENDORS", "CDEVendor", "VENDOR", "V"},
        {"V_EMPLOYEES", "CDEEmployee", "EMPLOYEE", "E"},
        {"V_PAYEES", "CDEPayee", nullptr, "O"},
        {"V_SHIP_TOS", "CDEShipTo", nullptr, "S"},
    };
    for (const Case& c : cases) {
        // The kind view's count is the yardstick for the other readers. It has to be above 1,
        // because readers that all found nothing would also agree.
        const int inView = Count(QString::fromLatin1(c.kindView));
        EXPECT_GT(inView, 1) << c.kindView;
        // Counts by type letter in AE_PERSONS itself, without going through a view. Only counts
        // are compared, not which rows they are.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = :T"), {c.type}).ToInt(), inView);
        if (c.legacy) {
            EXPECT_EQ(Count(QString::fromLatin1(c.legacy)), inView) << c.legacy;
        }
        lw::db::StoredProc proc(Connection());
        proc.SetProcedureName(QStringLiteral("ae_bs_GetObjectDataSet"));
        // The procedure name is set before Refresh, and the parameter is looked up only after it;
        // keep this order.
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@Class_Name")).Value = QString::fromLatin1(c.className);
        lw::db::RecordSetPtr set = proc.Open();
        EXPECT_EQ(set->RecordCount(), inView) << c.className;
    }
    // Customers and vendors carry their receivable and payable accounts.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM V_CUSTOMERS c JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = c.ACCOUNT_ID"
                                    " WHERE a.TYPE = 'R'"))
                  .ToInt(),
              Count(QStringLiteral("V_CUSTOMERS")));
    // A vendor with no account, or with one that is not of type P, drops out of the join, and the
    // count falls short of the view's. The customer check above works the same way with type R.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM V_VENDORS v JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = v.ACCOUNT_ID"
                                    " WHERE a.TYPE = 'P'"))
                  .ToInt(),
              Count(QStringLiteral("V_VENDORS")));
}

TEST_F(LedgerSchemaTest, PersonKindViewsWriteBothTables)
{
    // The insert gives neither a person type nor an active flag. The view has to supply both,
    // which the "V/1" below checks.
    Exec(QStringLiteral("INSERT INTO V_VENDORS (NAME, CODE, PAYABLE_TO) VALUES ('Gull Rock Couriers', 'V-GULL', 'Gull Rock')"));
    const QString id = PersonId("V-GULL");
    // Stops here if the insert left no person, since each statement below binds this id.
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERSON_TYPE || '/' || ACTIVE FROM AE_PERSONS WHERE ID = :ID"), {id}).ToString(),
              QStringLiteral("V/1"));
    Exec(QStringLiteral("UPDATE V_VENDORS SET PAYABLE_TO = 'Gull Rock LLC', CITY = 'Newport' WHERE ID = :ID"), {id});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PAYABLE_TO || '/' || CITY FROM V_VENDORS WHERE ID = :ID"), {id}).ToString(),
              QStringLiteral("Gull Rock LLC/Newport"));
    Exec(QStringLiteral("DELETE FROM V_VENDORS WHERE ID = :ID"), {id});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE ID = :ID"), {id}).ToInt(), 0);
    // Both tables are asked directly, because a row left behind in just one of them might not show
    // through the view.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_VENDORS WHERE ID = :ID"), {id}).ToInt(), 0);
}

// Whoever reads "$ClassName" of a person (a pay-to's kind, a list's colour) gets its own
// class, whether the person is read as its kind or as a person.
TEST_F(LedgerSchemaTest, EveryPersonReadsItsOwnClassName)
{
    TEZDataProvider provider(Connection());
    // The metadata is loaded before the first object is created by class name.
    provider.LoadMetadata();
    const std::pair<const char*, const char*> kinds[] = {
        {"C", "CDECustomer"}, {"V", "CDEVendor"}, {"E", "CDEEmployee"}, {"O", "CDEPayee"}, {"S", "CDEShipTo"}};
    for (const auto& [type, className] : kinds) {
        // MIN over no rows still returns one row, holding null, so the null check below is what
        // catches a kind without persons.
        const Variant id = Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_PERSONS WHERE PERSON_TYPE = :T"), {type});
        ASSERT_FALSE(id.IsNull()) << className;
        // Each person is read twice. A vendor, for example, must answer CDEVendor both when
        // created as CDEVendor and when created as CDEPerson.
        for (const char* readAs : {className, "CDEPerson"}) {
            auto person = TEzAggregableObject::Create(&provider, QString::fromLatin1(readAs));
            person->SetObjectID(id);
            EXPECT_EQ(person->Text(u"$ClassName"), QString::fromLatin1(className)) << readAs;
        }
    }
}

// A database an earlier build made, with a person view without the class name, gets the
// view anew with its triggers; what reads through the view still reads.
TEST_F(LedgerSchemaTest, AnEarlierPersonViewIsMadeAnewWithTheClassName)
{
    Exec(QStringLiteral("DROP VIEW V_CUSTOMERS"));
    Exec(QStringLiteral("CREATE VIEW V_CUSTOMERS AS SELECT p.ID AS ID, p.PERSON_TYPE AS PERSON_TYPE, p.NAME AS NAME,"
                        " p.COMPANY_ID AS COMPANY_ID FROM AE_PERSONS p JOIN AE_CUSTOMERS k ON k.ID = p.ID"));
    // Counted in the base table, so the expected number does not depend on the view being
    // replaced.
    const int customers = Count(QStringLiteral("AE_CUSTOMERS"));
    lw::schema::UpdateDatabase(Connection());
    lw::schema::UpdateDatabase(Connection());   // a current one is left as it is
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM V_CUSTOMERS WHERE CLASS_NAME = 'CDECustomer'")).ToInt(), customers);
    // CUSTOMER is not touched by this test, yet it must still give each customer once the view has
    // been dropped and made again.
    EXPECT_EQ(Count(QStringLiteral("CUSTOMER")), customers);
    // Inserting through a view that joins two tables needs its triggers, so this shows they came
    // back along with the columns.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, CODE, CREDIT_LIMIT) VALUES ('Tidewater Inn', 'C-TIDE', 0)"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CUSTOMERS WHERE ID = :ID"), {PersonId("C-TIDE")}).ToInt(), 1);
}

TEST_F(LedgerSchemaTest, ChartOfAccountsIsATreeOfTypedAccounts)
{
    // The table is joined to itself, a being the child and p its parent: account 1010 sits under
    // 1000.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT p.ACCOUNT FROM CHART_OF_ACCOUNTS a JOIN CHART_OF_ACCOUNTS p"
                                    " ON p.ACCOUNT_ID = a.PARENT_ACCOUNT_ID WHERE a.ACCOUNT = '1010'"))
                  .ToString(),
              QStringLiteral("1000"));
    // Each account's plus side is its type's.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS a JOIN ACCOUNT_TYPE t ON t.TYPE = a.TYPE"
                                    " WHERE a.PLUS_SIDE <> t.PLUS_SIDE"))
                  .ToInt(),
              0);
    // The two columns are read as one string: "PC" is type P with plus side C.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TYPE || PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'")).ToString(),
              QStringLiteral("PC"));
}

TEST_F(LedgerSchemaTest, JournalLineIsEitherADebitOrACredit)
{
    Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION) VALUES (1, 46000, 'x')"));
    // Takes the header just inserted to be the one with the highest id, so it relies on ids that
    // grow.
    const Variant entry = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS"));
    const QString line = QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT) VALUES (:O, :A, :D, :C)");
    const Variant account = AccountId("1010");
    EXPECT_NO_THROW(Exec(line, {entry, account, Currency::FromInt(5), Variant::Null()}));
    // Refused even though the two amounts are equal: a line may fill one side only, so a balanced
    // pair needs two lines.
    EXPECT_THROW(Exec(line, {entry, account, Currency::FromInt(5), Currency::FromInt(5)}), lw::db::DatabaseError);
    // The empty side is passed as null, not as zero. What a zero amount would do is not tested
    // here.
    EXPECT_THROW(Exec(line, {entry, account, Variant::Null(), Variant::Null()}), lw::db::DatabaseError);
}

}  // namespace

namespace {

class DemoJournalTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Has to come before the base set-up, which would otherwise run with the flag still at its
        // default.
        FKeepDemoJournal = true;
        EngineTest::SetUp();
    }
};

// The balance query turns null sides into 0 before comparing. Without that, an entry with debits
// only would have a null credit sum, the comparison would yield null instead of true, and the
// unbalanced entry would go uncounted.
TEST_F(DemoJournalTest, DemoLedgerIsSoundWithPostedAndUnpostedWork)
{
    ExpectLedgerSound();
    // Both states must occur, or the checks on the whole journal would say nothing about one of
    // them.
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE POSTED_DATE IS NOT NULL")).ToInt(), 0);
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE POSTED_DATE IS NULL")).ToInt(), 0);
    // Every entry of the demo is complete, posted or not.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT OPERATION_ID FROM AE_GJ_LINES GROUP BY OPERATION_ID"
                                    " HAVING SUM(COALESCE(DEBIT, 0)) <> SUM(COALESCE(CREDIT, 0))) u"))
                  .ToInt(),
              0);
    // The rent check, the three checks of the payments history's vendors, the landlord's check to
    // print and the office supplier's check charged straight to expenses.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER WHERE TYPE = 'V'")).ToInt(), 6);
    // The wages check and an employee's repaid advance.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER WHERE TYPE = 'E'")).ToInt(), 2);
    // The counts from here on, like the two check counts above, are exact, so a change to the demo
    // data has to be matched here.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3")).ToInt(), 5);   // five received checks deposited
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BILLS WHERE TASK_ID IS NOT NULL")).ToInt(), 1);
    EXPECT_EQ(Count(QStringLiteral("AE_BILL_EXPENSE_ITEMS")), 11);
}

}  // namespace
