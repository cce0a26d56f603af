// The receivable and sales report sources through the real call path, checked
// against SQL written here over the journal, the adjustments and the documents.
#include "ReportSourceTest.h"

#include "codes/LedgerCodes.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// Two kinds of test share this class. Some post their own entries for new customers, where each
// amount and age is known; others compare the demo data's reports with SQL over the tables. The
// helpers that post go through the ledger's own procedures, so the reports see entries made the
// usual way.
class ReceivableReportsTest : public ReportSourceTest {
protected:
    // Both lists take "ALL" or ids that each end in a semicolon, so a test can narrow by customer,
    // by sales person or by neither.
    Args Aging(double asOf, const QString& customers = QStringLiteral("ALL"), const QString& salesPerson = QStringLiteral("ALL"))
    {
        return {{"company_id", 1}, {"current_date", Mdy(asOf)}, {"sales_person", salesPerson}, {"customers", customers}};
    }
    // The journal procedures want the ACCOUNT_ID, while the tests name accounts by their chart
    // number, such as 1200.
    int Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)}).ToInt();
    }
    // A posted two-line entry dated days ago: debit, credit, the person on the receivable line.
    int Entry(int daysAgo, const char* debit, const char* credit, Currency amount, int person)
    {
        // The header comes first because its id ties the two lines to it; posting comes last, when
        // both lines are in. The same amount goes on both sides, so the entry balances.
        const int id = Db().Call(QStringLiteral("ae_gjh_add"), {{"@BRANCH_ID", 1}, {"@ENTRY_DATE", Variant::FromDate(FToday - daysAgo)},
                                                                {"@DESCRIPTION", "Test"}, {"@OPERATION_TYPE", codes::JournalEntry},
                                                                {"@LOGIN_ID", 1}})
                           .ToInt();
        // The person belongs on the receivable line, account 1200, whichever side that is. A
        // charge, Entry(20, "1200", "4100", ...), puts the customer on the debit; a payment,
        // Entry(5, "1050", "1200", ...), puts them on the credit. One of the two accounts must be
        // 1200: otherwise the person would land on the credit line regardless.
        const bool debitIsPerson = QLatin1String(debit) == QLatin1String("1200");
        Db().Call(QStringLiteral("ae_gjd_add"), {{"@OPERATION_ID", id}, {"@ACCT_ID", Account(debit)}, {"@DEBIT_AMT", amount},
                                                 {"@SUBACCOUNT_ID", debitIsPerson ? Variant(person) : Variant::Null()},
                                                 {"@SUBACCOUNT_TYPE", debitIsPerson ? Variant("C") : Variant::Null()}, {"@LOGIN_ID", 1}});
        Db().Call(QStringLiteral("ae_gjd_add"), {{"@OPERATION_ID", id}, {"@ACCT_ID", Account(credit)}, {"@CREDIT_AMT", amount},
                                                 {"@SUBACCOUNT_ID", debitIsPerson ? Variant::Null() : Variant(person)},
                                                 {"@SUBACCOUNT_TYPE", debitIsPerson ? Variant::Null() : Variant("C")}, {"@LOGIN_ID", 1}});
        // Names the one operation, so the call is about this entry and not about whatever else the
        // branch may have waiting.
        Db().Call(QStringLiteral("ae_br_post_entries"), {{"@branch_id", 1}, {"@login_id", 1}, {"@type", 0}, {"@operation_id", id}});
        return id;
    }
    int NewCustomer(const char* code)
    {
        // A fresh customer brings no demo entries, so a report narrowed to them shows just what
        // the test posted. The id is looked up again by code, so each test needs a code that isn't
        // taken yet.
        Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) VALUES (1, :C, :N, :A)"),
             {QString::fromLatin1(code), QStringLiteral("Test %1").arg(QLatin1String(code)), Account("1200")});
        return Person(code);
    }
    // The customer's balance by the balance rule, cut at the day.
    Currency SqlBalance(int person, double asOf) { return SqlPersonBalance("R", "DEBIT", person, asOf); }
    // Every row as one text, for comparing result sets.
    static QStringList Texts(const QVector<Row>& rows)
    {
        // Column names are part of the text and the rows keep their order, so two results are
        // equal only if columns, values and row order all agree.
        QStringList texts;
        for (const Row& r : rows) {
            QStringList values;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                values << it.key() + QLatin1Char('=') + it.value().ToString();
            texts << values.join(QLatin1Char(' '));
        }
        return texts;
    }
    // Compares as text, so an integer id matches a numeric column. Gives the first match or null,
    // and points into the vector passed in, which must outlive the pointer.
    static const Row* Find(const QVector<Row>& rows, const char* column, const Variant& value)
    {
        for (const Row& r : rows)
            if (r[QLatin1String(column)].ToString() == value.ToString())
                return &r;
        return nullptr;
    }

};

