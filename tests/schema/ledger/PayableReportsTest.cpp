// The payable and payee report sources through the real call path, checked against
// SQL written here over the journal, the adjustments and the bills.
#include "ReportSourceTest.h"

#include "codes/LedgerCodes.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// Indexes 0 to 3 pair each name with its slot in the running sums, so a fifth name would also need
// the loops' bound of 4 and the slot of the unapplied payments moved.
const char* const Buckets[] = {"P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS"};

// Expected figures come from SQL over the tables, not from the report procedures, so a mistake in
// a procedure can't confirm itself. The tests run on the demo data and add no entries of their
// own.
class PayableReportsTest : public ReportSourceTest {
protected:
    // The engine's summary as the catalogue fillers call it: "0" vendors, "1" payees.
    QVector<Row> Summary(double asOf, const char* type)
    {
        // This procedure takes its list as "persons" and needs the person type beside it, unlike
        // the other aging and bill reports, so it can't share AsOf.
        return Rows(QStringLiteral("de_report_ap_aging_summary"),
                    {{"current_date", Mdy(asOf)}, {"persons", "ALL"}, {"person_type", type}, {"company_id", 1}});
    }
    // Arguments for the reports that call their day "current_date". The last key is the name of
    // the list parameter, which differs between procedures.
    Args AsOf(double day, const char* list = "vendors") const
    {
        return {{"company_id", 1}, {"current_date", Mdy(day)}, {list, "ALL"}};
    }
    // The same for the reports that call their day "dt_to". The balance reports name their list
    // "person"; the vendor statement names it "vendors" and must be asked for that way.
    Args To(double day, const char* list = "person") const { return {{"company_id", 1}, {"dt_to", Mdy(day)}, {list, "ALL"}}; }
    // What the bill's entry charges, less its vendor payments dated up to the day.
    Currency SqlOpen(const QString& bill, double asOf)
    {
        // Only the entry's credits on accounts of type 'P' count as the charge, and only
        // adjustments of status 1 and type 4 as payments. The cut is "before the next day", so a
        // payment with a time of day on asOf itself is still taken off. NW-87342 charges 250 and
        // has 100 paid 20 days back: 150 at FToday, 250 at FToday - 21. The bill's own date is not
        // compared with asOf, so ask only for days on which the bill exists.
        return Scalar(QStringLiteral(
                          "SELECT CAST((SELECT SUM(l.CREDIT) FROM AE_GJ_LINES l JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                          "  WHERE l.OPERATION_ID = h.ID AND a.TYPE = 'P')"
                          " - COALESCE((SELECT SUM(AMOUNT) FROM AE_ADJUSTMENTS WHERE SOURCE_ENTRY_ID = h.ID AND STATUS = 1"
                          "  AND ADJUSTMENT_TYPE = 4 AND ENTRY_DATE < :D), 0) AS MONEY)"
                          " FROM AE_GJ_HEADERS h WHERE h.SOURCE_TYPE = 'BE' AND h.SOURCE_NUMBER = :N AND h.STATUS = 1"),
                      {Variant::FromDate(asOf + 1), bill})
            .ToCurrency();
    }
    // The person's payable balance, credits less debits of their lines dated up to the day.
    Currency SqlBalance(int person, double asOf) { return SqlPersonBalance("P", "CREDIT", person, asOf); }
    // Values are compared as text, so an integer id and a bill number both work as the key. The
    // first match wins, and a missing one gives null. The result points into the vector passed in:
    // keep that vector alive and unchanged while using it, and never pass a temporary.
    static const Row* Find(const QVector<Row>& rows, const char* column, const Variant& value)
    {
        for (const Row& r : rows)
            if (r[QLatin1String(column)].ToString() == value.ToString())
                return &r;
        return nullptr;
    }
    // A set, because a detail report has several rows for one person; this tells who is listed,
    // not how often.
    static QSet<int> People(const QVector<Row>& rows)
    {
        QSet<int> ids;
        for (const Row& r : rows)
            ids.insert(r["PERSON_ID"].ToInt());
        return ids;
    }

};

