// The A/R and A/P aging summary windows on a copy of the demo database, through the real
// aging procedures, manager and apply-agings window.
#include "CheckRegisterFixture.h"

#include "reports/windows/frmAgingSummary.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/ReportParameters.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/db/ProcContext.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <cmath>
#include <map>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// The order is a contract: index i here is the same bucket as Shown::Buckets[i], sums[i] and the
// first four entries of the window's Totals(), youngest debt first.
const char* const Buckets[] = {"P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS"};

// One row as the window holds it. Total is read from the window and not worked out here, so the
// tests can check it against the other amounts.
struct Shown {
    QString Name;
    Currency Unapplied, Buckets[4], Total;
};

// The helpers form two independent routes to the same figures: RowsOf reads what the window holds,
// Balance sums the journal directly, and ExpectAgreesWithTheJournal compares them. Charge and
// NewCustomer add data through the database, so a window that is already open shows it only after
// a Refresh.
class AgingSummaryTest : public CheckRegisterTest {
protected:
    // The rows on screen by code.
    static std::map<QString, Shown> RowsOf(TfrmAgingSummary& window, const QString& nameField)
    {
        std::map<QString, Shown> rows;
        // This is the window's own table by reference, not a copy, so the loop moves its current
        // row and leaves it past the end.
        lw::db::MemTable& t = window.Rows();
        for (t.First(); !t.Eof(); t.Next()) {
            Shown s;
            // The name column differs by window, CUSTOMER_NAME for receivables and PERSON_NAME for
            // payables, so the caller passes it in.
            s.Name = t.FieldByName(nameField).Value().ToString();
            s.Unapplied = t.FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).Value().ToCurrency();
            for (int i = 0; i < 4; ++i)
                s.Buckets[i] = t.FieldByName(QLatin1String(Buckets[i])).Value().ToCurrency();
            s.Total = t.FieldByName(QStringLiteral("TOTAL_ARREARS")).Value().ToCurrency();
            // Rows are keyed by code, so a second row with the same code would replace the first
            // and the map would be smaller than RecordCount().
            rows[t.FieldByName(QStringLiteral("CODE")).Value().ToString()] = s;
        }
        return rows;
    }

    // The person's balance from the journal: live lines of the kind's accounts up to the day,
    // owed side positive.
    Currency Balance(const QString& code, char accountType, double asOf)
    {
        // The inner COALESCEs let a line with only a debit or only a credit count, and the outer
        // one turns the NULL sum of a person without lines into 0. A line's own subaccount wins
        // over its header's. Comparing with asOf + 1 by "less than" keeps entries made at any time
        // during the last day.
        const Currency debitLessCredit =
            Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS MONEY)"
                                  " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                  " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID JOIN AE_PERSONS p"
                                  " ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                                  " WHERE h.STATUS = 1 AND a.TYPE = :T AND p.CODE = :C AND h.ENTRY_DATE < :D"),
                   {QString(QLatin1Char(accountType)), code, Variant::FromDate(asOf + 1)})
                .ToCurrency();
        // Debits of 100 and credits of 30 give 70 owed by a customer. For a vendor, credits of 100
        // and debits of 30 give -70, which is turned round to 70.
        return accountType == 'R' ? debitLessCredit : Currency() - debitLessCredit;
    }

    // Every person of the kind with a balance shows, and every row's Total is that balance;
    // the footer shows the column sums.
    void ExpectAgreesWithTheJournal(TfrmAgingSummary& window, const QString& nameField, char accountType, const char* personType)
    {
        // The date comes from the window, so both sides use the same day. The window must be
        // showing all persons: with one selected, the others' balances would be reported as
        // missing rows.
        const double asOf = window.edtDate->Value();
        const auto rows = RowsOf(window, nameField);
        Currency sums[6];
        for (const auto& [code, row] : rows) {
            // Payments not yet applied lower the total: buckets of 100 and 20 with 5 unapplied
            // must show 115.
            EXPECT_EQ(row.Total, row.Buckets[0] + row.Buckets[1] + row.Buckets[2] + row.Buckets[3] - row.Unapplied) << code.toStdString();
            EXPECT_EQ(row.Total, Balance(code, accountType, asOf)) << code.toStdString();
            for (int i = 0; i < 4; ++i)
                sums[i] += row.Buckets[i];
            sums[4] += row.Total;
            sums[5] += row.Unapplied;
        }
        // The loop above sees only rows that exist, so a person left out by mistake would pass it.
        // This one starts from the persons instead.
        for (lw::db::RecordSetPtr people = lw::test::Open(*FOwner, QStringLiteral("SELECT CODE FROM AE_PERSONS WHERE PERSON_TYPE = :T"),
                                                          {QString::fromLatin1(personType)});
             !people->Eof(); people->Next()) {
            const QString code = people->Fields(0).Value().ToString();
            // A zero balance demands nothing either way; a row may still show, for instance when
            // unapplied payments equal the open charges.
            if (Balance(code, accountType, asOf) != Currency()) {
                EXPECT_TRUE(rows.count(code)) << code.toStdString() << " has a balance and no row";
            }
        }
        // Footer panel for each entry of sums: the buckets sit in panels 3 to 6, the total in 7,
        // and the unapplied payments, last in sums, in panel 2.
        const int columns[] = {3, 4, 5, 6, 7, 2};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(window.Totals()[size_t(i)], sums[i]) << i;
            EXPECT_EQ(window.grdGenView->Footer()->PanelText(columns[i]), sums[i].ToFixed(2)) << i;
        }
    }

    // Names are separated by semicolons and pair with the values by position, so the two must be
    // changed together. The result matters only to callers that need an id or a success value.
    Variant Call(const QString& proc, const QString& names, const QVector<Variant>& values)
    {
        Variant result;
        Gateway().ExecProc(proc, names, values, result);
        return result;
    }

    // A posted entry dated days ago charging the customer (or, negative, paying).
    int Charge(int customer, int daysAgo, Currency amount)
    {
        // The header goes first because both lines and the posting need its id. floor drops the
        // time of day, so the age is a whole number of days.
        const int id = Call(QStringLiteral("ae_gjh_add"), QStringLiteral("BRANCH_ID;ENTRY_DATE;DESCRIPTION;OPERATION_TYPE;LOGIN_ID"),
                            {1, Variant::FromDate(std::floor(lw::Today()) - daysAgo), QStringLiteral("Test"), QStringLiteral("JR"), 1})
                           .ToInt();
        // Only this receivable line carries the customer; the credit below has the same amount and
        // no subaccount, which keeps the entry balanced.
        Call(QStringLiteral("ae_gjd_add"), QStringLiteral("OPERATION_ID;ACCT_ID;DEBIT_AMT;SUBACCOUNT_ID;SUBACCOUNT_TYPE;LOGIN_ID"),
             {id, Account("1200"), Variant(amount), customer, QStringLiteral("C"), 1});
        Call(QStringLiteral("ae_gjd_add"), QStringLiteral("OPERATION_ID;ACCT_ID;CREDIT_AMT;LOGIN_ID"), {id, Account("4100"), Variant(amount), 1});
        // Posting comes last, when both lines are in place.
        Call(QStringLiteral("ae_br_post_entries"), QStringLiteral("branch_id;login_id;type;operation_id"), {1, 1, 0, id});
        return id;
    }

    int NewCustomer(const QString& code)
    {
        // The insert goes through the view and gives back no id, so the id is looked up by code
        // afterwards. The code must therefore be unique among all persons.
        Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) VALUES (1, :C, :N, :A)"),
             {code, QStringLiteral("Test ") + code, Account("1200")});
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {code}).ToInt();
    }
};