// Youngest to oldest. The tests below index this together with arrays of four sums, so the two
// lengths must stay the same.
const char* const Buckets[] = {"P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS"};

// Three new customers, three questions: where a charge falls by its age, whether a later payment
// or reversal stays out of an earlier date, and whether a settled customer leaves the lists.
TEST_F(ReceivableReportsTest, ChargesLandInTheBucketOfTheirAgeAndALaterPaymentLeavesThemOpen)
{
    const int customer = NewCustomer("C-AGE");
    struct Case { int Days; const char* Bucket; };
    // Takes both sides of each limit: 30 and 31, 60 and 61, 90 and 91 days. A limit off by one day
    // moves a charge to the next bucket.
    const Case cases[] = {{0, "P0_30_ARREARS"},  {30, "P0_30_ARREARS"},  {31, "P31_60_ARREARS"},      {60, "P31_60_ARREARS"},
                          {61, "P61_90_ARREARS"}, {90, "P61_90_ARREARS"}, {91, "PGREATER_90_ARREARS"}, {120, "PGREATER_90_ARREARS"}};
    QMap<QString, Currency> expected;
    // Amounts double from 1 to 128, so no two groups of charges have the same sum. The buckets
    // expect 1+2=3, 4+8=12, 16+32=48 and 64+128=192; a charge in the wrong place changes two of
    // them.
    int amount = 1;
    for (const Case& c : cases) {
        Entry(c.Days, "1200", "4100", Currency::FromInt(amount), customer);
        expected[QLatin1String(c.Bucket)] += Currency::FromInt(amount);
        amount *= 2;   // each charge's amount tells where it went
    }
    const QVector<Row> summary = Rows(QStringLiteral("de_report_ar_aging_summary"), Aging(FToday, QStringLiteral("%1;").arg(customer)));
    // The list names one customer, so there must be one row; the checks below read row 0.
    ASSERT_EQ(summary.size(), 1);
    for (const char* bucket : Buckets)
        EXPECT_EQ(summary[0][QLatin1String(bucket)].ToCurrency(), expected.value(QLatin1String(bucket))) << bucket;

    // A charge 20 days old paid 5 days ago: open 10 days ago, in the aging and the statement alike.
    const int late = NewCustomer("C-LATE");
    // The charge and its payment are separate entries. Seen from 10 days ago the charge is 10 days
    // old and the payment, 5 days old today, has not happened yet.
    const int charge = Entry(20, "1200", "4100", Currency::FromInt(100), late);
    const int payment = Entry(5, "1050", "1200", Currency::FromInt(100), late);
    // The adjustment ties the payment to the charge: the source is the charge, the destination the
    // payment. It carries the payment's date, so a report for an earlier day has to leave out both
    // the payment entry and its application.
    ASSERT_GT(Db().Call(QStringLiteral("ae_adjustment_add"),
                        {{"@BRANCH_ID", "1"}, {"@ADJUSTMENT_TYPE", codes::CustomerPaymentAdjustment}, {"@AMOUNT", Currency::FromInt(100)},
                         {"@SOURCE_ENTRY_ID", charge}, {"@DEST_ENTRY_ID", payment}, {"@ENTRY_DATE", Variant::FromDate(FToday - 5)},
                         {"@STATUS", 1}, {"@LOGIN_ID", 1}})
                  .ToInt(),
              0);
    const QString only = QStringLiteral("%1;").arg(late);
    const QVector<Row> before = Rows(QStringLiteral("de_report_ar_aging_summary"), Aging(FToday - 10, only));
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0]["P0_30_ARREARS"].ToCurrency(), Currency::FromInt(100));
    // Asks the statement procedure for the same day and customer. It takes a date value and a list
    // called "persons", not the text arguments of the aging reports.
    const QVector<Row> statement =
        Rows(QStringLiteral("ae_statement_of_account"), {{"dt_to", Variant::FromDate(FToday - 10)}, {"persons", only}});
    ASSERT_EQ(statement.size(), 1);
    EXPECT_EQ(statement[0]["INVOICE_ARREARS"].ToCurrency(), Currency::FromInt(100));
    EXPECT_EQ(statement[0]["ADJUSTED"].ToCurrency(), Currency());
    // Once charge and payment cancel out, the customer has no row at all, rather than a row of
    // zeros.
    EXPECT_TRUE(Rows(QStringLiteral("de_report_ar_aging_summary"), Aging(FToday, only)).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("ae_statement_of_account"), {{"dt_to", Variant::FromDate(FToday)}, {"persons", only}}).isEmpty());

    // A charge reversed today counts until yesterday and is gone with its reversal from today on.
    const int reversed = NewCustomer("C-REV");
    // Posted 40 days ago, the charge is 39 days old yesterday, which puts it in the 31 to 60
    // bucket.
    const int wrong = Entry(40, "1200", "4100", Currency::FromInt(70), reversed);
    ASSERT_GT(Db().Call(QStringLiteral("ae_br_reverse_entry"), {{"@login_id", 1}, {"@operation_id", wrong}}).ToInt(), 0);
    const QString rev = QStringLiteral("%1;").arg(reversed);
    // Read after the reversal was made, so this shows that the report for a past day isn't altered
    // by what is posted later.
    const QVector<Row> yesterday = Rows(QStringLiteral("de_report_ar_aging_summary"), Aging(FToday - 1, rev));
    ASSERT_EQ(yesterday.size(), 1);
    EXPECT_EQ(yesterday[0]["P31_60_ARREARS"].ToCurrency(), Currency::FromInt(70));
    EXPECT_TRUE(Rows(QStringLiteral("de_report_ar_aging_summary"), Aging(FToday, rev)).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("de_report_ar_aging_detail"), Aging(FToday, rev)).isEmpty());
    // The empty reports above must mean a zero balance, not a customer who was dropped while still
    // owing.
    EXPECT_EQ(SqlBalance(reversed, FToday), Currency());
}