// Works in two passes: five known bills are followed from the detail into the summary, then the
// whole summary is rebuilt from the detail rows.
TEST_F(PayableReportsTest, TheDemoBillsLandInTheBucketOfTheirAgeInTheDetailAndTheSummary)
{
    struct Case { const char* Bill; const char* Bucket; };
    const Case cases[] = {{"NW-88412", "P0_30_ARREARS"},  {"PP-5521", "P0_30_ARREARS"},  {"NW-87342", "P31_60_ARREARS"},
                          {"PP-4980", "P61_90_ARREARS"}, {"RP-0115", "PGREATER_90_ARREARS"}};
    const QVector<Row> detail = Rows(QStringLiteral("de_report_ap_aging_detail"), AsOf(FToday));
    const QVector<Row> summary = Summary(FToday, "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bill);
        const Row* row = Find(detail, "INVOICE_NUMBER", QString::fromLatin1(c.Bill));
        // The row is dereferenced below, so a missing bill has to end the test here.
        ASSERT_TRUE(row);
        const Currency open = SqlOpen(QString::fromLatin1(c.Bill), FToday);
        // With nothing open, all four buckets would be expected to be zero and the bucket named in
        // the case would prove nothing.
        EXPECT_GT(open, Currency());
        // Checks all four buckets: the open amount in the expected one and zero in the others, so
        // a bill counted twice fails too.
        for (const char* bucket : Buckets)
            EXPECT_EQ((*row)[QLatin1String(bucket)].ToCurrency(), QLatin1String(bucket) == QLatin1String(c.Bucket) ? open : Currency())
                << bucket;
        const Row* vendor = Find(summary, "PERSON_ID", (*row)["PERSON_ID"]);
        ASSERT_TRUE(vendor);
        // At least, not equal: the vendor may have other bills of the same age. The exact sums are
        // compared below.
        EXPECT_GE((*vendor)[QLatin1String(c.Bucket)].ToCurrency(), open);
    }
    // Every vendor's row is the sum of their detail rows.
    ASSERT_EQ(People(summary), People(detail));
    for (const Row& vendor : summary) {
        SCOPED_TRACE(vendor["PERSON_NAME"].ToString().toStdString());
        // Slots 0 to 3 follow Buckets, slot 4 holds the unapplied payments.
        Currency sums[5];
        for (const Row& r : detail)
            if (r["PERSON_ID"].ToInt() == vendor["PERSON_ID"].ToInt()) {
                for (int b = 0; b < 4; ++b)
                    sums[b] += r[QLatin1String(Buckets[b])].ToCurrency();
                sums[4] += r["UNAPPLIED_PAYMENTS"].ToCurrency();
            }
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(vendor[QLatin1String(Buckets[b])].ToCurrency(), sums[b]) << Buckets[b];
        EXPECT_EQ(vendor["UNAPPLIED_PAYMENTS"].ToCurrency(), sums[4]);
    }
}

// For each person the same balance is reached by four routes: the aging summary, the balance
// summary, the last line of the balance detail and the journal.
TEST_F(PayableReportsTest, EveryVendorAndPayeeOwesTheSameInTheAgingTheBalancesAndTheLedger)
{
    // The second date lies in the past, so the reports must leave out what was entered after it
    // instead of showing today's balance.
    for (const double asOf : {LastDay(), FToday - 30}) {
        SCOPED_TRACE(Mdy(asOf).toStdString());
        // One kind of person, told three ways: the PERSON_TYPE in AE_PERSONS, the aging summary's
        // person_type argument, and the word that completes the names of the balance procedures.
        for (const auto& [kind, type, prefix] : {std::tuple{"V", "0", "vendor"}, std::tuple{"O", "1", "payee"}}) {
            SCOPED_TRACE(prefix);
            const QVector<Row> summary = Summary(asOf, type);
            const QVector<Row> balances = Rows(QStringLiteral("de_report_%1_balance_summary").arg(QLatin1String(prefix)), To(asOf));
            const QVector<Row> detail = Rows(QStringLiteral("de_report_%1_balance_detail").arg(QLatin1String(prefix)), To(asOf));
            // The persons are read from their table and not from a report, so that someone a
            // report drops is still checked.
            const db::RecordSetPtr ids =
                Db().Open(QStringLiteral("SELECT ID, CODE FROM AE_PERSONS WHERE PERSON_TYPE = :T ORDER BY ID"), {QString::fromLatin1(kind)});
            int owing = 0;
            for (ids->First(); !ids->Eof(); ids->Next()) {
                const int id = ids->Fields(0).Value().ToInt();
                SCOPED_TRACE(ids->Fields(1).Value().ToString().toStdString());
                const Currency ledger = SqlBalance(id, asOf);
                // A person may be missing from a report, but that counts as a zero balance and
                // fails unless the ledger is zero as well.
                const Row* aging = Find(summary, "PERSON_ID", id);
                EXPECT_EQ(aging ? Owed(*aging) : Currency(), ledger);
                // Counts the persons with a balance other than zero, so that the check after the
                // loop can refuse a run in which everything matched at zero.
                owing += ledger != Currency() ? 1 : 0;
                const Row* balance = Find(balances, "PERSON_ID", id);
                EXPECT_EQ(balance ? (*balance)["BALANCE"].ToCurrency() : Currency(), ledger);
                // BALANCE is a running figure, so the value left after the person's last row is
                // the closing balance. This relies on the order in which the report returns the
                // rows. Without rows it stays zero.
                Currency running;
                for (const Row& r : detail) {
                    if (r["PERSON_ID"].ToInt() != id)
                        continue;
                    // The bound is a day past asOf, which lets through an entry with a time of day
                    // on asOf itself.
                    EXPECT_LE(r["DATE"].ToDate(), asOf + 1);
                    running = r["BALANCE"].ToCurrency();
                }
                EXPECT_EQ(running, ledger);
            }
            EXPECT_GT(owing, 0);
        }
    }
}

