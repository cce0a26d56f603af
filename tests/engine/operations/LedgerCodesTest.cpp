// The codes the ledger stores, read back through the programs' own paths on the demo
// database: the account filters the windows send, the account types, the operation
// types, the company's default accounts and the payables aging by kind of person.
#include "EngineFixture.h"

#include "engine/operations/AECheck.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/core/uConsts.h"
#include "platform/db/StoredProc.h"

#include <algorithm>

namespace {

// Runs on the demo company with its journal kept, and adds the object model on the same
// connection, so that codes can be compared between the tables, the procedures and the model.
class LedgerCodesTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Must be set before the base set-up, which decides then whether the demo entries stay.
        // The tests on entries, bills and aging count on them.
        FKeepDemoJournal = true;
        EngineTest::SetUp();
        // The model needs the connection, which is available only after the base set-up.
        FModel = std::make_unique<TEZDataProvider>(Connection());
        FModel->LoadMetadata();
    }
    void TearDown() override
    {
        // Released while the connection it was built on still exists; the base class takes that
        // down next.
        FModel.reset();
        EngineTest::TearDown();
    }

    // The numbers of the demo chart's accounts the object model's filter keeps.
    QStringList AccountsMatching(const QString& filter)
    {
        auto chart = TEzAggregableObjectCollection::Create(FModel.get(), QStringLiteral("CAEAccount"));
        chart->Load();
        // Applied to the loaded collection, after which GetCount and GetItem cover just the
        // accounts that match.
        chart->SetFilter(filter);
        QStringList numbers;
        for (int i = 0; i < chart->GetCount(); ++i)
            numbers << chart->GetItem(i)->GetPropertyByName(QStringLiteral("AccountNumber"))->GetAsString();
        // The order in the collection is not under test. The numbers all have four digits, so
        // sorting them as text also sorts them by value.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    // Runs a procedure with the named values and returns its return value, or one output parameter
    // when a name is given. Names are passed without the leading @, which is added here.
    Variant Call(const QString& proc, const QVector<std::pair<QString, Variant>>& values, const QString& output = QString())
    {
        lw::db::StoredProc call(Connection());
        call.SetProcedureName(proc);
        // Fetches the parameter list for the name just set, so it has to stand before the first
        // ParamByName. Parameters the caller leaves out keep what this gives them.
        call.Refresh();
        for (const auto& [name, value] : values)
            call.ParamByName(QLatin1Char('@') + name).Value = value;
        call.ExecProc();
        return output.isEmpty() ? call.ReturnValue() : call.ParamByName(QLatin1Char('@') + output).Value;
    }

    // Created after the base set-up and released before the base tear-down.
    std::unique_ptr<TEZDataProvider> FModel;
};