// All reports are read once for the same day, then each customer is followed through them and
// compared with the journal.
TEST_F(ReceivableReportsTest, EveryAgingBalanceAndStatementFigureAgreesWithTheLedger)
{
    const double asOf = LastDay();
    const QVector<Row> summary = Rows(QStringLiteral("de_report_ar_aging_summary"), Aging(asOf));
    const QVector<Row> detail = Rows(QStringLiteral("de_report_ar_aging_detail"), Aging(asOf));
    const QVector<Row> united = Rows(QStringLiteral("de_report_ar_aging_united_by_customer"), Aging(asOf));
    const QVector<Row> bySalesPerson = Rows(QStringLiteral("de_report_ar_aging_summary_by_sales_person"), Aging(asOf));
    // The two balance reports share one argument list, as both take the day as "dt_to" and the
    // list as "person".
    const Args balanceArgs = {{"company_id", 1}, {"dt_to", Mdy(asOf)}, {"person", "ALL"}};
    const QVector<Row> balances = Rows(QStringLiteral("de_report_customer_balance_summary"), balanceArgs);
    const QVector<Row> balanceDetail = Rows(QStringLiteral("de_report_customer_balance_detail"), balanceArgs);
    // The united report must return the same rows as the detail, in the same order and with the
    // same columns.
    EXPECT_EQ(Texts(united), Texts(detail));
    ASSERT_GE(summary.size(), 3);

    // The demo fills every bucket and has an unapplied payment.
    for (const char* column : {"P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS", "UNAPPLIED_PAYMENTS"}) {
        Currency sum;
        for (const Row& r : summary)
            sum += r[QLatin1String(column)].ToCurrency();
        // The sum runs over all customers; at least one of them must have something in each
        // column, or the comparisons below would be of zeros there.
        EXPECT_GT(sum, Currency()) << column;
    }
    // Customers come from their own table, so one who owes and is missing from the summary is
    // caught.
    const db::RecordSetPtr ids = Db().Open(QStringLiteral("SELECT ID, CODE FROM AE_PERSONS WHERE PERSON_TYPE = 'C' ORDER BY ID"));
    for (ids->First(); !ids->Eof(); ids->Next()) {
        const int id = ids->Fields(0).Value().ToInt();
        SCOPED_TRACE(ids->Fields(1).Value().ToString().toStdString());
        const Currency ledger = SqlBalance(id, asOf);
        // The buckets are added up again from the detail rows, to be held against the summary's
        // row for the same customer.
        Currency buckets[4], unapplied;
        for (const Row& r : detail)
            if (r["PERSON_ID"].ToInt() == id) {
                for (int b = 0; b < 4; ++b)
                    buckets[b] += r[QLatin1String(Buckets[b])].ToCurrency();
                unapplied += r["UNAPPLIED_PAYMENTS"].ToCurrency();
            }
        const Row* row = Find(summary, "PERSON_ID", id);
        // Missing from the summary is right only for a zero balance. The remaining checks need the
        // row, so they are skipped for this customer.
        if (!row) {
            EXPECT_EQ(ledger, Currency());
            continue;
        }
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ((*row)[QLatin1String(Buckets[b])].ToCurrency(), buckets[b]) << Buckets[b];
        EXPECT_EQ((*row)["UNAPPLIED_PAYMENTS"].ToCurrency(), unapplied);
        // Reduces the row to the one figure it says the customer owes, which can then be compared
        // with a single ledger balance.
        EXPECT_EQ(Owed(*row), ledger);
        const Row* bySales = Find(bySalesPerson, "PERSON_ID", id);
        // A customer in the summary must also be in the other reports; the pointers are
        // dereferenced next, so a gap ends the test.
        ASSERT_TRUE(bySales);
        EXPECT_EQ(Owed(*bySales), ledger);
        const Row* balance = Find(balances, "PERSON_ID", id);
        ASSERT_TRUE(balance);
        EXPECT_EQ((*balance)["BALANCE"].ToCurrency(), ledger);
        // This procedure takes no date. It can be compared because asOf is LastDay(), with no
        // entries after it; an earlier asOf would break the match.
        EXPECT_EQ(Db().Call(QStringLiteral("de_customer_get_open_balance"), {{"@customer_id", id}}).ToCurrency(), ledger);
        // Each row overwrites the value, so the one left is the balance after the customer's last
        // line. This depends on the report's row order.
        Currency running;
        for (const Row& r : balanceDetail)
            if (r["PERSON_ID"].ToInt() == id)
                running = r["BALANCE"].ToCurrency();
        EXPECT_EQ(running, ledger);
    }
}

