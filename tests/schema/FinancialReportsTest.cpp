// The financial statements and the accountant's reports through the real call path,
// each figure checked against SQL written here over the journal, the chart and the
// account types of the demo books.
#include "ReportSourceTest.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <cmath>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// Each source with the names it declares besides company_id and show_group.
struct SourceSpec {
    // Name of the stored procedure that answers the report.
    const char* Proc;
    // Parameter names in the order they are passed. The last test passes a source just these names
    // and company_id, so a name missing here is not sent at all.
    std::vector<const char*> Names;
};
// The last test runs every entry of this table, first with good values and then with bad ones. A
// new source needs its declared names here, and a good value for each of them in that test.
const SourceSpec Sources[] = {
    {"de_report_balance_sheet_summary", {"dt_to", "posted_date"}},
    {"de_report_balance_sheet_standard", {"dt_to", "posted_date"}},
    {"de_report_balance_sheet_detail", {"dt_from", "dt_to", "posted_date"}},
    {"de_report_cash_flow", {"dt_from", "dt_to", "posted_date"}},
    {"de_report_account_report", {"dt_from", "dt_to", "account_id"}},
    {"de_report_account_listing", {"current_date"}},
    {"de_report_general_ledger", {"dt_from", "dt_to"}},
    {"de_report_journal", {"dt_from", "dt_to"}},
    {"de_report_transaction_detail_by_account", {"dt_from", "dt_to"}},
    {"de_report_transaction_list_by_date", {"dt_from", "dt_to"}},
    {"de_report_trial_balance", {"dt_to"}},
    {"de_report_income_statement_standard", {"dt_from", "dt_to", "posted_date"}},
    {"de_report_income_statement_detail", {"dt_from", "dt_to", "posted_date"}},
};