TEST_F(AgingSummaryTest, BothWindowsShowWhatTheJournalOwes)
{
    Start();
    TfrmARAgingSummary receivables(Main());
    // No Refresh has been clicked: the constructor itself must load the rows. Stopping here prints
    // the load errors instead of a string of row mismatches.
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(receivables.windowTitle(), QStringLiteral("Accounts Receivable Aging Summary"));
    ExpectAgreesWithTheJournal(receivables, QStringLiteral("CUSTOMER_NAME"), 'R', "C");
    QStringList names;
    for (const auto& [code, row] : RowsOf(receivables, QStringLiteral("CUSTOMER_NAME")))
        names << row.Name;
    EXPECT_TRUE(names.contains(QStringLiteral("Alder Street Bakery"))) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Birch Hill Dental")));
    EXPECT_FALSE(names.contains(QStringLiteral("Cedar & Sons Hardware")));   // settled
    // Birch Hill's unapplied payment: the procedure's own total leaves it in, the window takes it off.
    const Shown birch = RowsOf(receivables, QStringLiteral("CUSTOMER_NAME")).at(QStringLiteral("C-BIRCH"));
    // With a zero here, the total would agree with the journal whether or not the window
    // subtracted unapplied payments.
    EXPECT_NE(birch.Unapplied, Currency());

    TfrmAPAgingSummary payables(Main());
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(payables.windowTitle(), QStringLiteral("Accounts Payable Aging Summary"));
    // The payables window leaves this pointer null, so code working through the shared base class
    // must check it before use.
    EXPECT_EQ(payables.btnApplyAging, nullptr);
    ExpectAgreesWithTheJournal(payables, QStringLiteral("PERSON_NAME"), 'P', "V");
    names.clear();
    for (const auto& [code, row] : RowsOf(payables, QStringLiteral("PERSON_NAME")))
        names << row.Name;
    EXPECT_TRUE(names.contains(QStringLiteral("Northwest Office Supply"))) << names.join(", ").toStdString();   // whole, 23 characters
    EXPECT_TRUE(names.contains(QStringLiteral("Pacific Power & Light")));
}