// Narrows the reports first by customer, then by sales person, and ends with arguments that must
// be refused.
TEST_F(ReceivableReportsTest, ListsChooseExactlyTheirCustomersAndABadListAnswersMinusOne)
{
    const int birch = Person("C-BIRCH");
    const int marcus = Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Oyelaran'")).ToInt();
    const double asOf = LastDay();
    // Collapses the several rows of a customer into one id, so the sets say who is listed.
    const auto people = [](const QVector<Row>& rows) {
        QSet<int> ids;
        for (const Row& r : rows)
            ids.insert(r["PERSON_ID"].ToInt());
        return ids;
    };
    // Taken without any filter: this is who has aging rows at all, and the sales person check
    // below needs it.
    const QSet<int> all = people(Rows(QStringLiteral("de_report_ar_aging_detail_by_customer"), Aging(asOf)));
    ASSERT_TRUE(all.contains(birch));
    // With just one customer in the report, choosing that one would look the same as choosing
    // nobody.
    ASSERT_GT(all.size(), 1);
    EXPECT_EQ(people(Rows(QStringLiteral("de_report_ar_aging_detail_by_customer"), Aging(asOf, QStringLiteral("%1;").arg(birch)))),
              QSet<int>{birch});

    // Who the sales person serves is read from the customers' table, not from a report.
    QSet<int> served;
    const db::RecordSetPtr set = Db().Open(QStringLiteral("SELECT ID FROM AE_CUSTOMERS WHERE SALES_PERSON_ID = :S"), {marcus});
    for (set->First(); !set->Eof(); set->Next())
        served.insert(set->Fields(0).Value().ToInt());
    ASSERT_EQ(served.size(), 2);
    const QString hisList = QStringLiteral("%1;").arg(marcus);
    // Expects the overlap of both sets, since a customer of his with nothing open has no row to
    // show. All four procedures must read the sales person list alike.
    for (const char* proc : {"de_report_ar_aging_summary", "de_report_ar_aging_summary_by_sales_person",
                             "de_report_ar_aging_detail_by_sales_person", "de_report_ar_aging_united_by_sales_person"})
        EXPECT_EQ(people(Rows(QString::fromLatin1(proc), Aging(asOf, QStringLiteral("ALL"), hisList))), all & served) << proc;

    struct Case { const char* Proc; Args Values; };
    // Starts with a readable id, so a procedure that stopped at the bad item and used the rest
    // would return 0 or rows instead of -1.
    const QString bad = QStringLiteral("12;x;");
    // The customer list and the sales person list are spoiled in turn, because each is a separate
    // argument. Two cases give nothing but the bad list, so the list alone must cause the refusal.
    // The last case has a date with month 13 and day 45 in place of a list.
    const Case cases[] = {
        {"de_report_ar_aging_summary", Aging(asOf, bad)},
        {"de_report_ar_aging_summary", Aging(asOf, QStringLiteral("ALL"), bad)},
        {"de_report_ar_aging_detail", Aging(asOf, bad)},
        {"de_report_ar_aging_united_by_sales_person", Aging(asOf, QStringLiteral("ALL"), bad)},
        {"de_report_customer_balance_detail", {{"company_id", 1}, {"dt_to", Mdy(asOf)}, {"person", bad}}},
        {"de_report_open_invoices", {{"company_id", 1}, {"current_date", Mdy(asOf)}, {"customers", bad}}},
        {"de_report_credit_limit", {{"company_id", 1}, {"current_date", Mdy(asOf)}, {"sales_person", bad}, {"customers", "ALL"}}},
        {"de_report_statement_of_account", {{"company_id", 1}, {"dt_to", Mdy(asOf)}, {"customers", bad}, {"sales_person", "ALL"}}},
        {"ae_statement_of_account", {{"persons", bad}}},
        {"de_report_ap_aging_summary", {{"persons", bad}}},
        {"de_report_sales_tax_report", {{"company_id", 1}, {"dt_from", "13/45/2020"}, {"dt_to", Mdy(asOf)}}},
    };
    for (const Case& c : cases) {
        // Run gives the return value next to the rows. Both are checked, since an empty result
        // alone could also mean that nothing is open.
        const Answer answer = Run(QString::fromLatin1(c.Proc), c.Values);
        EXPECT_EQ(answer.Return, -1) << c.Proc;
        EXPECT_TRUE(answer.Rows.isEmpty()) << c.Proc;
    }
}