// Each open amount is checked against the SQL and against the row's own columns, then the paid
// bills are checked for absence and one bill is read again at an earlier day.
TEST_F(PayableReportsTest, UnpaidBillsShowWhatIsOpenOfEachBillAtTheDateAndItsDueDate)
{
    const QVector<Row> bills = Rows(QStringLiteral("de_report_unpaid_bills_detail"), AsOf(FToday));
    ASSERT_GE(bills.size(), 5);
    for (const Row& r : bills) {
        SCOPED_TRACE(r["INVOICE_NUMBER"].ToString().toStdString());
        EXPECT_EQ(r["INVOICE_ARREARS"].ToCurrency(), SqlOpen(r["INVOICE_NUMBER"].ToString(), FToday));
        // The row must also add up by itself: for NW-87342 today, 250 charged less 100 adjusted
        // leaves 150.
        EXPECT_EQ(r["INVOICE_ARREARS"].ToCurrency(), r["PAYMENTS_CHARGES"].ToCurrency() - r["ADJUSTED"].ToCurrency());
        // A bill without terms finds no row through the join. The empty answer counts as 0 days,
        // so such a bill is due on its own date.
        const Variant days = Scalar(QStringLiteral("SELECT t.DAYS_TO_PAY FROM AE_BILLS b JOIN DE_TERMS t ON t.ID = b.TERM_ID"
                                                   " WHERE b.NUMBER = :N"),
                                    {r["INVOICE_NUMBER"]});
        EXPECT_EQ(r["DUE_DATE"].ToDate(), r["DATE"].ToDate() + (days.IsEmptyOrNull() ? 0 : days.ToInt()));
    }
    // A bill paid in full has to be gone from the list, not shown with zero.
    for (const char* paid : {"NW-87001", "RP-0301", "JE-0412"})
        EXPECT_FALSE(Find(bills, "INVOICE_NUMBER", QString::fromLatin1(paid))) << paid;
    // A fixed 15 days for one bill, so the due date is tested with real terms even if the other
    // bills had none.
    const Row* termed = Find(bills, "INVOICE_NUMBER", QStringLiteral("PP-4980"));
    ASSERT_TRUE(termed);
    EXPECT_EQ((*termed)["DUE_DATE"].ToDate(), (*termed)["DATE"].ToDate() + 15);
    // The part payment of NW-87342 is dated 20 days back: the day before, the whole bill is open.
    const QVector<Row> earlier = Rows(QStringLiteral("de_report_unpaid_bills_detail"), AsOf(FToday - 21));
    const Row* before = Find(earlier, "INVOICE_NUMBER", QStringLiteral("NW-87342"));
    ASSERT_TRUE(before);
    EXPECT_EQ((*before)["INVOICE_ARREARS"].ToCurrency(), Currency::FromInt(250));
}

