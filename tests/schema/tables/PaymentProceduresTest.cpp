// Open charges and credits, the company's default accounts, the accounts list and
// the account register, through the real procedure calls on the demo database.
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/core/DateTime.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using Args = QVector<std::pair<const char*, Variant>>;

// Calls the payment window's procedures on the demo database and checks their rows, return values
// and second result sets. Prepared builds a call with its arguments; Call runs it for the return
// value, and Open runs it for the first record set. Person and Account turn the demo's codes and
// account numbers into IDs, so no test depends on fixed IDs for them. Expected figures come from
// the demo's known documents or from a separate query on the same tables.
class PaymentProceduresTest : public test::DatabaseTest {
protected:
    void SetUp() override { OpenDatabase({.Demo = true}); }

    // Returns the call not yet run, so that the caller can keep it and fetch further record sets.
    // An argument left out of args is not touched after Refresh.
    std::unique_ptr<db::StoredProc> Prepared(const QString& proc, const Args& args)
    {
        auto call = std::make_unique<db::StoredProc>(Connection());
        call->SetProcedureName(proc);
        call->Refresh();
        for (const auto& [name, value] : args)
            call->ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        return call;
    }
    // The return value is read after ExecProc, since the procedure sets it while running.
    Variant Call(const QString& proc, const Args& args)
    {
        auto call = Prepared(proc, args);
        call->ExecProc();
        return call->ReturnValue();
    }
    // The call object is gone when this returns, so only the first record set can be had this way;
    // a test that needs the second keeps the result of Prepared.
    db::RecordSetPtr Open(const QString& proc, const Args& args) { return Prepared(proc, args)->Open(); }
    Variant Person(const char* code) { return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}); }
    Variant Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)});
    }
    // Rows of a set as "KEY=VALUE" of two columns.
    static QStringList Pairs(db::RecordSet& set, const char* key, const char* value)
    {
        // The second column goes through Currency, so amounts compare in one text form, such as
        // "NW-87342=150". The set is left at its end; First makes it readable again.
        QStringList pairs;
        for (set.First(); !set.Eof(); set.Next())
            pairs << set.FieldByName(QLatin1String(key)).AsString() + QLatin1Char('=') +
                         Currency(set.FieldByName(QLatin1String(value)).AsCurrency()).ToString();
        return pairs;
    }
};

TEST_F(PaymentProceduresTest, AVendorsOpenChargesAndCreditsAreWhatIsLeftAfterItsAdjustments)
{
    // The chairs bill (250, 100 paid) and the unposted paper bill; check 1004 (75) unapplied;
    // the toner bill and check 1003 are used up.
    db::RecordSetPtr charges = Open(QStringLiteral("ae_br_vendor_bills_unpayed"), {{"subaccount_id", Person("V-OFFICE")}});
    // ADJUST is what is still open: the chairs bill of 250 with 100 paid shows 150 here and 100
    // under ADJUSTED.
    const QStringList open = Pairs(*charges, "INVOICE_NUMBER", "ADJUST");
    EXPECT_TRUE(open.contains(QStringLiteral("NW-87342=150"))) << open.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("NW-88412=146.75"))) << open.join(QLatin1Char(' ')).toStdString();
    // Searched in the joined text because the used-up bill must be missing whatever its amount; a
    // list search would need the exact pair.
    EXPECT_FALSE(open.join(QLatin1Char(' ')).contains(QStringLiteral("NW-87001")));
    EXPECT_TRUE(Pairs(*charges, "INVOICE_NUMBER", "ADJUSTED").contains(QStringLiteral("NW-87342=100")));
    db::RecordSetPtr credits = Open(QStringLiteral("ae_br_vendor_bills_credits"), {{"VendorID", Person("V-OFFICE")}});
    // The whole list is compared, so a row for the used-up check 1003 would fail the test as well.
    EXPECT_EQ(Pairs(*credits, "SOURCE_NUMBER", "USABLE_AMOUNT"), QStringList{QStringLiteral("1004=75")});
    // The unapplied adjustment gives V-PACPWR's bill and check back their whole amounts.
    EXPECT_TRUE(Pairs(*Open(QStringLiteral("ae_br_vendor_bills_unpayed"), {{"subaccount_id", Person("V-PACPWR")}}), "INVOICE_NUMBER", "ADJUST")
                    .contains(QStringLiteral("PP-5521=120")));
    // No vendor, no rows; the columns the window reads are there.
    db::RecordSetPtr none = Open(QStringLiteral("ae_br_vendor_bills_unpayed"), {{"subaccount_id", Variant::Null()}});
    EXPECT_TRUE(none->IsEmpty());
    for (const char* field : {"INVOICE_NUMBER", "PO_NUMBER", "BILL_DATE", "TR_NAME", "CHARGES", "ADJUST", "BILL_TERM", "DISCOUNT", "INTEREST",
                              "ADJUSTED", "OPERATION_ID", "SOURCE_ID", "SOURCE_TYPE", "DUE_DATE"})
        EXPECT_NE(none->FindField(QLatin1String(field)), nullptr) << field;
}