// Checks each open invoice against its own entry, pays one off to see it leave, then compares the
// credit report with the balances that result.
TEST_F(ReceivableReportsTest, OpenInvoicesAndCreditLimitsFollowTheLedger)
{
    const double asOf = LastDay();
    const Args args = {{"company_id", 1}, {"current_date", Mdy(asOf)}, {"customers", "ALL"}};
    const QVector<Row> open = Rows(QStringLiteral("de_report_open_invoices"), args);
    ASSERT_GE(open.size(), 3);
    for (const Row& r : open) {
        SCOPED_TRACE(r["INVOICE_NUMBER"].ToString().toStdString());
        // What the invoice charged is the debit its entry makes on accounts of type 'R'.
        const Currency charged = Scalar(QStringLiteral("SELECT CAST(SUM(DEBIT) AS MONEY) FROM AE_GJ_LINES l JOIN CHART_OF_ACCOUNTS a"
                                                       " ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE l.OPERATION_ID = :O AND a.TYPE = 'R'"),
                                        {r["OPERATION_ID"]})
                                     .ToCurrency();
        // What was paid on it are the adjustments of status 1 and type 1 that name the entry as
        // source. There is no date limit, which fits because asOf is the last day.
        const Currency applied = Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(AMOUNT), 0) AS MONEY) FROM AE_ADJUSTMENTS"
                                                       " WHERE SOURCE_ENTRY_ID = :O AND STATUS = 1 AND ADJUSTMENT_TYPE = 1"),
                                        {r["OPERATION_ID"]})
                                     .ToCurrency();
        EXPECT_EQ(r["INVOICE_ARREARS"].ToCurrency(), charged - applied);
        // An invoice with nothing left to pay doesn't belong on this list.
        EXPECT_GT(r["INVOICE_ARREARS"].ToCurrency(), Currency());
    }
    // Paying IN-0902 in full takes it off the list.
    const Row* paid = Find(open, "INVOICE_NUMBER", QStringLiteral("IN-0902"));
    // Points into the first result, which therefore has to stay as it is until the payment has
    // been posted and applied.
    ASSERT_TRUE(paid);
    // The entry alone lowers the customer's balance; the adjustment below is what settles this
    // invoice. Both use the exact amount still open, so nothing remains on either side.
    const int payment = Entry(0, "1050", "1200", (*paid)["INVOICE_ARREARS"].ToCurrency(), (*paid)["PERSON_ID"].ToInt());
    ASSERT_GT(Db().Call(QStringLiteral("ae_adjustment_add"),
                        {{"@BRANCH_ID", "1"}, {"@ADJUSTMENT_TYPE", codes::CustomerPaymentAdjustment},
                         {"@AMOUNT", (*paid)["INVOICE_ARREARS"].ToCurrency()}, {"@SOURCE_ENTRY_ID", (*paid)["OPERATION_ID"]},
                         {"@DEST_ENTRY_ID", payment}, {"@ENTRY_DATE", Variant::FromDate(FToday)}, {"@STATUS", 1}, {"@LOGIN_ID", 1}})
                  .ToInt(),
              0);
    const QVector<Row> after = Rows(QStringLiteral("de_report_open_invoices"), args);
    EXPECT_FALSE(Find(after, "INVOICE_NUMBER", QStringLiteral("IN-0902")));
    // Exactly one row fewer: the payment took off its own invoice and didn't appear as a new row.
    EXPECT_EQ(after.size(), open.size() - 1);

    // over_credit 1 keeps the customers below their limit, 0 every customer with a limit.
    const auto creditRows = [&](int overCredit) {
        return Rows(QStringLiteral("de_report_credit_limit"), {{"company_id", 1}, {"current_date", Mdy(asOf)}, {"sales_person", "ALL"},
                                                                {"customers", "ALL"}, {"over_credit", overCredit}});
    };
    // Read after the payment above, so the balances here include it.
    const QVector<Row> everyone = creditRows(0);
    const QVector<Row> below = creditRows(1);
    EXPECT_EQ(everyone.size(), Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CUSTOMERS c JOIN AE_PERSONS p ON p.ID = c.ID"
                                                     " WHERE c.CREDIT_LIMIT > 0 AND p.COMPANY_ID = 1"))
                                   .ToInt());
    // Counts the customers at or above their limit, the ones the narrower list must leave out.
    int over = 0;
    for (const Row& r : everyone) {
        SCOPED_TRACE(r["PERSON_NAME"].ToString().toStdString());
        EXPECT_EQ(r["BALANCE"].ToCurrency(), SqlBalance(r["PERSON_ID"].ToInt(), asOf));
        EXPECT_EQ(r["AVAILABLE"].ToCurrency(), r["CREDIT_LIMIT"].ToCurrency() - r["BALANCE"].ToCurrency());
        // Strictly below: a balance equal to the limit leaves 0 available and counts as over.
        const bool isBelow = r["BALANCE"].ToCurrency() < r["CREDIT_LIMIT"].ToCurrency();
        over += isBelow ? 0 : 1;
        // Tests both directions, that a customer below the limit is kept and that one at or above
        // it is left out.
        EXPECT_EQ(Find(below, "PERSON_ID", r["PERSON_ID"]) != nullptr, isBelow);
    }
    // The demo data must hold one such customer, or the two lists would be the same and the option
    // would go untested.
    EXPECT_EQ(over, 1);
    EXPECT_EQ(below.size(), everyone.size() - over);
}

