// What each register's filter sends, and how its record reads a row.
#include "RegisterFixture.h"

#include "engine/registers/AEAdjustmentRegistry.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/registers/AEOperationRegistry.h"
#include "engine/registers/AEPersonBalanceRegistry.h"
#include "engine/registers/AEPrintedCheckRegistry.h"
#include "engine/registers/AEStatementOfAccountRegistry.h"

namespace {

using lw::db::FieldType;

// "name=value" for each parameter the register would send; "name=<unassigned>" / "<null>".
QStringList Sent(TAERegestry& reg)
{
    // The name is saved here and put back after Open, because callers go on using the register:
    // they compare ProcedureName later and pass the same register in again.
    const QString procedure = reg.ProcedureName();
    reg.SetProcedureName(QString());   // builds the parameters without calling anything
    // Tests change the filter between calls on one register, so it is closed first. Open then
    // builds the parameters afresh from the filter's present settings.
    reg.Close();
    reg.Open();
    reg.SetProcedureName(procedure);
    QStringList sent;
    // SkipEmptyParts matters for a disabled filter: splitting an empty text would otherwise give
    // one empty name instead of an empty list.
    const QStringList names = reg.ParamNames().split(QStringLiteral("; "), Qt::SkipEmptyParts);
    for (int i = 0; i < names.size(); ++i) {
        // Names and values pair up by position. Unassigned is tested before null so the two stay
        // apart in the result, as several filters send one where others send the other.
        const Variant& v = reg.ParamValues()[i];
        sent << names[i] + QLatin1Char('=') +
                    (v.IsUnassigned() ? QStringLiteral("<unassigned>") : v.IsNull() ? QStringLiteral("<null>") : v.ToString());
    }
    // One value more than names: the last stays unassigned (a disabled filter sends one empty text).
    EXPECT_EQ(reg.ParamValues().size(), names.size() + 1);
    // With no names the single value is the disabled filter's empty text, which is not unassigned,
    // so the check on the last value applies only when something was named.
    if (!names.isEmpty()) {
        EXPECT_TRUE(reg.ParamValues().back().IsUnassigned());
    }
    return sent;
}

// A one-row data set of the given columns.
std::unique_ptr<lw::db::RecordSet> Row(const QVector<std::pair<const char*, Variant>>& columns)
{
    // Columns are declared Unknown because each Variant carries its own type. That lets a test
    // feed an integer or a null to a column and see what the record turns it into.
    auto set = std::make_unique<lw::db::RecordSet>();
    QVector<Variant> values;
    // Field and value are appended in the same pass, so position n in the row belongs to column n.
    for (const auto& [name, value] : columns) {
        set->AddField({QString::fromLatin1(name), FieldType::Unknown});
        values << value;
    }
    set->AppendRow(values);
    // Moves to the row just added, so a record can load from the set without positioning it first.
    set->First();
    return set;
}

class RegisterFiltersTest : public RegisterFixture {};

TEST_F(RegisterFiltersTest, OperationFilterSendsItsEighteenParametersWithTheSelectorsMapped)
{
    // The registry takes its branch from the gateway and the rest from its filter. SetBranchID
    // comes after the filter is enabled and still shows up as branch_id=2, so the branch is read
    // when the parameters are built.
    TAEOperationRegistry reg(FGateway.get());
    EXPECT_EQ(reg.ProcedureName(), QStringLiteral("ae_operation_filter"));
    EXPECT_TRUE(Sent(reg).isEmpty());   // disabled
    reg.Filter()->SetEnabled(true);
    FGateway->SetBranchID(QStringLiteral("2"));
    EXPECT_EQ(Sent(reg), QStringList({"branch_id=2", "dt_from=<null>", "dt_to=<null>", "show_posted=False", "account_id=<null>",
                                      "check_number=<null>", "person_id=<null>", "person_type=<null>", "show_debit_credit=0",
                                      "entry_no=<null>", "debit=<null>", "credit=<null>", "account_type=<null>",
                                      "adjustment_type=-1", "adjustment_showing=0", "adjustment_kind=0",
                                      "always_show_unpaid_invoices=False", "show_only_invoices=False"}));
    // Selector numbers on the left, the expected "name=value" texts on the right. A null
    // personSent means the parameter must be missing altogether, which differs from being sent as
    // <null>.
    struct Case {
        int person, debitCredit, showing, kind;
        const char* personSent;
        const char* debitCreditSent;
        const char* showingSent;
        const char* kindSent;
    };
    // The selectors are not passed through as they are. Kind 0 sends 1 and kind 1 sends 0, while 2
    // and 3 keep their number and 4 goes out unassigned. For the debit/credit and showing
    // selectors, 1 and 2 keep their number and the other values tried here, such as 3, 5 and -1,
    // fall back to 0.
    const Case cases[] = {
        {0, 1, 1, 0, "person_type=C", "show_debit_credit=1", "adjustment_showing=1", "adjustment_kind=1"},
        {1, 2, 2, 1, "person_type=V", "show_debit_credit=2", "adjustment_showing=2", "adjustment_kind=0"},
        {2, 3, 5, 2, "person_type=<null>", "show_debit_credit=0", "adjustment_showing=0", "adjustment_kind=2"},
        {3, -1, -1, 3, nullptr, "show_debit_credit=0", "adjustment_showing=0", "adjustment_kind=3"},
        {2, 0, 0, 4, "person_type=<null>", "show_debit_credit=0", "adjustment_showing=0", "adjustment_kind=<unassigned>"},
    };
    for (const Case& c : cases) {
        reg.Filter()->person_type = c.person;
        reg.Filter()->show_debit_credit = c.debitCredit;
        reg.Filter()->adjustment_showing = c.showing;
        reg.Filter()->adjustment_kind = c.kind;
        const QStringList sent = Sent(reg);
        // Picks the person_type entry out by its name, so a missing parameter gives an empty list
        // to compare with.
        const QStringList personSent = sent.filter(QStringLiteral("person_type="));
        EXPECT_EQ(personSent, c.personSent ? QStringList{QLatin1String(c.personSent)} : QStringList()) << c.person;
        EXPECT_TRUE(sent.contains(QLatin1String(c.debitCreditSent))) << c.debitCredit;
        EXPECT_TRUE(sent.contains(QLatin1String(c.showingSent))) << c.showing;
        EXPECT_TRUE(sent.contains(QLatin1String(c.kindSent))) << c.kind;
        // Person selector 3 drops its parameter, leaving 17 of the 18. In the other cases the full
        // set must be there even where a value is null or unassigned.
        EXPECT_EQ(sent.size(), c.personSent ? 18 : 17);
    }
}

TEST_F(RegisterFiltersTest, CheckFilterSendsValuesThenAccountThenSetFlagsThenDateTo)
{
    // This filter sends a list of varying length: eight values that are present even when
    // unassigned, then the account if there is one, one parameter for each set flag, and date_to
    // once it has a value. The order is part of what is compared.
    TAECheckRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    const QStringList values = {"effectingAccount=<unassigned>", "checkNumber=<unassigned>", "name=<unassigned>",
                                "deposits=<unassigned>", "payments=<unassigned>", "date_from=<unassigned>",
                                "source=<unassigned>", "check_id=<unassigned>"};
    EXPECT_EQ(Sent(reg), values + QStringList({"show_undeposits=1", "show_payments=1", "show_deposits=1", "show_cleared=1",
                                               "show_not_cleared=1", "show_printable=1", "show_nonprintable=1"}));
    reg.Filter()->SetAccount(QStringLiteral("12"));
    // 626 is 512 + 64 + 32 + 16 + 2, so bits 1, 4, 5, 6 and 9 are set. They come out in rising
    // order as payments, not cleared, printable, nonprintable and nonchecks. A clear bit sends no
    // parameter at all, not a 0.
    reg.Filter()->ShowFlags = 626;
    reg.Filter()->date_to = Variant::FromDate(46000);
    QStringList expected = values;
    // After the settings above, check_id goes out as null instead of unassigned. It stays null
    // further down, when the account has been emptied again.
    expected[7] = QStringLiteral("check_id=<null>");
    EXPECT_EQ(Sent(reg), expected + QStringList({"account_id=12", "show_payments=1", "show_not_cleared=1", "show_printable=1",
                                                 "show_nonprintable=1", "show_nonchecks=1",
                                                 "date_to=" + Variant::FromDate(46000).ToString()}));
    // An empty account takes account_id out of the list rather than sending an empty text.
    reg.Filter()->SetAccount(QString());
    // Bits 7 and 8 are the two "only" flags. With no other bit set, the show_ parameters of the
    // earlier calls all disappear.
    reg.Filter()->ShowFlags = 1u << 7 | 1u << 8;
    EXPECT_EQ(Sent(reg), expected + QStringList({"show_printed_only=1", "show_nonprinted_only=1",
                                                 "date_to=" + Variant::FromDate(46000).ToString()}));
}

TEST_F(RegisterFiltersTest, AdjustmentStatementAndPersonBalanceFiltersSendTheirDefaults)
{
    // Each filter has its own idea of "not set": the adjustment filter sends null entries and 0
    // flags, the statement filter sends 0 for its dates and ALL for the persons.
    TAEAdjustmentRegistry adjustments(FGateway.get());
    adjustments.Filter()->SetEnabled(true);
    EXPECT_EQ(Sent(adjustments),
              QStringList({"source_entry=<null>", "source_parent_entry=<null>", "dest_entry=<null>", "dest_parent_entry=<null>",
                           "source_id=<null>", "dest_id=<null>", "show_po_receipts_src=0", "show_po_receipts_dest=0",
                           "show_check_number_src=0", "show_check_number_dest=0", "adjustment_type=<null>"}));

    TAEStatementOfAccountRegistry statements(FGateway.get());
    statements.Filter()->SetEnabled(true);
    EXPECT_EQ(Sent(statements), QStringList({"dt_from=0", "dt_to=0", "persons=ALL"}));
    // The vendor switch changes which procedure is called, and does so at once, without the
    // register being opened.
    statements.Filter()->SetForVendor(true);
    EXPECT_EQ(statements.ProcedureName(), QStringLiteral("ae_statement_of_account_for_vendor"));
    // A made-up name shows whether a call to SetForVendor writes the procedure name: the repeated
    // true leaves it alone, the change to false overwrites it.
    statements.SetProcedureName(QStringLiteral("changed by hand"));
    statements.Filter()->SetForVendor(true);   // no change: the procedure stays
    EXPECT_EQ(statements.ProcedureName(), QStringLiteral("changed by hand"));
    statements.Filter()->SetForVendor(false);
    EXPECT_EQ(statements.ProcedureName(), QStringLiteral("ae_statement_of_account"));

    TAEPersonBalanceRegistry balances(FGateway.get());
    balances.Filter()->SetEnabled(true);
    EXPECT_EQ(Sent(balances), QStringList({"account_type=", "balance_filter=0", "person_id=<null>", "person_type=C"}));
    // Selector 2 goes out unassigned here, whereas the operation filter sends null for the same
    // number, so the two mappings can't be swapped.
    balances.Filter()->person_type = 2;
    EXPECT_EQ(Sent(balances).last(), QStringLiteral("person_type=<unassigned>"));
}

TEST_F(RegisterFiltersTest, RecordsReadTheirColumnsAndClearAsEachRegisterSays)
{
    TAEOperationRegistry operations(FGateway.get());
    TAEOperationRegistryRecord op(&operations);
    // A new record holds -1 in both fields, while a null column loads as 0 below. The two states
    // can therefore be told apart.
    EXPECT_EQ(op.CHECK_STATUS, -1);
    EXPECT_EQ(op.CLR, -1);
    QVector<std::pair<const char*, Variant>> columns;
    // The row gets the full column list with nulls, and then a few values by index: 0 is
    // OPERATION_ID, 19 is TOTAL_AMOUNT and 22 is PLUS_SIDE. Inserting a name in the middle shifts
    // those indexes.
    for (const char* name : {"OPERATION_ID", "ENTRY_DATE", "CHECK_ID", "CHECK_NUMBER", "NAME", "POSTED_DATE", "OPER_TYPE", "SOURCE_ID",
                             "SOURCE_TYPE_FMT", "ADJUSTED_ON_DEST", "ADJUSTED_ON_SRC", "VENDOR_ID", "VENDOR_CODE", "VENDOR_NAME",
                             "CHECK_STATUS", "CLR", "CUSTOMER_ID", "CUSTOMER_CODE", "CUSTOMER_NAME", "TOTAL_AMOUNT", "SOURCE_NUMBER",
                             "DESCRIPTION", "PLUS_SIDE", "SO_NUMBER", "TOTAL_TAXABLE", "TOTAL_TAX", "TOTAL_FREIGHT", "SHIP_TO",
                             "PO_NUMBER", "INVOICE_NUMBER", "UNADJUSTED_ON_SRC", "UNADJUSTED_ON_DEST"})
        columns.append({name, Variant::Null()});
    columns[0].second = 17;
    columns[19].second = 12.5;
    columns[22].second = "D";
    auto set = Row(columns);
    op.LoadFromDataSet(*set);
    EXPECT_EQ(op.ObjectID(), QStringLiteral("17"));
    EXPECT_EQ(op.CHECK_STATUS, 0);
    EXPECT_EQ(op.CLR, 0);
    EXPECT_EQ(op.POSTED_DATE, 0);
    EXPECT_TRUE(op.VENDOR_ID.IsNull());
    // The column held the plain number 12.5; the record converts it to currency as it loads.
    EXPECT_EQ(op.TOTAL_AMOUNT.Type(), VarType::Currency);
    EXPECT_TRUE(op.IsDebit());
    EXPECT_FALSE(op.IsCredit());
    // A row without a side is neither debit nor credit, so IsCredit can't be taken as the opposite
    // of IsDebit.
    op.PLUS_SIDE = Variant::Null();
    EXPECT_FALSE(op.IsDebit() || op.IsCredit());

    TAEStatementOfAccountRegistry statements(FGateway.get());
    TAEStatementOfAccountRegistryRecord soa(&statements);
    QVector<std::pair<const char*, Variant>> soaColumns;
    for (const char* name : {"INVOICE_NUMBER", "PO_NUMBER", "OPERATION_ID", "PERSON_ID", "PERSON_CODE", "PERSON_NAME", "ADDRESS",
                             "OPERATION_TYPE", "TYPE", "CITY", "LOCATION", "POSTAL_CODE", "COUNTRY", "SOURCE_ID", "PHONE", "FAX", "DATE",
                             "DUE_DATE", "TERM", "AGING", "PAYMENTS_CHARGES", "INVOICE_ARREARS", "ADJUSTED", "UNAPPLIED_PAYMENTS",
                             "P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS"})
        soaColumns.append({name, Variant::Null()});
    // Indexes into the list above: 4 is PERSON_CODE, 5 PERSON_NAME, 8 TYPE and 18 TERM. The code
    // is given as a number to show that it is read as text, and the 300-character term is cut to
    // 255.
    soaColumns[4].second = 42;
    soaColumns[5].second = "Alder";
    soaColumns[8].second = "C";
    soaColumns[18].second = QString(300, QLatin1Char('t'));
    auto soaSet = Row(soaColumns);
    soa.LoadFromDataSet(*soaSet);
    EXPECT_EQ(soa.TERM.size(), 255);
    EXPECT_EQ(soa.PERSON_CODE.Type(), VarType::String);
    // Clear resets only part of the record. Code that reuses a record must not expect an empty
    // PERSON_NAME or TYPE after it.
    soa.Clear();
    EXPECT_TRUE(soa.TERM.isEmpty());
    EXPECT_EQ(soa.PERSON_NAME, QStringLiteral("Alder"));   // kept until the next row
    EXPECT_EQ(soa.TYPE, QStringLiteral("C"));

    TAECheckRegistry checks(FGateway.get());
    TAECheckRegistryRecord check(&checks);
    // The odd values are deliberate inputs: a null ID must give an empty ObjectID, status 2 must
    // read as true, "C " must lose its trailing blank, and the numeric branch and operation must
    // come back as text.
    auto checkSet = Row({{"ID", Variant::Null()}, {"BRANCH_ID", 2}, {"ENTRY_DATE", Variant::FromDate(46000)}, {"CHECK_NUMBER", "101"},
                         {"REFERENCE_NO", Variant::Null()}, {"BANK_ACCOUNT", 5}, {"STATUS", 2}, {"NAME", "Alder"},
                         {"SUBACCOUNT_TYPE", "C "}, {"DEPOSITS", Currency::FromInt(30)}, {"AMOUNT", Variant::Null()},
                         {"CHECK_AMOUNT", Currency::FromInt(30)}, {"EFF_ACCOUNT", "1200"}, {"SOURCE", "CR"}, {"DESCRIPTION", "memo"},
                         {"OPR_DESC", "Payment Received"}, {"TO_PRINT", 1}, {"OPERATION_ID", 9}});
    check.LoadFromDataSet(*checkSet);
    EXPECT_EQ(check.ObjectID(), QString());
    EXPECT_EQ(check.BranchID(), QStringLiteral("2"));
    EXPECT_TRUE(check.STATUS);
    EXPECT_EQ(check.SUBACCOUNT_TYPE, QStringLiteral("C"));
    EXPECT_EQ(check.OPERATION_ID, QStringLiteral("9"));
    check.Clear();
    EXPECT_EQ(check.BANK_ACCOUNT, 5);   // kept until the next row
    EXPECT_EQ(check.TO_PRINT, 1);
    EXPECT_TRUE(check.DEPOSITS.IsNull());
}

TEST_F(RegisterFiltersTest, StubLinesOfAJoinedReadingReadAmountsOnlyForJoinedLines)
{
    TAEPrintedCheckItemsRegistry items(FGateway.get(), nullptr);
    struct Case {
        bool loadAll;
        int isJoin;
        Currency paid;
    };
    // Amounts are held back only when loadAll is true and the line is not joined: the second case
    // has 80 in AMOUNT_PAID but must read as an empty Currency. With loadAll false, IS_JOIN 0 does
    // not matter and the 80 is read.
    const Case cases[] = {{true, 1, Currency::FromInt(80)}, {true, 0, Currency()}, {false, 0, Currency::FromInt(80)}};
    for (const Case& c : cases) {
        TAEPrintedCheckItemsRegistryRecord line(&items, c.loadAll);
        auto set = Row({{"ITEM_ID", 4}, {"IS_JOIN", c.isJoin}, {"INVOICE_NUMBER", "INV-7"}, {"INVOICE_DATE", Variant::FromDate(46001)},
                        {"INVOICE_AMOUNT", Currency::FromInt(100)}, {"AMOUNT_PAID", Currency::FromInt(80)},
                        {"DISCOUNT_TAKEN", Currency::FromInt(2)}, {"ADJUSTMENT_AMOUNT", Currency::FromInt(1)}});
        line.LoadFromDataSet(*set);
        EXPECT_EQ(line.INVOICE_NUMBER, QStringLiteral("INV-7"));
        EXPECT_EQ(line.AMOUNT_PAID, c.paid) << c.loadAll << c.isJoin;
        // A record marked Modified keeps the user's edit: loading the same row again must not put
        // INV-7 back over "edited".
        line.Modified = true;
        line.INVOICE_NUMBER = QStringLiteral("edited");
        line.LoadFromDataSet(*set);
        EXPECT_EQ(line.INVOICE_NUMBER, QStringLiteral("edited"));
    }
}

}  // namespace