// Shared by the tests below: argument builders for the reports, sums written in SQL over the
// journal to compare them with, and small lookups in the returned rows. The SQL helpers do not
// call the report procedures, so an error in a report cannot hide in the expected figure.
class FinancialReportsTest : public ReportSourceTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the query below needs the open database and
        // FToday, and this class sets neither.
        ReportSourceTest::SetUp();
        // Finds the fiscal year that holds today. END_DATE + 1 keeps the year's last day whole: at
        // 15:00 on that day the time is past END_DATE but still before END_DATE + 1. The floor
        // drops a time of day, so that FYearStart - 1 is the whole day before the year.
        FYearStart = std::floor(Scalar(QStringLiteral("SELECT START_DATE FROM AE_FISCAL_YEARS WHERE COMPANY_ID = 1"
                                                      " AND START_DATE <= :D AND END_DATE + 1 > :D2"),
                                       {Variant::FromDate(FToday), Variant::FromDate(FToday)})
                                    .ToDate());
    }

    using ReportSourceTest::Rows;
    // Takes the plain text names of the Sources table. Converting to QString picks the base
    // class's overload, which stays visible through the using line above; without it this overload
    // would hide the base one.
    QVector<Row> Rows(const char* proc, const Args& args) { return Rows(QString::fromLatin1(proc), args); }
    // Arguments of a report as of one day. With posted at 0 the unposted entries count too, with 1
    // they are left out.
    static Args At(double day, int posted = 0) { return {{"company_id", 1}, {"dt_to", Mdy(day)}, {"posted_date", posted}}; }
    // Holds no posted_date, because several period reports do not declare it. Callers append it
    // for the income statements and the cash flow.
    static Args Period(double from, double to) { return {{"company_id", 1}, {"dt_from", Mdy(from)}, {"dt_to", Mdy(to)}}; }

    // Debits less credits of the live entries of the demo company in [from, to's whole day],
    // over the accounts the condition on the chart `a` and its type `t` selects.
    Currency SqlNet(const QString& where, double from, double to, bool postedOnly = false)
    {
        // Takes the range as from <= date < to + 1, so an entry made at 15:00 on the last day
        // still counts. The inner COALESCE reads an empty side of a line as zero, and the outer
        // one answers zero when no line matches. The condition is pasted into the statement as
        // text, while the two dates are bound.
        return Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) AS MONEY)"
                                     " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                     " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID JOIN ACCOUNT_TYPE t ON t.TYPE = a.TYPE"
                                     " WHERE h.STATUS = 1 AND h.BRANCH_ID = 1 AND h.ENTRY_DATE >= :F AND h.ENTRY_DATE < :T AND %1%2")
                          .arg(where, postedOnly ? QStringLiteral(" AND h.POSTED_DATE IS NOT NULL") : QString()),
                      {Variant::FromDate(from), Variant::FromDate(to + 1)})
            .ToCurrency();
    }
    // An account's balance on its plus side.
    Currency SqlBalance(const QString& number, double from, double to)
    {
        // SqlNet counts debits as positive, so an account whose plus side is not D gets its sign
        // turned. Credits of 500 and debits of 200 net to -300 and are answered as 300. The number
        // must exist in the chart, since the side is looked up there.
        const Currency net = SqlNet(QStringLiteral("a.ACCOUNT = '%1'").arg(number), from, to);
        return Scalar(QStringLiteral("SELECT PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {number}).ToString()
                       == QLatin1String("D")
                   ? net
                   : -net;
    }
    // Categories 4 and 5 are the income statement's accounts. Income is a credit and so negative
    // in SqlNet: income of 1,000 and expenses of 600 net to -400, which is turned into a net
    // income of 400.
    Currency SqlNetIncome(double from, double to, bool postedOnly = false)
    {
        return -SqlNet(QStringLiteral("t.CATEGORY IN (4, 5)"), from, to, postedOnly);
    }

    // Answers the first row whose column, read as text, equals the value, or null when there is
    // none. The pointer leads into the vector passed in, so that vector must outlive it and stay
    // unchanged; do not keep the result of a search in a temporary.
    static const Row* Find(const QVector<Row>& rows, const char* column, const QString& value)
    {
        for (const Row& r : rows)
            if (r[QLatin1String(column)].ToString() == value)
                return &r;
        return nullptr;
    }
    // Adds a column over the rows the filter takes, or over the whole vector when no filter is
    // given. No matching row gives zero, which is why the tests also check that important sums are
    // not zero.
    static Currency Sum(const QVector<Row>& rows, const char* column, const std::function<bool(const Row&)>& take = {})
    {
        Currency sum;
        for (const Row& r : rows)
            if (!take || take(r))
                sum += r[QLatin1String(column)].ToCurrency();
        return sum;
    }

    // A day number far before the books begin, for sums that run from the first entry. It lies
    // below -53690, the lowest entry date LedgerRulesTest expects to be accepted.
    static constexpr double Ever = -1e6;
    // First day of the fiscal year that holds today, as a whole day number. It separates the
    // current earnings from the retained ones.
    double FYearStart = 0;
};

// Sums each account again from the journal, once up to today and once up to ten days earlier, so
// that a report which ignores its date would not match.
TEST_F(FinancialReportsTest, TheTrialBalanceBalancesAndShowsEachAccountsFigureAndThePriorYearsEarnings)
{
    for (const double day : {FToday, FToday - 10}) {
        const QVector<Row> rows = Rows("de_report_trial_balance", {{"company_id", 1}, {"dt_to", Mdy(day)}});
        ASSERT_GT(rows.size(), 5);
        // Without this check the equality below would also hold for a report full of zeros.
        EXPECT_NE(Sum(rows, "DEBIT"), Currency());
        EXPECT_EQ(Sum(rows, "DEBIT"), Sum(rows, "CREDIT"));
        int accounts = 0;
        for (const Row& r : rows) {
            // A row without an account number has no chart account to query.
            if (r["ACCOUNT_NUMBER"].ToString().isEmpty())
                continue;
            const QString where = QStringLiteral("a.ACCOUNT = '%1'").arg(r["ACCOUNT_NUMBER"].ToString());
            // Classes 1 to 3 carry their balance on from year to year, so they are summed from the
            // first entry. The other classes start again with the fiscal year: an expense of 100
            // last year and 40 this year must show 40.
            const bool statement = r["CLASS"].ToInt() <= 3;
            const Currency sql = SqlNet(where, statement ? Ever : FYearStart, day);
            EXPECT_NE(sql, Currency()) << r["ACCOUNT_NUMBER"].ToString().toStdString();
            // Debit less credit compares the signed figure, so the check works whichever of the
            // two columns the report fills.
            EXPECT_EQ(r["DEBIT"].ToCurrency() - r["CREDIT"].ToCurrency(), sql) << r["ACCOUNT_NUMBER"].ToString().toStdString();
            ++accounts;
        }
        EXPECT_GT(accounts, 5);
        const Row* retained = Find(rows, "ACCOUNT_NAME", QStringLiteral("Retained Earnings"));
        ASSERT_TRUE(retained);
        // Guards the next check: with no earlier result, a retained figure of zero would prove
        // nothing.
        EXPECT_NE(SqlNetIncome(Ever, FYearStart - 1), Currency());
        // The results of earlier years, which the income and expense rows above leave out, must
        // appear here or the two columns could not agree. A profit is a credit, hence credit less
        // debit. Passing FYearStart - 1 as the end takes the entries before the year's first day.
        EXPECT_EQ(retained->value("CREDIT").ToCurrency() - retained->value("DEBIT").ToCurrency(), SqlNetIncome(Ever, FYearStart - 1));
    }
}

TEST_F(FinancialReportsTest, TheBalanceSheetBalancesAndEachAccountAndTheEarningsMatchTheJournal)
{
    // The second date lies five days before the latest entry, so that entry falls after the cutoff
    // and must not be counted.
    const double lastEntry = std::floor(Scalar(QStringLiteral("SELECT MAX(ENTRY_DATE) FROM AE_GJ_HEADERS")).ToDate());
    for (const double day : {FToday, lastEntry - 5}) {
        const QVector<Row> standard = Rows("de_report_balance_sheet_standard", At(day));
        const QVector<Row> summary = Rows("de_report_balance_sheet_summary", At(day));
        // Totals with CLASS as the index, which is why classes 1 to 3 need four slots.
        Currency classes[4];
        QSet<QString> seen;
        for (const Row& r : standard) {
            // Added before the rows without a number are skipped. Such rows belong to their
            // class's total as well, and the balance check further down needs the full totals.
            classes[r["CLASS"].ToInt()] += r["BALANCE"].ToCurrency();
            const QString number = r["ACCOUNT_NUMBER"].ToString();
            if (number.isEmpty())
                continue;
            EXPECT_FALSE(seen.contains(number)) << number.toStdString();   // a parent and its child each once
            seen.insert(number);
            EXPECT_NE(r["BALANCE"].ToCurrency(), Currency());
            EXPECT_EQ(r["BALANCE"].ToCurrency(), SqlBalance(number, Ever, day)) << number.toStdString();
        }
        // Shows that the loop did see accounts; on a sheet without any numbered row its checks
        // would not have run.
        EXPECT_TRUE(seen.contains(QStringLiteral("1010")));
        EXPECT_NE(classes[1], Currency());
        // Class 1 must equal classes 2 and 3 together, for instance 1,000 against 300 and 700.
        EXPECT_EQ(classes[1], classes[2] + classes[3]);
        // One row for each class. The loop then sets the summary against the totals added up from
        // the standard sheet.
        ASSERT_EQ(summary.size(), 3);
        for (const Row& r : summary)
            EXPECT_EQ(r["BALANCE"].ToCurrency(), classes[r["CLASS"].ToInt()]) << r["CLASS_NAME"].ToString().toStdString();

        const Row* retained = Find(standard, "ACCOUNT_NAME", QStringLiteral("Retained Earnings"));
        const Row* current = Find(standard, "ACCOUNT_NAME", QStringLiteral("Current Earnings"));
        ASSERT_TRUE(retained && current);
        EXPECT_NE(SqlNetIncome(FYearStart, day), Currency());
        // The two earnings rows divide net income at the start of the year. With 900 earned before
        // it and 250 since, they must show 900 and 250.
        EXPECT_EQ(retained->value("BALANCE").ToCurrency(), SqlNetIncome(Ever, FYearStart - 1));
        EXPECT_EQ(current->value("BALANCE").ToCurrency(), SqlNetIncome(FYearStart, day));
    }
    // Posted entries only: still balanced, and the unposted contribution is out of equity.
    const QVector<Row> posted = Rows("de_report_balance_sheet_summary", At(FToday, 1));
    // The next checks take rows by position: the first is compared with the sum of the other two.
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted[0]["BALANCE"].ToCurrency(), posted[1]["BALANCE"].ToCurrency() + posted[2]["BALANCE"].ToCurrency());
    // Shows that the posted filter changes something; the demo books must keep an unposted entry
    // that touches class 1.
    EXPECT_NE(posted[0]["BALANCE"].ToCurrency(), Rows("de_report_balance_sheet_summary", At(FToday))[0]["BALANCE"].ToCurrency());
}