// The report must show what ae_statement_of_account returns, in the same order, and add the
// customer's address.
TEST_F(ReceivableReportsTest, TheStatementReportShowsTheStatementProceduresRows)
{
    const double asOf = LastDay();
    const int birch = Person("C-BIRCH");
    const QVector<Row> report = Rows(QStringLiteral("de_report_statement_of_account"),
                                     {{"company_id", 1}, {"dt_to", Mdy(asOf)}, {"customers", "ALL"}, {"sales_person", "ALL"}});
    const QVector<Row> statement = Rows(QStringLiteral("ae_statement_of_account"), {{"dt_to", Variant::FromDate(asOf)}, {"persons", "ALL"}});
    // Rows are compared by position, so the sizes must agree first. The check for an empty report
    // follows because two empty results would agree as well.
    ASSERT_EQ(report.size(), statement.size());
    ASSERT_FALSE(report.isEmpty());
    // Compares the columns that identify the row and a choice of its amounts, as text.
    for (int i = 0; i < report.size(); ++i)
        for (const char* column : {"OPERATION_ID", "PERSON_ID", "INVOICE_ARREARS", "UNAPPLIED_PAYMENTS", "P0_30_ARREARS", "PGREATER_90_ARREARS"})
            EXPECT_EQ(report[i][QLatin1String(column)].ToString(), statement[i][QLatin1String(column)].ToString()) << column;
    // Birch Hill's payment on account, deposited and not applied, is in both.
    const int payment = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '5120'")).ToInt();
    // An unapplied payment has no invoice, so its row is found by the operation id of the check.
    const Row* unapplied = Find(report, "OPERATION_ID", payment);
    ASSERT_TRUE(unapplied);
    EXPECT_EQ((*unapplied)["PERSON_ID"].ToInt(), birch);
    EXPECT_EQ((*unapplied)["UNAPPLIED_PAYMENTS"].ToCurrency(), Currency::FromInt(600));
    EXPECT_FALSE((*unapplied)["ADDRESS"].ToString().isEmpty());
}