// Feeds the filter strings through the model's own parser and compares the accounts they keep with
// the demo chart.
TEST_F(LedgerCodesTest, TheWindowsAccountFiltersFindTheirAccounts)
{
    // The three bank accounts, shared by several rows below.
    const QStringList banks = {"1000", "1010", "1020"};
    struct Case {
        const char* filter;
        QStringList accounts;
    };
    // The strings are kept exactly as sent, uneven spaces included. In the first one "and" binds
    // tighter than "or", so the status test applies to type C alone; the second uses brackets to
    // apply it to both types. On the demo chart they give the same accounts. Expected numbers are
    // listed in ascending order to match the sorted result.
    const Case cases[] = {
        {"AccountType='B' or AccountType='C' and Status=1", banks + QStringList{"1050"}},
        {"(AccountType='B' or (AccountType='C' and SystemAccount='U')) and Status=1", banks + QStringList{"1050"}},
        {"Status=1 and AccountType='C'", {"1050"}},
        {"Status=1 and AccountType='B'", banks},
        {"AccountType='E'", {"3000", "3100", "3900"}},
        {"Status=1 and AccountType='H'", {"2200"}},
        {"AccountType='G' and Status>=1", {"1300"}},
        {"AccountType='I'", {"4000", "4100"}},
        {"AccountType='S'", {"5010"}},
        {"AccountType='X'", {"5000", "5100", "5200", "5210", "5300", "5400", "5900", "5910"}},
        {"AccountType='N'", {"4900"}},
        {"AccountType='P' and Status =1", {"2100"}},
        {"AccountType='R' and Status =1", {"1200"}},
        {"SystemAccount='U'", {"1050"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountsMatching(QString::fromLatin1(c.filter)), c.accounts) << c.filter;
}

// Checks the type table against a fixed list, then checks that the colours and the demo chart
// agree with it. A new account type has to be added to the list here and to the colours.
TEST_F(LedgerCodesTest, AccountTypesKeepTheirClassAndSideAndTheChartFollowsThem)
{
    // Every type, its category (1 asset ... 5 expense) and plus side.
    const QStringList expected = {"A1D", "B1D", "C1D", "E3C", "F1D", "G1D", "H2C", "I4C", "J2C",
                                  "K2C", "L2C", "N4C", "O1D", "P2C", "R1D", "S5D", "X5D", "Y5D"};
    // A code such as P2C joins three columns: type P, category 2, plus side C.
    QStringList types;
    const int rows = Count(QStringLiteral("ACCOUNT_TYPE"));
    // Scalar returns a single value, so the rows are taken one at a time by offset. Sorting by
    // type keeps the offsets stable between the queries.
    for (int i = 0; i < rows; ++i)
        types << Scalar(QStringLiteral("SELECT TYPE || CATEGORY || PLUS_SIDE FROM ACCOUNT_TYPE ORDER BY TYPE LIMIT 1 OFFSET :N"), {i})
                     .ToString();
    EXPECT_EQ(types, expected);
    // Each letter has its colour in the account lists.
    InitAccountTypeColors();
    // The colour list is filled by the call just above; before it there may be nothing to find.
    for (const QString& type : types)
        EXPECT_TRUE(std::any_of(uConsts::AccountTypeColors.begin(), uConsts::AccountTypeColors.end(),
                                [&](const TAccColor& c) { return c.Code == type.at(0); }))
            << type.toStdString();

    // The demo chart: each account's plus side is its type's, each parent has its children's type.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS a JOIN ACCOUNT_TYPE t ON t.TYPE = a.TYPE"
                                    " WHERE a.PLUS_SIDE <> t.PLUS_SIDE"))
                  .ToInt(),
              0);
    // Joins each account to its parent and counts the pairs whose types differ.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS a JOIN CHART_OF_ACCOUNTS p"
                                    " ON p.ACCOUNT_ID = a.PARENT_ACCOUNT_ID WHERE p.TYPE <> a.TYPE"))
                  .ToInt(),
              0);
    // Guards the query before it: with no child accounts at all, a count of zero differing pairs
    // would prove nothing.
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE PARENT_ACCOUNT_ID IS NOT NULL")).ToInt(), 0);
    // Only the undeposited funds carry the system mark.
    EXPECT_EQ(Joined(QStringLiteral("SELECT ACCOUNT || TYPE || SYSTEM_ACCOUNT FROM CHART_OF_ACCOUNTS"
                                    " WHERE SYSTEM_ACCOUNT IS NOT NULL")),
              QStringLiteral("1050CU"));
}