// The report must repeat what ae_statement_of_account_for_vendor returns, row by row, at a late
// and at an earlier date.
TEST_F(PayableReportsTest, TheVendorStatementShowsTheStatementProceduresRowsOpenAtItsDate)
{
    for (const double to : {LastDay(), FToday - 21}) {
        SCOPED_TRACE(Mdy(to).toStdString());
        const QVector<Row> report = Rows(QStringLiteral("de_report_statement_of_account_for_vendor"), To(to, "vendors"));
        // The procedure takes its day as a date value, the report as text; both must name the same
        // day.
        const QVector<Row> statement =
            Rows(QStringLiteral("ae_statement_of_account_for_vendor"), {{"dt_to", Variant::FromDate(to)}, {"persons", "ALL"}});
        // The loop below indexes both results by position, so the sizes have to match first, and
        // both must come in the same order.
        ASSERT_EQ(report.size(), statement.size());
        ASSERT_FALSE(report.isEmpty());
        // Runs over the statement's columns, so the report is free to carry more, such as ADDRESS,
        // which is checked on its own.
        for (int i = 0; i < report.size(); ++i)
            for (auto it = statement[i].cbegin(); it != statement[i].cend(); ++it)
                EXPECT_EQ(report[i][it.key()].ToString(), it.value().ToString()) << it.key().toStdString();
        EXPECT_FALSE(report.first()["ADDRESS"].ToString().isEmpty());
    }
    // Before its part payment NW-87342 is wholly open; today 100 of it is paid.
    const QVector<Row> earlier = Rows(QStringLiteral("de_report_statement_of_account_for_vendor"), To(FToday - 21, "vendors"));
    const Row* before = Find(earlier, "INVOICE_NUMBER", QStringLiteral("NW-87342"));
    ASSERT_TRUE(before);
    EXPECT_EQ((*before)["INVOICE_ARREARS"].ToCurrency(), Currency::FromInt(250));
    EXPECT_EQ((*before)["ADJUSTED"].ToCurrency(), Currency());
    const QVector<Row> today = Rows(QStringLiteral("de_report_statement_of_account_for_vendor"), To(FToday, "vendors"));
    const Row* now = Find(today, "INVOICE_NUMBER", QStringLiteral("NW-87342"));
    ASSERT_TRUE(now);
    EXPECT_EQ((*now)["INVOICE_ARREARS"].ToCurrency(), Currency::FromInt(150));
}

