/*
 * Checks the object collections the manager hands out by name, and its answer on which reports
 * carry the company's logo. The provider fixture inserts a small set of persons and one ledger
 * posting and then logs in; its tests ask for collections through Get and compare counts, order,
 * balances and object ids. Further tests count the SQL statements a list costs and reload combo
 * boxes that have taken a collection over. The logo tests start from the plain shell fixture and
 * put in their own report and company rows before logging in.
 */
#include "ShellFixture.h"

#include "shell/manage/LedgerwickCollectionProvider.h"

#include "controls/combos/EZComboBoxEx.h"

#include "engine/operations/AEDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Currency.h"
#include "platform/core/Exception.h"
#include "schema/tables/ClassMetadata.h"

// The counts in the tests rest on these rows: company 1 has two customers and one vendor, and
// there are three customers over both companies. Another row here changes the expected numbers
// below.
class CollectionProviderTest : public ShellTest {
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Customers of company 1 (one of another company), a vendor, a posted receivable.
        Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Other Co')"));
        // Zeta Bakery has the lower id but the later name, so a list in id order can be told from
        // an alphabetical one.
        Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) VALUES (10, 1, 'C1', 'Zeta Bakery')"));
        Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) VALUES (11, 1, 'C2', 'Alder Dental')"));
        Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) VALUES (12, 2, 'C3', 'Elsewhere')"));
        Exec(QStringLiteral("INSERT INTO V_VENDORS (ID, COMPANY_ID, CODE, NAME) VALUES (20, 1, 'V1', 'Power Co')"));
        // A customer's balance is read from receivable ("R") accounts.
        Exec(QStringLiteral("INSERT INTO ACCOUNT_TYPE (TYPE, DESCRIPTION, CATEGORY, PLUS_SIDE) SELECT 'R', 'Accounts receivable', 1, 'D'"
                            " WHERE NOT EXISTS (SELECT 1 FROM ACCOUNT_TYPE WHERE TYPE = 'R')"));
        Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE) VALUES ('1200', 'Receivables', 'R', 'D')"));
        // The line below joins this header through OPERATION_ID 1 and customer 11 through
        // SUBACCOUNT_ID, so only Alder Dental gets a balance. It is a debit on an account whose
        // plus side is 'D', hence positive.
        Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, STATUS) VALUES (1, 1, 46000, 1)"));
        // Money is stored as ten-thousandths: 125.50.
        Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID)"
                            " SELECT 1, ACCOUNT_ID, 1255000, 11 FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'"));
        LogInWithArguments();
    }

    // The caller owns the result. Items come out of it as plain pointers, so the collection has to
    // be kept in a variable for as long as they are used.
    IManage::TOwnedCollection Get(const QString& name) { return Manage().GetCollection(name); }
};

TEST_F(CollectionProviderTest, CustomersOfTheCompanyWithBalances)
{
    // The prefix is accepted with a small or a capital first letter; the part after the dot is
    // matched by case, as the next test shows.
    for (const QString& name : {QStringLiteral("collections.Customers"), QStringLiteral("Collections.Customers")}) {
        auto customers = Get(name);
        ASSERT_EQ(customers->GetCount(), 2) << name.toStdString();
        // Keyed by name, so this test does not depend on the order of the list.
        QMap<QString, Currency> balances;
        for (int i = 0; i < customers->GetCount(); ++i) {
            TEzAggregableObject* c = customers->GetItem(i);
            balances.insert(c->GetPropertyByName(QStringLiteral("Name"))->GetAsString(),
                            c->GetPropertyByName(QStringLiteral("Balance"))->GetValue().ToCurrency());
        }
        EXPECT_EQ(balances.value(QStringLiteral("Alder Dental")), Currency::FromDouble(125.5));
        EXPECT_EQ(balances.value(QStringLiteral("Zeta Bakery")), Currency());  // no balance row: 0
    }
}

TEST_F(CollectionProviderTest, NamesAreDispatchedByPrefixAndTable)
{
    auto expectUnknown = [&](const QString& name) {
        // The error has to repeat the name just as it was asked for, prefix and case included.
        lw::test::ExpectRaised([&] { Get(name); }, QStringLiteral("Unknown collection name: %1").arg(name));
    };
    expectUnknown(QStringLiteral("collections.customers"));
    expectUnknown(QStringLiteral("collections.Nothing"));
    // The bare name asks the object model for a class of that name.
    EXPECT_ANY_THROW(Get(QStringLiteral("Customers")));
    // The "collections." lists keep to the logged-in company, while "classes." reads the whole
    // class: customers 10, 11 and 12 make three, although 12 is another company's.
    EXPECT_EQ(Get(QStringLiteral("collections.Vendors"))->GetCount(), 1);
    EXPECT_EQ(Get(QStringLiteral("classes.CDECustomer"))->GetCount(), 3);
    // A bare CDECustomer is not narrowed to the company either, unlike bare CDEPayee and CDEBill
    // in the tests below.
    EXPECT_EQ(Get(QStringLiteral("CDECustomer"))->GetCount(), 3);
    // Only a lower bound, met by account 1200 from SetUp; the chart may hold other accounts as
    // well.
    EXPECT_GE(Get(QStringLiteral("collections.ChartOfAccounts"))->GetCount(), 1);
}