// The list the legend and the ledger read: no names and one Null value bind nothing.
TEST_F(LedgerCodesTest, TheAccountTypeListAnswersEveryTypeInCodeOrder)
{
    // Filled by the gateway, as is the result; neither needs a value beforehand.
    lw::db::RecordSetPtr set;
    Variant result;
    Gateway().OpenProc(set, QStringLiteral("ae_account_type_getall"), QString(), {Variant::Null()}, result);
    // Stops here if no set was returned, as the loop below would use it.
    ASSERT_TRUE(set);
    QStringList rows;
    for (set->First(); !set->Eof(); set->Next())
        rows << set->FieldByName(QStringLiteral("TYPE")).Value().ToString() + QLatin1Char('|')
                    + set->FieldByName(QStringLiteral("DESCRIPTION")).Value().ToString();
    QStringList expected;
    // The same rows read directly from the table, in the order the procedure is expected to give.
    for (auto table = lw::test::Open(Connection(), QStringLiteral("SELECT TYPE, DESCRIPTION FROM ACCOUNT_TYPE ORDER BY TYPE"));
         !table->Eof(); table->Next())
        expected << table->Fields(0).Value().ToString() + QLatin1Char('|') + table->Fields(1).Value().ToString();
    // 18 is the number of types in the fixed list of the test above. It also keeps two empty lists
    // from passing as equal.
    EXPECT_EQ(rows.size(), 18);
    EXPECT_EQ(rows, expected);
    // Type and description are the whole answer; a further column would change what readers of the
    // list receive.
    EXPECT_EQ(set->FieldCount(), 2);
}

// Looks at the operation codes from three sides: those stored in the demo entries, those refused
// on writing, and those a loaded check reports.
TEST_F(LedgerCodesTest, EntriesCarryKnownOperationTypesAndAnUnknownOneIsRefused)
{
    // Makes sure there are entries to look at, so the zero in the next check means something.
    EXPECT_GT(Count(QStringLiteral("AE_GJ_HEADERS")), 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS"
                                    " WHERE OPERATION_TYPE IS NULL OR OPERATION_TYPE NOT IN (SELECT CODE FROM AE_OPERATION_TYPES)"))
                  .ToInt(),
              0);
    EXPECT_EQ(Joined(QStringLiteral("SELECT DISTINCT OPERATION_TYPE FROM AE_GJ_HEADERS ORDER BY OPERATION_TYPE")),
              QStringLiteral("BE,DT,IN,JR,PA,PR,PY,RA,TR"));   // IN: the demo invoice is approved; RA: an earlier statement; TR: a transfer

    // Counted before the refused call, to show afterwards that it added neither an entry nor a
    // line in the change log.
    const int entries = Count(QStringLiteral("AE_GJ_HEADERS"));
    const int logged = Count(QStringLiteral("AE_CHANGE_LOG"));
    // GJ is not among the known codes. The procedure answers -1 and raises nothing, so a caller
    // has to look at the return value.
    EXPECT_EQ(Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(lw::Today())},
                                                  {"DESCRIPTION", "Old code"}, {"OPERATION_TYPE", "GJ"}, {"LOGIN_ID", 1}})
                  .ToInt(),
              -1);
    EXPECT_EQ(Count(QStringLiteral("AE_GJ_HEADERS")), entries);
    EXPECT_EQ(Count(QStringLiteral("AE_CHANGE_LOG")), logged);
    // Written any other way, the database refuses it too.
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, OPERATION_TYPE) VALUES (1, 46000, 'CK')")),
                 lw::db::DatabaseError);

    // Checks read back through the engine: every written check is a payment made.
    struct Case {
        const char* number;
        const char* type;
    };
    for (const Case& c : {Case{"1001", "PY"}, Case{"1002", "PY"}, Case{"3317", "PR"}}) {
        TAECheck check(&Gateway());
        // Load works by register id, so the printed number is translated first.
        check.SetObjectID(Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {c.number}).ToString());
        check.Load();
        EXPECT_EQ(check.OperationType(), QString::fromLatin1(c.type)) << c.number;
    }
    // Nine written checks in type order: one to an employee, two to payees and six to vendors.
    EXPECT_EQ(Joined(QStringLiteral("SELECT TYPE FROM AE_CHECK_REGISTER WHERE KIND = 'P' ORDER BY TYPE")),
              QStringLiteral("E,O,O,V,V,V,V,V,V"));
}