TEST_F(AgingSummaryTest, ChargesLandInTheirBucketsAndAReversedChargeComesBackWhenRestored)
{
    const int customer = NewCustomer(QStringLiteral("C-AGE"));
    const int other = NewCustomer(QStringLiteral("C-REV"));
    Start();
    struct Case {
        int Days, Bucket;
    };
    Currency expected[4];
    int amount = 1;
    // Each bucket gets the days at both sides of its limits: day 30 still belongs to the first and
    // day 31 to the second. The amounts 1, 2, 4 up to 128 add up to 3, 12, 48 and 192.
    for (const Case& c : {Case{10, 0}, Case{30, 0}, Case{31, 1}, Case{60, 1}, Case{61, 2}, Case{90, 2}, Case{91, 3}, Case{120, 3}}) {
        Charge(customer, c.Days, Currency::FromInt(amount));
        expected[c.Bucket] += Currency::FromInt(amount);
        amount *= 2;   // each amount tells where it went
    }
    // At 40 days old this charge would sit in the second bucket, which makes the move to the first
    // one visible after the restore.
    const int wrong = Charge(other, 40, Currency::FromInt(70));
    ASSERT_GT(Call(QStringLiteral("ae_br_reverse_entry"), QStringLiteral("login_id;operation_id"), {1, wrong}).ToInt(), 0);

    TfrmARAgingSummary window(Main());
    auto rows = RowsOf(window, QStringLiteral("CUSTOMER_NAME"));
    // The check must stop the test here, because operator[] below would quietly add an empty row
    // for a missing code.
    ASSERT_TRUE(rows.count(QStringLiteral("C-AGE")));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[QStringLiteral("C-AGE")].Buckets[i], expected[i]) << Buckets[i];
    // The charge and its reversal cancel out, and a customer left with nothing must not appear.
    EXPECT_FALSE(rows.count(QStringLiteral("C-REV")));

    // Reversing the reversal restores the charge, in the bucket of the restoring entry's date.
    const int reversal = Scalar(QStringLiteral("SELECT REVERSED_BY FROM AE_GJ_HEADERS WHERE ID = :I"), {wrong}).ToInt();
    ASSERT_GT(Call(QStringLiteral("ae_br_reverse_entry"), QStringLiteral("login_id;operation_id"), {1, reversal}).ToInt(), 0);
    window.btnRefresh->click();
    rows = RowsOf(window, QStringLiteral("CUSTOMER_NAME"));
    ASSERT_TRUE(rows.count(QStringLiteral("C-REV")));
    // The 70 is now in the first bucket although the original charge is 40 days old.
    EXPECT_EQ(rows[QStringLiteral("C-REV")].Buckets[0], Currency::FromInt(70));
    EXPECT_EQ(rows[QStringLiteral("C-REV")].Total, Currency::FromInt(70));
    ExpectAgreesWithTheJournal(window, QStringLiteral("CUSTOMER_NAME"), 'R', "C");
}