TEST_F(FinancialReportsTest, TheIncomeStatementsNetIncomeIsTheCurrentEarningsAndPostedLeavesOutTheUnposted)
{
    const Args year = Period(FYearStart, FToday);
    const QVector<Row> all = Rows("de_report_income_statement_standard", year + Args{{"posted_date", 0}});
    const QVector<Row> posted = Rows("de_report_income_statement_standard", year + Args{{"posted_date", 1}});
    ASSERT_FALSE(all.isEmpty());
    // Net income is a column of the rows, not a row of its own, so it is read from the first one.
    // That is why the result must not be empty.
    const Currency netIncome = all[0]["NET_INCOME"].ToCurrency();
    EXPECT_NE(netIncome, Currency());
    // Both classes show their balance on the plus side, so expenses are subtracted: 1,000 of class
    // 4 and 600 of class 5 give 400.
    EXPECT_EQ(netIncome, Sum(all, "BALANCE", [](const Row& r) { return r["CLASS"].ToInt() == 4; })
                             - Sum(all, "BALANCE", [](const Row& r) { return r["CLASS"].ToInt() == 5; }));
    // The sheet is taken at the last day of the statement's period, so both cover the time from
    // FYearStart to today.
    const QVector<Row> sheet = Rows("de_report_balance_sheet_standard", At(FToday));
    const Row* current = Find(sheet, "ACCOUNT_NAME", QStringLiteral("Current Earnings"));
    ASSERT_TRUE(current);
    EXPECT_EQ(netIncome, current->value("BALANCE").ToCurrency());

    // What the unposted entries add to net income. If the full figure is 500 and the posted one
    // 420, both reports must also differ by 80.
    const Currency unposted = SqlNetIncome(FYearStart, FToday) - SqlNetIncome(FYearStart, FToday, true);
    EXPECT_NE(unposted, Currency());
    EXPECT_EQ(netIncome - posted[0]["NET_INCOME"].ToCurrency(), unposted);

    // The detail's account totals are the standard's figures.
    const QVector<Row> detail = Rows("de_report_income_statement_detail", year + Args{{"posted_date", 0}});
    for (const Row& r : all) {
        // The detail may hold several rows for one account. Find answers the first, so that row
        // must already carry the closing balance.
        const Row* account = Find(detail, "ACCOUNT_NUMBER", r["ACCOUNT_NUMBER"].ToString());
        ASSERT_TRUE(account) << r["ACCOUNT_NUMBER"].ToString().toStdString();
        EXPECT_EQ(account->value("CLOSING_BALANCE").ToCurrency(), r["BALANCE"].ToCurrency());
    }
}