// The tax report is checked before and after a credit memo is approved; the reports on income
// outside receivables, sales and tax follow for the same period.
TEST_F(ReceivableReportsTest, SalesReportsFollowTheApprovedDocumentsAndTheJournal)
{
    // Must reach back past the oldest approved document: the SQL used for comparison has no date
    // limit, so one outside the period would count on one side only.
    const double from = FToday - 400;
    const double to = LastDay();
    const Args period = {{"company_id", 1}, {"dt_from", Mdy(from)}, {"dt_to", Mdy(to)}};
    // Approved invoices add, approved credit memos subtract.
    const auto expected = [&](int jurisdiction, const char* what) {
        // Each document matches either an invoice or a credit memo, and COALESCE takes the side
        // that is there. A document that is neither has no jurisdiction and drops out. An invoice
        // counts with 1, a credit memo with -1, times whatever expression replaces %1.
        const QString taxable = QStringLiteral(
            "SELECT CAST(COALESCE(SUM(CASE WHEN d.CLASS_NAME = 'CDEInvoice' THEN 1 ELSE -1 END * %1), 0) AS MONEY)"
            " FROM DE_DOCUMENTS d LEFT JOIN DE_INVOICES i ON i.DOCUMENT_ID = d.ID LEFT JOIN DE_CREDIT_MEMOS m ON m.DOCUMENT_ID = d.ID"
            " WHERE d.DOC_STATUS_ID = 2 AND COALESCE(i.TAX_JURISDICTION_ID, m.TAX_JURISDICTION_ID) = :J");
        // "TAX" takes the amount stored on the document; anything else adds up its taxable lines.
        // Invoice and memo lines are joined into one list, and K marks where each came from: an
        // invoice and a memo may have the same id, and without the mark the lines of one would be
        // added to the other.
        const QString column = QLatin1String(what) == QLatin1String("TAX")
                                   ? QStringLiteral("COALESCE(i.TAX_AMOUNT, m.TAX_AMOUNT)")
                                   : QStringLiteral("(SELECT COALESCE(SUM(l.AMOUNT), 0) FROM (SELECT INVOICE_ID AS H, 'I' AS K, TAX_CODE_ID,"
                                                    " AMOUNT FROM DE_INVOICE_LINES UNION ALL SELECT CREDIT_MEMO_ID, 'M', TAX_CODE_ID, AMOUNT"
                                                    " FROM DE_CREDIT_MEMO_LINES) l JOIN DE_TAX_CODES t ON t.ID = l.TAX_CODE_ID"
                                                    " WHERE t.IS_TAXABLE = 1 AND ((l.K = 'I' AND l.H = i.ID) OR (l.K = 'M' AND l.H = m.ID)))");
        return Scalar(taxable.arg(column), {jurisdiction}).ToCurrency();
    };
    // Runs the SQL anew on each call, so the same check serves before and after the approval.
    const auto check = [&](const QVector<Row>& rows) {
        for (int jurisdiction : {1, 2}) {
            SCOPED_TRACE(jurisdiction);
            const Row* row = Find(rows, "JURISDICTION_ID", jurisdiction);
            ASSERT_TRUE(row);
            EXPECT_EQ((*row)["TAXABLE_SALES"].ToCurrency(), expected(jurisdiction, "TAXABLE"));
            EXPECT_EQ((*row)["TAX_COLLECTED"].ToCurrency(), expected(jurisdiction, "TAX"));
            // A jurisdiction without any tax would agree at zero and prove nothing.
            EXPECT_GT((*row)["TAX_COLLECTED"].ToCurrency(), Currency());
        }
    };
    const QVector<Row> before = Rows(QStringLiteral("de_report_sales_tax_report"), period);
    check(before);

    // Approving the credit memo takes its own figures off Oregon.
    const int memo = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'CM-1001'")).ToInt();
    // Has to come after the first reading. The approval changes what both the report and the SQL
    // count, and the second check needs both to move together.
    ASSERT_EQ(Db().Call(QStringLiteral("de_document_perform_action"), {{"@document_id", memo}, {"@action", "Commit"}}).ToInt(), 1);
    const QVector<Row> after = Rows(QStringLiteral("de_report_sales_tax_report"), period);
    check(after);
    // The memo's own figures are read from its tables, so the change in the report can be compared
    // with an amount that doesn't come from the report.
    const Currency memoTax = Scalar(QStringLiteral("SELECT TAX_AMOUNT FROM DE_CREDIT_MEMOS WHERE DOCUMENT_ID = :D"), {memo}).ToCurrency();
    const Currency memoTaxable =
        Scalar(QStringLiteral("SELECT CAST(SUM(l.AMOUNT) AS MONEY) FROM DE_CREDIT_MEMO_LINES l JOIN DE_CREDIT_MEMOS m ON m.ID = l.CREDIT_MEMO_ID"
                              " JOIN DE_TAX_CODES t ON t.ID = l.TAX_CODE_ID WHERE t.IS_TAXABLE = 1 AND m.DOCUMENT_ID = :D"),
               {memo})
            .ToCurrency();
    // With no tax on the memo, before and after would be equal and a report that ignored the memo
    // would pass.
    ASSERT_GT(memoTax, Currency());
    // The new figure is the old one less the memo's. The other jurisdiction, checked last, must
    // stay as it was.
    EXPECT_EQ((*Find(after, "JURISDICTION_ID", 1))["TAX_COLLECTED"].ToCurrency(),
              (*Find(before, "JURISDICTION_ID", 1))["TAX_COLLECTED"].ToCurrency() - memoTax);
    EXPECT_EQ((*Find(after, "JURISDICTION_ID", 1))["TAXABLE_SALES"].ToCurrency(),
              (*Find(before, "JURISDICTION_ID", 1))["TAXABLE_SALES"].ToCurrency() - memoTaxable);
    EXPECT_EQ((*Find(after, "JURISDICTION_ID", 2))["TAX_COLLECTED"].ToCurrency(),
              (*Find(before, "JURISDICTION_ID", 2))["TAX_COLLECTED"].ToCurrency());

    // The cash sale is a sale paid at once; the owner's capital is money in not from sales.
    const auto descriptions = [&](const char* proc) {
        // Type and description are joined as "JR:Cash sale, bookkeeping workshop". It stays a
        // list, so the comparison below also fixes the order and would show a row listed twice.
        QStringList texts;
        for (const Row& r : Rows(QString::fromLatin1(proc), period))
            texts << r["OPERATION_TYPE"].ToString() + QLatin1Char(':') + r["DESCRIPTION"].ToString();
        return texts;
    };
    // The prior year's retainer, and the two workshop fees paid at once by check.
    EXPECT_EQ(descriptions("de_report_non_receivable_report"),
              (QStringList{QStringLiteral("JR:Advisory retainer, prior year"), QStringLiteral("JR:Cash sale, bookkeeping workshop"),
                           QStringLiteral("PR:Inventory workshop"), QStringLiteral("PR:Payroll clinic")}));
    // Only certain rows are looked for here, so other entries that aren't sales may appear without
    // failing the test.
    const QStringList nonSales = descriptions("de_report_non_sales_report");
    EXPECT_TRUE(nonSales.contains(QStringLiteral("JR:Owner's opening capital"))) << nonSales.join(QLatin1Char('|')).toStdString();
    // A customer's payment settles a sale; an employee repaying an advance is money in from elsewhere.
    const QString advance = QLatin1String(codes::PaymentReceived) + QStringLiteral(":Wage advance repaid");
    EXPECT_TRUE(nonSales.contains(advance)) << nonSales.join(QLatin1Char('|')).toStdString();
    // Of the payments received, the repaid advance is the only one allowed; any other would be a
    // customer's payment counted wrongly. Deposits must not appear at all.
    for (const QString& text : nonSales) {
        if (text.startsWith(QLatin1String(codes::PaymentReceived))) {
            EXPECT_EQ(text, advance);
        }
        EXPECT_FALSE(text.startsWith(QLatin1String(codes::Deposit))) << text.toStdString();
    }
    // Non-taxable lines of approved invoices only.
    const QVector<Row> untaxed = Rows(QStringLiteral("de_report_non_sales_tax_report"), period);
    // The sum is compared as a whole with the invoice lines whose tax code isn't taxable. Credit
    // memo lines are not in the SQL, so the memo approved above must not change the report's
    // total.
    Currency untaxedSum;
    for (const Row& r : untaxed)
        untaxedSum += r["AMOUNT"].ToCurrency();
    EXPECT_EQ(untaxedSum, Scalar(QStringLiteral("SELECT CAST(SUM(l.AMOUNT) AS MONEY) FROM DE_INVOICE_LINES l JOIN DE_INVOICES i ON i.ID = l.INVOICE_ID"
                                                " JOIN DE_DOCUMENTS d ON d.ID = i.DOCUMENT_ID JOIN DE_TAX_CODES t ON t.ID = l.TAX_CODE_ID"
                                                " WHERE d.DOC_STATUS_ID = 2 AND t.IS_TAXABLE = 0"))
                              .ToCurrency());
}

}  // namespace
}  // namespace lw::schema