TEST_F(AgingSummaryTest, OnePersonShowsOnlyItsRowEvenWithAQuoteInItsNumber)
{
    // The doubled quote is SQL escaping; the stored code is C-O'ALDER with a single one.
    Exec(QStringLiteral("UPDATE AE_PERSONS SET CODE = 'C-O''ALDER' WHERE CODE = 'C-ALDER'"));
    Start();
    TfrmARAgingSummary window(Main());
    const int rowsForAll = window.Rows().RecordCount();
    // With just one row to begin with, narrowing to one person would prove nothing.
    ASSERT_GT(rowsForAll, 1);
    const int alder = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-O''ALDER'")).ToInt();
    // As an instance message drives it: the id selects, Refresh loads.
    IAgingSummaryWindow& driven = window;
    driven.SetPerson(alder);
    driven.Refresh();
    const auto rows = RowsOf(window, QStringLiteral("CUSTOMER_NAME"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, QStringLiteral("C-O'ALDER"));
    EXPECT_EQ(rows.begin()->second.Name, QStringLiteral("Alder Street Bakery"));
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(Errors().isEmpty());

    // Null means no person: the combo goes back to its first entry, and the next Refresh must
    // bring back the full list.
    driven.SetPerson(Variant::Null());
    EXPECT_EQ(window.cbPerson->currentIndex(), 0);
    driven.Refresh();
    EXPECT_EQ(window.Rows().RecordCount(), rowsForAll);

    TfrmAPAgingSummary payables(Main());
    // The same narrowing, this time through the combo and the button instead of the interface.
    SetComboValue(payables.cbPerson, Person("V-OFFICE"));
    payables.btnRefresh->click();
    const auto vendorRows = RowsOf(payables, QStringLiteral("PERSON_NAME"));
    ASSERT_EQ(vendorRows.size(), 1u);
    EXPECT_EQ(vendorRows.begin()->second.Name, QStringLiteral("Northwest Office Supply"));
}

TEST_F(AgingSummaryTest, WithoutADateTheRefreshIsRefusedAndTheRowsStay)
{
    Start();
    TfrmARAgingSummary receivables(Main());
    TfrmAPAgingSummary payables(Main());
    struct Case {
        TfrmAgingSummary* Window;
        const char* Procedure;
        MsgDlgType Icon;
    };
    // Both windows use the same title and text but a different icon, so the icon also shows that
    // the second window raised a box of its own.
    for (const Case& c : {Case{&receivables, "de_report_ar_aging_summary", mtInformation},
                          Case{&payables, "de_report_ap_aging_summary", mtWarning}}) {
        const int rows = c.Window->Rows().RecordCount();
        ASSERT_GT(rows, 0) << c.Procedure;
        // The constructor has already run the procedure, so the count is compared with its earlier
        // value and not with zero.
        const int calls = Calls(QLatin1String(c.Procedure));
        // A value of 0 stands for an empty date.
        c.Window->edtDate->SetValue(0);
        c.Window->btnRefresh->click();
        ASSERT_FALSE(Boxes().Shown().empty());
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
        EXPECT_EQ(Boxes().Last().Text, QStringLiteral("You should select correct date."));
        EXPECT_EQ(Boxes().Last().Icon, c.Icon) << c.Procedure;
        EXPECT_EQ(Calls(QLatin1String(c.Procedure)), calls);
        EXPECT_EQ(c.Window->Rows().RecordCount(), rows);
    }
}

TEST_F(AgingSummaryTest, AFailingCopyKeepsTheRowsCopiedSoFar)
{
    Start();
    // The hook must be in place before the window is built, since the constructor loads the rows.
    // Returning false leaves other procedures to run as usual; true means the answer was supplied
    // here.
    ReplaceHook = [](const QString& procedure, lw::db::ProcContext& ctx) {
        if (procedure != QLatin1String("de_report_ar_aging_summary"))
            return false;
        lw::db::ResultTable out;
        for (const char* name : {"PERSON_ID", "PERSON_CODE", "PERSON_NAME", "UNAPPLIED_PAYMENTS", "P0_30_ARREARS", "P31_60_ARREARS",
                                 "P61_90_ARREARS", "PGREATER_90_ARREARS", "TOTAL_ARREARS"})
            out.Fields.append({QString::fromLatin1(name), lw::db::FieldType::String});
        // The procedure's own totals are wrong on purpose: the window computes its own.
        out.Rows.append({"1", "A-1", "First", "5", "100", "20", "0", "0", "999"});
        // The columns are declared as strings so that this cell can travel in the result and fail
        // only when the window converts it to money.
        out.Rows.append({"2", "A-2", "Second", "0", "not money", "0", "0", "0", "0"});
        // This row is valid, yet must not show: the copy stops at the first bad row and does not
        // skip over it.
        out.Rows.append({"3", "A-3", "Third", "0", "7", "0", "0", "0", "7"});
        ctx.AddResultSet(std::move(out));
        ctx.SetReturnValue(0);
        return true;
    };
    TfrmARAgingSummary window(Main());
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Could not import data"));
    EXPECT_EQ(Boxes().Last().Icon, mtError);
    const auto rows = RowsOf(window, QStringLiteral("CUSTOMER_NAME"));
    ASSERT_EQ(rows.size(), 1u);
    // 100 + 20 - 5 = 115, not the 999 that the procedure returned.
    EXPECT_EQ(rows.at(QStringLiteral("A-1")).Total, Currency::FromInt(115));
    // Entry 4 is the grand total, which must cover the copied row even though the load failed.
    EXPECT_EQ(window.Totals()[4], Currency::FromInt(115));
}

TEST_F(AgingSummaryTest, PrintSendsTheDateAndThePersonToTheCatalogueReport)
{
    Start();
    TfrmARAgingSummary receivables(Main());
    // A day other than today, so a report that simply took the current date would fail.
    const lw::TDateTime day = std::floor(lw::Today()) - 3;
    receivables.edtDate->SetValue(day);
    // Refresh is not clicked, so the report must take its date from the control and not from the
    // last load.
    receivables.miPrint->trigger();
    ASSERT_EQ(ShownReports().size(), 1);
    EXPECT_EQ(ShownReports().last(), QStringLiteral("Customers and Receivables/de_ar_aging_summary keep"));
    EXPECT_EQ(ShownReportParameters()->GetDateTo(), day);
    // Without a selection the parameter stays empty, which is different from passing an id of 0.
    EXPECT_TRUE(ShownReportParameters()->GetPersonID().IsEmptyOrNull());

    SetComboValue(receivables.cbPerson, Person("C-BIRCH"));
    receivables.miPrint->trigger();
    EXPECT_EQ(ShownReportParameters()->GetPersonID().ToInt(), Person("C-BIRCH"));

    TfrmAPAgingSummary payables(Main());
    SetComboValue(payables.cbPerson, Person("V-OFFICE"));
    payables.miPrint->trigger();
    EXPECT_EQ(ShownReports().last(), QStringLiteral("Vendors and Payables/de_ap_aging_summary keep"));
    EXPECT_EQ(ShownReportParameters()->GetPersonID().ToInt(), Person("V-OFFICE"));
}

TEST_F(AgingSummaryTest, ApplyAgingHandsTheCustomerListAndDateToTheAgingsWindow)
{
    Start();
    TfrmARAgingSummary window(Main());
    const QString today = lw::FormatMDY(window.edtDate->Value());
    // The demo has an overdue invoice with late-charge terms: the real window opens.
    Dialogs().QueueResult(QDialog::Rejected);
    window.btnApplyAging->click();
    // The parts are separated by bars, with the customers second and the date last; ALL stands in
    // for the list when no customer is selected.
    EXPECT_EQ(AppliedAgings().last(), QStringLiteral("ALL|ALL|") + today);
    EXPECT_TRUE(Boxes().Shown().empty());

    // Cedar has settled its account, so there is nothing to apply and a message appears instead of
    // the dialog.
    SetComboValue(window.cbPerson, Person("C-CEDAR"));
    window.btnApplyAging->click();
    // A chosen customer is passed as a list, its id followed by a semicolon: id 7 would give
    // ALL|7;| and then the date.
    EXPECT_EQ(AppliedAgings().last(), QStringLiteral("ALL|%1;|").arg(Person("C-CEDAR")) + today);
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Message"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("There are no agings to apply on specified date."));
    EXPECT_EQ(Boxes().Last().Icon, mtInformation);
}

}  // namespace