TEST_F(PaymentProceduresTest, ACustomersChargesTakeInItsChildCustomersOnRequest)
{
    // The demo's Dogwood Design is a child of Birch Hill; its open charges (the 180 among them)
    // join Birch Hill's only when asked for.
    const Variant birch = Person("C-BIRCH");
    const Variant dogwood = Person("C-DOGWD");
    // Keeps only Dogwood's rows, whichever customer is asked for, so Birch Hill's own charges do
    // not disturb the comparison. Sorting takes the procedure's row order out of it.
    const auto charges = [&](const Variant& customer, int withChildren) {
        QStringList rows;
        db::RecordSetPtr set =
            Open(QStringLiteral("ae_br_customer_inv_unpayed"), {{"subaccount_id", customer}, {"show_subcharges", withChildren}});
        for (set->First(); !set->Eof(); set->Next())
            if (set->FieldByName(QStringLiteral("SUBACCOUNT_ID")).AsInteger() == dogwood.ToInt())
                rows << set->FieldByName(QStringLiteral("OPERATION_ID")).AsString() + QLatin1Char('=') +
                            set->FieldByName(QStringLiteral("ADJUSTED")).AsString();
        rows.sort();
        return rows;
    };
    const QStringList own = charges(dogwood, 0);
    // Makes sure Dogwood has charges at all; with an empty list the last comparison would hold
    // without showing anything.
    EXPECT_TRUE(own.join(QLatin1Char(' ')).contains(QStringLiteral("=180"))) << own.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(charges(birch, 0), QStringList());
    EXPECT_EQ(charges(birch, 1), own);
}

TEST_F(PaymentProceduresTest, DefaultAccountsAnswerTheirIdOrMinusOne)
{
    EXPECT_EQ(Call(QStringLiteral("GetDiscountReceiveAccount"), {{"branch_id", 1}}).ToInt(), Account("4900").ToInt());
    EXPECT_EQ(Call(QStringLiteral("GetSurchargeAccount"), {{"branch_id", 1}}).ToInt(), Account("5910").ToInt());
    EXPECT_EQ(Call(QStringLiteral("ae_chart_of_accounts_get_from_registry_setting"), {{"branch_id", 1}, {"account_name", "Sales Income"}}).ToInt(),
              Account("4000").ToInt());
    // An unknown account name and, below, an unknown branch both answer -1 instead of null or an
    // error.
    EXPECT_EQ(Call(QStringLiteral("ae_chart_of_accounts_get_from_registry_setting"), {{"branch_id", 1}, {"account_name", "Nothing"}}).ToInt(), -1);
    EXPECT_EQ(Call(QStringLiteral("GetSurchargeAccount"), {{"branch_id", 99}}).ToInt(), -1);
}