namespace {

// Keeps the order of the collection, so comparing the result checks order as well as content.
QStringList Names(TEzAggregableObjectCollection& list)
{
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i)
        names << list.GetItem(i)->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
    return names;
}

}  // namespace

TEST_F(CollectionProviderTest, PersonListsKeepTheCompanysPersonsInTheirOrder)
{
    // Inactive, and first by name but last by id: it must come after Power Co in the full vendor
    // list and be missing from the active ones.
    Exec(QStringLiteral("INSERT INTO V_VENDORS (ID, COMPANY_ID, CODE, NAME, ACTIVE) VALUES (21, 1, 'V2', 'Aardvark Supply', 0)"));
    Exec(QStringLiteral("INSERT INTO V_PAYEES (ID, COMPANY_ID, CODE, NAME) VALUES (30, 1, 'P1', 'Tax Office')"));
    Exec(QStringLiteral("INSERT INTO V_PAYEES (ID, COMPANY_ID, CODE, NAME) VALUES (31, 2, 'P2', 'Elsewhere Payee')"));
    // The person list joins the kinds one after another: users, customers, vendors, payees. Admin
    // and Clerk are not inserted here and come with the base fixture. Aardvark Supply drops out as
    // inactive, and Elsewhere and Elsewhere Payee as another company's.
    const struct {
        const char* name;
        QStringList expected;
    } cases[] = {
        {"collections.Customers", {"Zeta Bakery", "Alder Dental"}},
        {"collections.ActivCustomers", {"Zeta Bakery", "Alder Dental"}},
        {"collections.Vendors", {"Power Co", "Aardvark Supply"}},
        {"collections.ActivVendors", {"Power Co"}},
        {"CDEPayee", {"Tax Office"}},
        {"collections.ActivPersons", {"Admin", "Clerk", "Zeta Bakery", "Alder Dental", "Power Co", "Tax Office"}},
    };
    for (const auto& c : cases) {
        auto list = Get(QString::fromLatin1(c.name));
        EXPECT_EQ(Names(*list), c.expected) << c.name;
    }
}

// A document line's items: the company's in use, not its tree's roots.
TEST_F(CollectionProviderTest, ActiveItemsAreTheCompanysItemsInUse)
{
    // Only 40 and 41 qualify: 42 has status 0, 43 belongs to company 2, and 44 is a plain
    // CDEBranchItem, a node of the tree and not an item to sell.
    Exec(QStringLiteral("INSERT INTO DE_ITEMS (ID, CLASS_NAME, NUMBER, STATUS, COMPANY_ID) VALUES"
                        " (40, 'CDEBranchInventoryItem', 'PAPER', 1, 1), (41, 'CDEBranchServiceItem', 'REPAIR', 1, 1),"
                        " (42, 'CDEBranchInventoryItem', 'OLD', 0, 1), (43, 'CDEBranchInventoryItem', 'AWAY', 1, 2),"
                        " (44, 'CDEBranchItem', 'BI:Main', 1, 1)"));
    auto items = Get(QStringLiteral("collections.ActivItems"));
    QStringList numbers;
    for (int i = 0; i < items->GetCount(); ++i)
        numbers << items->GetItem(i)->GetPropertyByName(QStringLiteral("Number"))->GetAsString();
    // Sorted because the order of this list is not part of what is checked.
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"PAPER", "REPAIR"}));
}