// Compares three records of each default account: the type expected here, the type and name stored
// in the settings, and the row in the chart that the stored id points to.
TEST_F(LedgerCodesTest, EachDefaultAccountIsAnAccountOfItsLabelsType)
{
    struct Case {
        const char* label;
        const char* type;
    };
    // The label is also the name of the settings key, so its spelling has to match exactly.
    const Case cases[] = {{"Accounts Payable", "P"}, {"Accounts Receivable", "R"}, {"Net Equity", "E"}, {"Sales Income", "I"},
                          {"COGS", "S"},             {"Inventory Asset", "G"},     {"Expense", "X"},
                          {"Discount Received", "N"}, {"Surcharge", "X"}};
    TEzRegistry registry(FModel.get());
    // Selects the branch that the key paths below are resolved against, so it precedes the first
    // OpenKey.
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    QStringList labels;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\Harbor Lane Consulting\\"
                                                "DefaultAccount"),
                                 false));
    registry.GetKeyNames(labels);
    // Equal counts here, together with opening every label below, show that the settings hold
    // these defaults and no others.
    EXPECT_EQ(labels.size(), int(std::size(cases)));
    for (const Case& c : cases) {
        // Starts from the full path again, and stops the test if the key is missing, since the
        // values read next would belong to no account.
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\"
                                                    "Harbor Lane Consulting\\DefaultAccount\\") +
                                         QLatin1String(c.label),
                                     false))
            << c.label;
        Variant id, name, type;
        registry.ReadValue(QStringLiteral("Account ID"), id);
        registry.ReadValue(QStringLiteral("Account Name"), name);
        registry.ReadValue(QStringLiteral("Account Type"), type);
        EXPECT_EQ(type.ToString(), QLatin1String(c.type)) << c.label;
        // The settings keep a copy of the type, so agreeing with the label is not enough; the
        // account behind the id must have that type as well.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT TYPE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = :ID"), {id.ToInt()}).ToString(),
                  QLatin1String(c.type))
            << c.label;
        // The stored name is the number and the description joined by " - ", also a copy that must
        // follow the chart.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ACCOUNT || ' - ' || DESCRIPTION FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = :ID"),
                         {id.ToInt()})
                      .ToString(),
                  name.ToString())
            << c.label;
    }
}