TEST_F(PaymentProceduresTest, TheAccountsListHoldsTheActiveAccountsOfOneTypeOrAll)
{
    // Account 1020 is made inactive first, so the bank list proves the status filter as well as
    // the type: only 1000 and 1010 may remain.
    Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '1020'"));
    db::RecordSetPtr banks = Open(QStringLiteral("ae_chart_of_accounts_getall"), {{"company_id", 1}, {"type", "B"}});
    QStringList numbers;
    for (banks->First(); !banks->Eof(); banks->Next())
        numbers << banks->FieldByName(QStringLiteral("ACCOUNT")).AsString();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1000"), QStringLiteral("1010")}));
    // Without the type argument the list covers all types, so its length must equal the number of
    // active accounts.
    db::RecordSetPtr all = Open(QStringLiteral("ae_chart_of_accounts_getall"), {{"company_id", 1}});
    EXPECT_EQ(all->RecordCount(), Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE STATUS = 1")).ToInt());
    for (const char* field : {"ACCOUNT_ID", "ACCOUNT", "DESCRIPTION", "TYPE"})
        EXPECT_NE(all->FindField(QLatin1String(field)), nullptr) << field;
}

TEST_F(PaymentProceduresTest, TheRegisterRunsFromTheOpeningToTheEndingBalance)
{
    // The call is kept in a variable because its second record set is read further down.
    auto call = Prepared(QStringLiteral("ae_chart_of_accounts_account_info"), {{"branch_id", 1}, {"account_id", Account("1010")}});
    db::RecordSetPtr rows = call->Open();
    ASSERT_GT(rows->RecordCount(), 0);
    // The ending balance worked out independently: debits less credits over the account's lines in
    // entries of status 1, with a missing side counted as zero.
    const Variant balance = Scalar(QStringLiteral("SELECT CAST(SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)) AS MONEY) FROM AE_GJ_LINES L"
                                                  " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID WHERE H.STATUS = 1 AND L.ACCOUNT_ID = :A"),
                                   {Account("1010")});
    Currency running;
    bool first = true;
    Currency opening;
    double lastDate = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // A line may have only one side filled; the null side is taken as zero so that the running
        // sum can use both.
        const Currency debit = rows->FieldByName(QStringLiteral("DEBIT_AMOUNT")).IsNull() ? Currency() : rows->FieldByName(QStringLiteral("DEBIT_AMOUNT")).AsCurrency();
        const Currency credit = rows->FieldByName(QStringLiteral("CREDIT_AMOUNT")).IsNull() ? Currency() : rows->FieldByName(QStringLiteral("CREDIT_AMOUNT")).AsCurrency();
        if (first) {
            // The opening balance is worked back from the first row: a balance of 900 after a
            // debit of 100 means the account opened at 800. The first row therefore agrees with
            // the running sum by construction, and the balance check starts to tell something from
            // the second row on.
            opening = rows->FieldByName(QStringLiteral("BALANCE")).AsCurrency() - debit + credit;
            running = opening;
            first = false;
        }
        running = running + debit - credit;
        EXPECT_EQ(rows->FieldByName(QStringLiteral("BALANCE")).AsCurrency(), running);
        // Dates may repeat but not go back, since each balance builds on the row before it.
        EXPECT_GE(rows->FieldByName(QStringLiteral("DATE")).AsFloat(), lastDate);
        lastDate = rows->FieldByName(QStringLiteral("DATE")).AsFloat();
        EXPECT_FALSE(rows->FieldByName(QStringLiteral("SPLIT")).AsString().isEmpty());
    }
    // The second set holds the totals: the opening balance in field 0 and the ending balance in
    // field 1. The first confirms the opening worked back above, the second the sum from the
    // ledger lines.
    db::RecordSetPtr totals = call->NextRecordSet();
    ASSERT_TRUE(totals);
    totals->First();
    EXPECT_EQ(totals->Fields(0).AsCurrency(), opening);
    EXPECT_EQ(totals->Fields(1).AsCurrency(), balance.ToCurrency());
    // An unknown account: no rows and two zeros.
    auto unknown = Prepared(QStringLiteral("ae_chart_of_accounts_account_info"), {{"branch_id", 1}, {"account_id", -1}});
    EXPECT_TRUE(unknown->Open()->IsEmpty());
    // The totals row comes even without register rows, so a reader can take both fields without a
    // special case.
    db::RecordSetPtr zeros = unknown->NextRecordSet();
    zeros->First();
    EXPECT_EQ(zeros->Fields(0).AsCurrency(), Currency());
    EXPECT_EQ(zeros->Fields(1).AsCurrency(), Currency());
}

}  // namespace
}  // namespace lw::schema