TEST_F(CollectionProviderTest, ListsAreReadInSetsNotRowByRow)
{
    // Reads a list and a field and the balance of every item: the statements it took.
    auto statements = [&](const QString& name, const QString& field) {
        lw::db::Connection* connection = Manage().Connection();
        // The trace covers both the loading of the list and the reading of its items, so a
        // property fetched only on first access is counted too. Clearing it first keeps earlier
        // statements out.
        connection->ClearTrace();
        connection->SetTraceEnabled(true);
        auto list = Get(name);
        for (int i = 0; i < list->GetCount(); ++i) {
            list->GetItem(i)->GetPropertyByName(field)->GetAsString();
            list->GetItem(i)->GetPropertyByName(QStringLiteral("Balance"))->GetValue();
        }
        connection->SetTraceEnabled(false);
        return connection->Trace().size();
    };
    const QVector<QPair<QString, QString>> lists = {{QStringLiteral("collections.Customers"), QStringLiteral("Name")},
                                                    {QStringLiteral("collections.ActivCustomers"), QStringLiteral("Name")},
                                                    {QStringLiteral("collections.ChartOfAccounts"), QStringLiteral("Description")}};
    // The baseline, taken while the lists are still short.
    QVector<qsizetype> few;
    for (const auto& [name, field] : lists)
        few << statements(name, field);
    // Adds customers 1001 to 1050, all of company 1, and then fifty accounts M1 to M50.
    Exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50)"
                        " INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) SELECT 1000 + x, 1, 'M' || x, 'More ' || x FROM n"));
    Exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50)"
                        " INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE)"
                        " SELECT 'M' || x, 'More ' || x, 'B', 'D' FROM n"));
    // The number of statements must stay the same with fifty more rows; one query per item would
    // add at least fifty.
    for (int i = 0; i < lists.size(); ++i)
        EXPECT_EQ(statements(lists[i].first, lists[i].second), few[i]) << lists[i].first.toStdString();
    // Shows that the customer list really grew, 2 + 50, so the equal counts above were not taken
    // on an unchanged list.
    EXPECT_EQ(Get(QStringLiteral("collections.Customers"))->GetCount(), 52);
}