// Asks three places about the same two bills, so that header status, the paid test and the
// vendors' statement cannot disagree about what is settled.
TEST_F(LedgerCodesTest, BillsPaidByChecksAreSettledForStatusStatementAndAging)
{
    // The rent bill is settled by the rent check (bill as source, check as destination);
    // the office-supplies bill is open.
    const Variant rent = Scalar(QStringLiteral("SELECT ID FROM AE_BILLS WHERE NUMBER = 'RP-0301'"));
    const Variant supplies = Scalar(QStringLiteral("SELECT ID FROM AE_BILLS WHERE NUMBER = 'NW-88412'"));
    // Reads the status as the bill header procedure computes it, and not from a column of the
    // table.
    auto status = [&](const Variant& bill) {
        lw::db::StoredProc proc(Connection());
        proc.SetProcedureName(QStringLiteral("ae_bill_header_get_by_id"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@ID")).Value = bill;
        lw::db::RecordSetPtr set = proc.Open();
        return set->FieldByName(QStringLiteral("STATUS")).Value().ToInt();
    };
    // 2 is a bill settled in full and 1 an open one. The paid test below gives 1 and 0 for the
    // same pair.
    EXPECT_EQ(status(rent), 2);
    EXPECT_EQ(status(supplies), 1);
    EXPECT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", rent}}).ToInt(), 1);
    EXPECT_EQ(Call(QStringLiteral("ae_bill_header_is_paid"), {{"BILL_ID", supplies}}).ToInt(), 0);

    // The vendors' statement: the open bill only, as a charge; the check is fully applied.
    lw::db::StoredProc statement(Connection());
    statement.SetProcedureName(QStringLiteral("ae_statement_of_account_for_vendor"));
    statement.Refresh();
    // Asks for all vendors at once, so both bills have the chance to appear.
    statement.ParamByName(QStringLiteral("@persons")).Value = QStringLiteral("ALL");
    statement.ParamByName(QStringLiteral("@dt_to")).Value = Variant::FromDate(lw::Today());
    lw::db::RecordSetPtr rows = statement.Open();
    // Records that the open bill was met. Without it the loop would pass on an empty statement.
    bool open = false;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString number = rows->FieldByName(QStringLiteral("INVOICE_NUMBER")).Value().ToString();
        EXPECT_NE(number, QStringLiteral("RP-0301"));   // the paid rent is not owed
        if (number == QLatin1String("NW-88412")) {
            open = true;
            EXPECT_EQ(rows->FieldByName(QStringLiteral("TYPE")).Value().ToString(), QStringLiteral("Charge"));
            EXPECT_EQ(rows->FieldByName(QStringLiteral("INVOICE_ARREARS")).AsCurrency(), Currency::FromString("146.75"));
        }
    }
    EXPECT_TRUE(open);
}

// Adds one payee charge to the demo data and checks that the report keeps vendors and payees apart
// for every form of the kind argument.
TEST_F(LedgerCodesTest, PayablesAgingListsVendorsOrPayeesByTheKindSent)
{
    // A payee's charge on the payables account beside the vendors' open bill.
    const Variant payee = PersonId("O-ELLIS");
    // The return value is the new entry's id, which both detail lines need.
    const Variant entry = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(lw::Today() - 5)},
                                                              {"DESCRIPTION", "Design work"}, {"OPERATION_TYPE", "BE"},
                                                              {"SUBACCOUNT_ID", payee}, {"SUBACCOUNT_TYPE", "O"}, {"LOGIN_ID", 1}});
    // Credits 90 to the payable account under the payee's name; the debit of 90 to 5300 that
    // follows balances it and carries no person.
    Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", entry}, {"ACCT_ID", AccountId("2100")}, {"CREDIT_AMT", Currency::FromInt(90)},
                                        {"SUBACCOUNT_ID", payee}, {"SUBACCOUNT_TYPE", "O"}, {"LOGIN_ID", 1}});
    Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", entry}, {"ACCT_ID", AccountId("5300")}, {"DEBIT_AMT", Currency::FromInt(90)},
                                        {"LOGIN_ID", 1}});
    // Reduces the report to one "kind:amount" per row, in the order the rows arrive. Amounts print
    // without trailing zeros, so 216.40 appears as 216.4 and 60.00 as 60.
    auto kinds = [&](const char* personType) {
        lw::db::StoredProc proc(Connection());
        proc.SetProcedureName(QStringLiteral("de_report_ap_aging_summary"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@person_type")).Value = QString::fromLatin1(personType);
        lw::db::RecordSetPtr set = proc.Open();
        QStringList rows;
        for (set->First(); !set->Eof(); set->Next())
            rows << set->FieldByName(QStringLiteral("PERSON_TYPE")).Value().ToString() + QLatin1Char(':') +
                        set->FieldByName(QStringLiteral("TOTAL_ARREARS")).AsCurrency().ToString();
        return rows.join(QLatin1Char(' '));
    };
    // The office supplies vendor's two open bills (146.75 and 150 of 250), the power bills and
    // the landlord's old bill; the paid rent bills are not listed. The payees: the post office's
    // open 60.00 and the charge above.
    EXPECT_EQ(kinds("0"), QStringLiteral("V:296.75 V:216.4 V:240"));
    // The digit 1 asks for payees and 0 for vendors; the letters O and V below must give the very
    // same rows.
    EXPECT_EQ(kinds("1"), QStringLiteral("O:60 O:90"));
    EXPECT_EQ(kinds("V"), QStringLiteral("V:296.75 V:216.4 V:240"));
    EXPECT_EQ(kinds("O"), QStringLiteral("O:60 O:90"));
}

}  // namespace