TEST_F(PayableReportsTest, PeriodReportsListTheVendorsLinesAndTheChecksPaidWithoutABill)
{
    // Must reach back past the oldest posted vendor entry: the ledger sum further down has no date
    // limit, and an entry outside the period would make the two differ.
    const Args period = {{"company_id", 1}, {"dt_from", Mdy(FToday - 400)}, {"dt_to", Mdy(LastDay())}};
    const QVector<Row> checks = Rows(QStringLiteral("de_report_non_payable_report"), period);
    QSet<QString> numbers;
    for (const Row& r : checks)
        numbers.insert(r["CHECK_NUMBER"].ToString());
    EXPECT_TRUE(numbers.contains(QStringLiteral("1007"))) << numbers.values().join(QLatin1Char(' ')).toStdString();
    const Row* kitchen = Find(checks, "CHECK_NUMBER", QStringLiteral("1007"));
    ASSERT_TRUE(kitchen);
    EXPECT_EQ((*kitchen)["PAY_TO"].ToString(), QStringLiteral("Northwest Office Supply"));
    EXPECT_EQ((*kitchen)["ACCOUNT"].ToString(), QStringLiteral("5300 - Office Supplies"));
    EXPECT_EQ((*kitchen)["AMOUNT"].ToCurrency(), Currency::FromString(QStringLiteral("42.60")));
    // No check that touches a payable account: those that pay bills or go on account.
    const db::RecordSetPtr payable = Db().Open(QStringLiteral(
        "SELECT DISTINCT c.CHECK_NUMBER FROM AE_CHECK_REGISTER c JOIN AE_GJ_LINES l ON l.OPERATION_ID = c.OPERATION_ID"
        " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE c.KIND = 'P' AND a.TYPE = 'P'"));
    // Counted in the loop's step. The minimum below keeps the loop from passing because the query
    // found no checks.
    int paying = 0;
    for (payable->First(); !payable->Eof(); payable->Next(), ++paying)
        EXPECT_FALSE(numbers.contains(payable->Fields(0).Value().ToString())) << payable->Fields(0).Value().ToString().toStdString();
    EXPECT_GE(paying, 5);

    // The period's payable lines of every vendor, and of no payee.
    const QVector<Row> lines = Rows(QStringLiteral("de_report_transaction_list_by_vendor"), period);
    // Credits on a payable account are the charges and debits the payments, so charges less
    // payments must equal the SQL's credits less debits.
    Currency charges, payments;
    for (const Row& r : lines) {
        charges += r["CHARGE"].ToCurrency();
        payments += r["PAYMENT"].ToCurrency();
    }
    // A line without a person of its own takes the one on its header. Leaving out that fallback
    // would drop such lines from the expected sum.
    const Currency expected = Scalar(QStringLiteral(
                                         "SELECT CAST(SUM(COALESCE(l.CREDIT, 0) - COALESCE(l.DEBIT, 0)) AS MONEY)"
                                         " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                         " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                         " JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                                         " WHERE h.STATUS = 1 AND a.TYPE = 'P' AND p.PERSON_TYPE = 'V'"))
                                  .ToCurrency();
    EXPECT_EQ(charges - payments, expected);
    EXPECT_FALSE(People(lines).contains(Person("O-POST")));
    // A period after every entry lists nothing.
    EXPECT_TRUE(Rows(QStringLiteral("de_report_transaction_list_by_vendor"),
                     {{"company_id", 1}, {"dt_from", Mdy(LastDay() + 1)}, {"dt_to", Mdy(LastDay() + 9)}})
                    .isEmpty());
}

// First a list naming one vendor must return that vendor alone, then malformed arguments must be
// refused.
TEST_F(PayableReportsTest, ListsChooseExactlyTheirPersonsAndBadArgumentsAnswerMinusOne)
{
    const int office = Person("V-OFFICE");
    // A list is written as ids that each end in a semicolon.
    const QString one = QStringLiteral("%1;").arg(office);
    for (const char* proc : {"de_report_ap_aging_detail", "de_report_unpaid_bills_detail"})
        EXPECT_EQ(People(Rows(QString::fromLatin1(proc), {{"company_id", 1}, {"current_date", Mdy(FToday)}, {"vendors", one}})),
                  QSet<int>{office})
            << proc;
    EXPECT_EQ(People(Rows(QStringLiteral("de_report_vendor_balance_detail"), {{"company_id", 1}, {"dt_to", Mdy(FToday)}, {"person", one}})),
              QSet<int>{office});
    EXPECT_EQ(People(Rows(QStringLiteral("de_report_statement_of_account_for_vendor"),
                          {{"company_id", 1}, {"dt_to", Mdy(FToday)}, {"vendors", one}})),
              QSet<int>{office});

    struct Case { const char* Proc; Args Values; };
    // Each case spoils one argument and leaves the others well formed: a month 13, a list with a
    // word after a number, or a company that is no number. In "12;x;" the first item is readable,
    // so the whole list must be refused rather than used in part.
    const Case cases[] = {
        {"de_report_ap_aging_detail", {{"company_id", 1}, {"current_date", "2024-13-01"}, {"vendors", "ALL"}}},
        {"de_report_ap_aging_detail", {{"company_id", 1}, {"current_date", Mdy(FToday)}, {"vendors", "12;x;"}}},
        {"de_report_unpaid_bills_detail", {{"company_id", 1}, {"current_date", "2024-13-01"}, {"vendors", "ALL"}}},
        {"de_report_vendor_balance_summary", {{"company_id", 1}, {"dt_to", Mdy(FToday)}, {"person", "12;x;"}}},
        {"de_report_payee_balance_detail", {{"company_id", 1}, {"dt_to", "2024-13-01"}, {"person", "ALL"}}},
        {"de_report_statement_of_account_for_vendor", {{"company_id", 1}, {"dt_to", Mdy(FToday)}, {"vendors", "12;x;"}}},
        {"de_report_transaction_list_by_vendor", {{"company_id", 1}, {"dt_from", "2024-13-01"}, {"dt_to", Mdy(FToday)}}},
        {"de_report_non_payable_report", {{"company_id", "x"}, {"dt_from", Mdy(FToday)}, {"dt_to", Mdy(FToday)}}},
        {"de_report_ap_aging_summary", {{"current_date", "2024-13-01"}, {"persons", "ALL"}}},
    };
    for (const Case& c : cases) {
        // Run is used here because the return value is needed along with the rows: a refusal is -1
        // with no rows, which differs from an empty report.
        const Answer answer = Run(QString::fromLatin1(c.Proc), c.Values);
        EXPECT_EQ(answer.Return, -1) << c.Proc;
        EXPECT_TRUE(answer.Rows.isEmpty()) << c.Proc;
    }
}

}  // namespace
}  // namespace lw::schema