TEST_F(CollectionProviderTest, BillsAndJournalEntriesAreTheCompanysDocuments)
{
    // Documents of both companies, ids interleaved; a bill's key differs from its common record's.
    const struct {
        // Key of the common DE_DOCUMENTS record, while header is the key in the class's own table.
        // Header 7 occurs in both DE_BILLS and DE_JOURNAL_ENTRIES, for different companies, so
        // mixing up the tables or the keys gives wrong ids.
        int document;
        const char* className;
        const char* table;
        int header;
        int company;
    } documents[] = {
        {1, "CDEBill", "DE_BILLS", 7, 2},        {2, "CDEBill", "DE_BILLS", 8, 1},
        {3, "CDEJournalEntry", "DE_JOURNAL_ENTRIES", 7, 1}, {4, "CDEBill", "DE_BILLS", 9, 1},
        {5, "CDEJournalEntry", "DE_JOURNAL_ENTRIES", 8, 2},
    };
    for (const auto& d : documents) {
        Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (ID, CLASS_NAME, NUMBER, COMPANY_ID) VALUES (:Id, :Class, :Number, :Company)"),
             {d.document, QString::fromLatin1(d.className), QStringLiteral("N%1").arg(d.document), d.company});
        // A table name cannot be a bound parameter, so it is put into the text; the ids are bound.
        Exec(QStringLiteral("INSERT INTO %1 (ID, DOCUMENT_ID) VALUES (:Id, :Document)").arg(QLatin1String(d.table)),
             {d.header, d.document});
    }
    auto ids = [&](const QString& name) {
        QStringList list;
        auto collection = Get(name);
        for (int i = 0; i < collection->GetCount(); ++i)
            list << collection->GetItem(i)->GetObjectID().ToString();
        return list;
    };
    // Company 1 has bills 2 and 4 by document id, and the objects must answer with their header
    // ids, 8 and 9.
    EXPECT_EQ(ids(QStringLiteral("CDEBill")), (QStringList{QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_EQ(ids(QStringLiteral("CDEJournalEntry")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(ids(QStringLiteral("classes.CDEBill")).size(), 3);  // every bill, any company
}

TEST_F(CollectionProviderTest, AComboReloadKeepsTheProvidersCopies)
{
    // Re-read by class, the list would become every customer, the other company's
    // included, and lose the computed balances.
    for (const QString& name : {QStringLiteral("collections.Customers"), QStringLiteral("CDECustomer")}) {
        TEZComboBoxEx combo;
        // The combo has to own the collection, because release() below gives up the only other
        // owner.
        combo.EZCollectionSettings().SetDestroyCollection(true);
        combo.EZCollectionSettings().SetDisplayProperties({QStringLiteral("Name"), QStringLiteral("Balance")});
        combo.SetCollection(Manage().GetCollection(name).release());
        // No rows change before the reload, so the count must hold: collections.Customers stays at
        // 2, where a read of the whole class would give 3.
        const int listed = combo.count();
        combo.ReloadItems(true);
        EXPECT_EQ(combo.count(), listed) << name.toStdString();
        // The text joins the display properties with a tab. The amount is computed by the
        // provider, so finding it after the reload shows that the same objects are still listed.
        if (name.startsWith(QLatin1String("collections"))) {
            EXPECT_TRUE(combo.findText(QStringLiteral("Alder Dental\t$125.50")) >= 0) << combo.itemText(0).toStdString();
        }
    }
    // A class the provider reads whole is read again.
    TEZComboBoxEx combo;
    combo.EZCollectionSettings().SetDestroyCollection(true);
    combo.SetCollection(Manage().GetCollection(QStringLiteral("classes.CDECustomer")).release());
    // Inserted after the combo was filled with three customers, so only a fresh read can bring the
    // count to 4.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME) VALUES (13, 1, 'C4', 'Newcomer')"));
    combo.ReloadItems(true);
    EXPECT_EQ(combo.count(), 4);
}

// Reports 1 "Invoice" and 3 "Check" take a logo, 2 "Plain" does not; company 1 shows its
// logo on the invoice, company 2 on the check.
static void MakeLogoRows(ShellTest& test)
{
    test.Exec(QStringLiteral("INSERT INTO RPT_DEFINITIONS (ID, NAME, IS_LOGOTYPE) VALUES (1, 'Invoice', 1), (2, 'Plain', 0), (3, 'Check', 1)"));
    // Another company's entry, which company 1 never sees.
    test.Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (2, 'Other company') ON CONFLICT DO NOTHING"));
    // Company 1 has no entry for report 3, though that report takes a logo; both logo tests build
    // on this gap.
    test.Exec(QStringLiteral("INSERT INTO DE_COMPANY_LOGOS (COMPANY_ID, REPORT_ID, IS_SHOWED) VALUES (1, 1, 1), (2, 3, 1)"));
}

TEST_F(ShellTest, CompanyLogosGetAnEntryForEachNewLogotypeReport)
{
    MakeLogoRows(*this);
    LogInWithArguments();

    // (report id, "IsShowed", stored) of each entry
    auto entries = [&] {
        // Asks for the collection anew on each call, so rows inserted between two calls are seen.
        // An entry without an object id has no row yet and is listed as "new".
        QStringList list;
        const auto logos = Manage().GetCollection(QStringLiteral("CDECompanyLogo"));
        for (int i = 0; i < logos->GetCount(); ++i) {
            TEzAggregableObject* logo = logos->GetItem(i);
            // Holds for the new entries as well: they are already given the company's id.
            EXPECT_EQ(logo->GetPropertyByName(QStringLiteral("CompanyID"))->GetValue().ToInt(), 1);
            list << QStringLiteral("%1 %2 %3").arg(logo->GetPropertyByName(QStringLiteral("ReportID"))->GetValue().ToString(),
                                                  QString::number(int(logo->GetPropertyByName(QStringLiteral("IsShowed"))->GetValue().ToBool())),
                                                  logo->GetObjectID().IsEmptyOrNull() ? QStringLiteral("new") : QStringLiteral("stored"));
        }
        return list;
    };
    // Report 1 has its stored row. Report 3 gets an entry that is not shown, since the only row
    // for it is company 2's, and report 2 gets none because it takes no logo.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("1 1 stored"), QStringLiteral("3 0 new")}));
    // Once the row exists it takes the place of the new entry, so report 3 is still listed once,
    // now stored and shown.
    Exec(QStringLiteral("INSERT INTO DE_COMPANY_LOGOS (COMPANY_ID, REPORT_ID, IS_SHOWED) VALUES (1, 3, 1)"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("1 1 stored"), QStringLiteral("3 1 stored")}));
}

TEST_F(ShellTest, LogoIsShownOnTheReportsTheCompanyChose)
{
    MakeLogoRows(*this);
    // Gives "Plain" an entry that is switched off, so having an entry is not enough to show the
    // logo.
    Exec(QStringLiteral("INSERT INTO DE_COMPANY_LOGOS (COMPANY_ID, REPORT_ID, IS_SHOWED) VALUES (1, 2, 0)"));
    LogInWithArguments();
    // Only "Invoice" has an entry of company 1 that is switched on. "Statement" matches no report
    // inserted here and is answered with false, not with an error.
    const struct {
        const char* report;
        bool shown;
    } cases[] = {
        {"Invoice", true},
        {"Plain", false},     // its entry is not shown
        {"Check", false},     // shown by the other company only
        {"invoice", false},   // the name exactly
        {"Statement", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Manage().IsLogoShown(QString::fromLatin1(c.report)), c.shown) << c.report;
}