TEST_F(FinancialReportsTest, TheCashFlowExplainsTheChangeOfTheCashAccounts)
{
    const QVector<Row> rows = Rows("de_report_cash_flow", Period(FYearStart, FToday) + Args{{"posted_date", 0}});
    ASSERT_FALSE(rows.isEmpty());
    // Types B and C together make up cash. Every expected figure below uses this same condition.
    const QString cash = QStringLiteral("a.TYPE IN ('B', 'C')");
    const Currency change = SqlNet(cash, FYearStart, FToday);
    EXPECT_NE(change, Currency());
    // Only rows of kind A are added as lines. Net income comes from its own column in the next
    // check, so it is not counted twice.
    const Currency lines = Sum(rows, "AMOUNT", [](const Row& r) { return r["KIND"].ToString() == QLatin1String("A"); });
    // Net income and the lines together must explain the movement of cash: 300 of net income and
    // lines of -100 mean 200 more cash.
    EXPECT_EQ(lines + rows[0]["NET_INCOME"].ToCurrency(), change);
    EXPECT_EQ(rows[0]["NET_CHANGE"].ToCurrency(), change);
    // The opening cash is the balance at the end of the day before the period, and the closing
    // cash runs through today.
    EXPECT_EQ(rows[0]["CASH_START"].ToCurrency(), SqlNet(cash, Ever, FYearStart - 1));
    EXPECT_EQ(rows[0]["CASH_END"].ToCurrency(), SqlNet(cash, Ever, FToday));
    // Sum answers zero for a section without rows, so this fails both when a section is missing
    // and when its amounts cancel out.
    for (const int section : {2, 3})
        EXPECT_NE(Sum(rows, "AMOUNT", [section](const Row& r) { return r["SECTION"].ToInt() == section; }), Currency()) << section;
    // A transfer between the bank accounts moves no cash: neither account is a line.
    EXPECT_FALSE(Find(rows, "ACCOUNT_NUMBER", QStringLiteral("1020")));
}

TEST_F(FinancialReportsTest, TheLedgerListsAgreeWithEachOtherAndFollowVoidsAndReversals)
{
    const Args period = Period(FYearStart, FToday);
    const QVector<Row> ledger = Rows("de_report_general_ledger", period);
    const QVector<Row> listing = Rows("de_report_account_listing", {{"company_id", 1}, {"current_date", Mdy(FToday)}});
    int compared = 0;
    for (const Row& r : ledger) {
        // The closing balance is compared once per account, on the row marked as its first.
        if (r["FIRST_ROW"].ToInt() != 1)
            continue;
        const Row* listed = Find(listing, "ACCOUNT_NUMBER", r["ACCOUNT_NUMBER"].ToString());
        ASSERT_TRUE(listed) << r["ACCOUNT_NUMBER"].ToString().toStdString();
        // OWN_BALANCE leaves out the sub-accounts, as the ledger does. The BALANCE column of the
        // listing includes them and is checked after the loop.
        EXPECT_EQ(r["CLOSING_BALANCE"].ToCurrency(), listed->value("OWN_BALANCE").ToCurrency());
        EXPECT_EQ(r["CLOSING_BALANCE"].ToCurrency(), SqlBalance(r["ACCOUNT_NUMBER"].ToString(), Ever, FToday));
        // Counts the accounts with a closing balance other than zero, so that the test cannot pass
        // on empty accounts alone.
        compared += r["CLOSING_BALANCE"].ToCurrency() != Currency();
    }
    EXPECT_GT(compared, 5);
    // The tree balance holds the sub-accounts: 1000 is 1010 and 1020.
    EXPECT_EQ(Find(listing, "ACCOUNT_NUMBER", QStringLiteral("1000"))->value("BALANCE").ToCurrency(),
              SqlBalance(QStringLiteral("1010"), Ever, FToday) + SqlBalance(QStringLiteral("1020"), Ever, FToday));

    const int bank = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToInt();
    const QVector<Row> report = Rows("de_report_account_report", period + Args{{"account_id", bank}});
    QVector<Row> group;
    // Copies the account's rows in ledger order. The comparison below then covers the number of
    // rows, their order and their values.
    for (const Row& r : ledger)
        if (r["ACCOUNT_ID"].ToInt() == bank)
            group.append(r);
    ASSERT_GT(report.size(), 3);
    EXPECT_EQ(report, group);
    // The running balance on the last row must arrive at the closing balance.
    EXPECT_EQ(report.last()["BALANCE"].ToCurrency(), report.last()["CLOSING_BALANCE"].ToCurrency());

    // Every entry of the journal balances; a voided entry leaves, a reversed one stays beside its reversal.
    const auto entries = [&] {
        // Runs the report again at each call, so the same lambda gives the state before and after
        // the changes below. A new entry starts at zero in the map, and its lines add up to zero
        // when it balances.
        QMap<int, Currency> net;
        for (const Row& r : Rows("de_report_journal", period))
            net[r["OPERATION_ID"].ToInt()] += r["DEBIT"].ToCurrency() - r["CREDIT"].ToCurrency();
        return net;
    };
    const QMap<int, Currency> before = entries();
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(it.value(), Currency()) << it.key();
    // The demo entries are found by their description, so changing these texts in the demo data
    // breaks the test. The assertion below confirms that both were found within the period.
    const int voided = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Laptop and monitor'")).ToInt();
    const int reversed = Scalar(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Transfer to savings'")).ToInt();
    ASSERT_TRUE(before.contains(voided) && before.contains(reversed));
    // The answer -1 means refused. Both calls must succeed, or the checks that follow would say
    // nothing about the reports.
    EXPECT_NE(Db().Call(QStringLiteral("ae_br_void_entry"), {{"@branch_id", 1}, {"@login_id", 1}, {"@operation_id", voided}}).ToInt(), -1);
    EXPECT_NE(Db().Call(QStringLiteral("ae_br_reverse_entry"), {{"@login_id", 1}, {"@operation_id", reversed}}).ToInt(), -1);
    // The original entry names its reversal in REVERSED_BY.
    const int reversal = Scalar(QStringLiteral("SELECT REVERSED_BY FROM AE_GJ_HEADERS WHERE ID = :R"), {reversed}).ToInt();
    const QMap<int, Currency> after = entries();
    EXPECT_FALSE(after.contains(voided));
    EXPECT_TRUE(after.contains(reversed));
    EXPECT_TRUE(after.contains(reversal));
    // The two transaction lists must follow the same rule as the journal: the voided entry is
    // gone, the reversed one and its reversal are both there.
    for (const char* proc : {"de_report_transaction_list_by_date", "de_report_transaction_detail_by_account"}) {
        QSet<int> ops;
        for (const Row& r : Rows(proc, period))
            ops.insert(r["OPERATION_ID"].ToInt());
        EXPECT_FALSE(ops.contains(voided)) << proc;
        EXPECT_TRUE(ops.contains(reversed) && ops.contains(reversal)) << proc;
    }
}

TEST_F(FinancialReportsTest, EverySourceOnlyReadsAndBadArgumentsAnswerMinusOneWithoutRows)
{
    // A valid value for each name used in the Sources table. A name missing here would silently be
    // passed as a default Variant.
    const QMap<QString, Variant> good = {{"dt_from", Mdy(FYearStart)}, {"dt_to", Mdy(FToday)}, {"current_date", Mdy(FToday)},
                                         {"posted_date", 0}, {"account_id", Variant::Null()}};
    // The source's own arguments, with one value changed.
    const auto args = [&](const SourceSpec& source, const QString& name = QString(), const Variant& value = Variant()) {
        // With no name given, nothing matches and every value stays good. Otherwise just the named
        // argument is replaced, so a refusal can be traced to it.
        Args values{{"company_id", name == QLatin1String("company_id") ? value : Variant(1)}};
        for (const char* n : source.Names)
            values.append({n, QLatin1String(n) == name ? value : good.value(QLatin1String(n))});
        return values;
    };
    // One digest around the run of all sources shows that none of them changed the database.
    const QString digest = Db().Digest();
    for (const SourceSpec& source : Sources)
        EXPECT_FALSE(Rows(source.Proc, args(source)).isEmpty()) << source.Proc;
    EXPECT_EQ(Db().Digest(), digest);

    for (const SourceSpec& source : Sources) {
        // The account listing declares current_date; the other sources take their end date as
        // dt_to.
        const bool asOf = QLatin1String(source.Proc) == QLatin1String("de_report_account_listing");
        const QString date = asOf ? QStringLiteral("current_date") : QStringLiteral("dt_to");
        // Two bad values, tried one at a time: a company that is not a number, and a date with
        // month 13 and day 45.
        for (const auto& [name, value] : {std::pair{QStringLiteral("company_id"), Variant("x")}, std::pair{date, Variant("13/45/2024")}}) {
            // Run is used instead of Rows because the return value has to be checked along with
            // the rows.
            const Answer answer = Run(QString::fromLatin1(source.Proc), args(source, name, value));
            EXPECT_EQ(answer.Return, -1) << source.Proc << " " << name.toStdString();
            EXPECT_TRUE(answer.Rows.isEmpty()) << source.Proc;
        }
    }
    EXPECT_EQ(Run(QStringLiteral("de_report_account_report"), {{"company_id", 1}, {"account_id", "x"}}).Return, -1);
}

}  // namespace
}  // namespace lw::schema
