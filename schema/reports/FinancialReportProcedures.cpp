// The sources of the financial statements and the accountant's reports: balance
// sheets, cash flow, income statements, the trial balance and the ledger lists. Every
// figure is summed from the journal lines of the counted entries (live, of the company
// set, dated up to dt_to's whole day); nothing is stored twice and no entry closes a
// year, so the statements compute the earnings into equity themselves.
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace lw::schema {

namespace {

// Lower date bound for sums that run from the first entry. It lies some 27,000 years below the
// serial epoch, so the date condition in Counted can keep both its bounds, with no separate SQL
// for an open start.
constexpr double NoLowerBound = -1e7;

// The arguments of one call, parsed; Valid is false when one does not parse.
struct Call {
    // A false value keeps Source from running the body, so the bodies can take the other fields as
    // parsed.
    bool Valid = true;
    int Company = 0;
    QString CompanyName;
    QString Companies;               // the company set as an SQL id list
    std::optional<double> From;      // dt_from; none: from the first entry
    double To = 0;                   // dt_to or current_date; not sent: today
    bool PostedOnly = false;
    std::optional<int> Account;      // account_id; none: every account
};

// Turns the raw parameters into a Call. `names` is the list the source was registered with, so a
// report looks at the arguments it declares and leaves the defaults for the rest. One bad value
// clears Valid, and the loop goes on without restoring it.
Call Read(ProcContext& ctx, const QVector<const char*>& names)
{
    Call c;
    const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
    c.Valid = company.has_value();
    c.Company = company.value_or(0);
    // The default for a source called without dt_to or current_date. It is cut to midnight because
    // EndOf adds one whole day to it.
    c.To = std::floor(lw::Today());
    for (const char* name : names) {
        const QLatin1String n(name);
        const QString text = ledger::Text(ctx, name);
        if (n == QLatin1String("posted_date")) {
            // posted_date is a flag in spite of its name: 1 limits the report to posted entries,
            // while 0, null and other numbers count unposted ones too.
            c.PostedOnly = !ctx.Param(QStringLiteral("posted_date")).IsEmptyOrNull() && ctx.Param(QStringLiteral("posted_date")).ToInt() == 1;
        } else if (n == QLatin1String("account_id")) {
            // An empty account_id means no filter. It has to leave the loop here, because parsing
            // it as an id could refuse the whole call.
            if (text.isEmpty())
                continue;
            c.Account = ParseReportId(text);
            c.Valid = c.Valid && c.Account.has_value();
        } else if (!text.isEmpty()) {   // dt_from, dt_to, current_date
            // dt_to and current_date both end up in To, so a source should declare one of them;
            // with both, the later name in the list would win. An empty date is skipped and keeps
            // its default.
            const std::optional<double> date = ParseReportDate(text);
            c.Valid = c.Valid && date.has_value();
            if (n == QLatin1String("dt_from"))
                c.From = date;
            else
                c.To = std::floor(date.value_or(0));
        }
    }
    // The company lookups wait until all arguments have parsed, so a refused call runs no query
    // here.
    if (c.Valid) {
        const QVector<int> set = ReportCompanySet(ctx, c.Company, ctx.Param(QStringLiteral("show_group")).ToInt() == 1);
        // `IN (NULL)` is true for no row, so an empty company set counts no entries and the SQL
        // text stays well formed.
        c.Companies = set.isEmpty() ? QStringLiteral("NULL") : SqlIdList(set);
        c.CompanyName = ctx.Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = ?"), {c.Company}).ToString();
    }
    return c;
}

// Registers a source declaring company_id, show_group and the names given; a call
// whose arguments do not parse answers -1 and an empty table.
void Source(db::ProcCatalog& catalog, const char* name, std::initializer_list<const char*> params,
            std::function<void(ProcContext&, const Call&)> body)
{
    QVector<db::ParamDef> declared = CompanyParams();
    for (const char* p : params) {
        // The flag is declared as an integer with default 0. The other parameters are strings with
        // default null, because Read parses their text itself and treats empty as not sent.
        const bool flag = QLatin1String(p) == QLatin1String("posted_date");
        declared.append(InParam(QLatin1Char('@') + QLatin1String(p), flag ? FieldType::Integer : FieldType::String,
                                flag ? Variant(0) : Variant::Null()));
    }
    // The array behind an initializer_list ends with the call, while the registered lambda runs
    // much later, so the pointers are copied into a vector that the lambda owns. The pointers
    // themselves must stay valid too, which string literals do.
    const QVector<const char*> names(params);
    catalog.Register(QString::fromLatin1(name), declared, [names, body = std::move(body)](ProcContext& ctx) {
        const Call c = Read(ctx, names);
        if (!c.Valid) {
            RefuseReportArguments(ctx);
            return;
        }
        // The body adds its result set before the return value is set, so 0 stands for a report
        // that ran to its end.
        body(ctx, c);
        ctx.SetReturnValue(0);
    });
}

// Makes a table with columns and no rows. Callers append values by position, so a change in a
// column list needs the same change in the rows built for it.
db::ResultTable Table(std::initializer_list<std::pair<const char*, FieldType>> columns)
{
    db::ResultTable t;
    for (const auto& [name, type] : columns)
        t.Fields.append({QString::fromLatin1(name), type});
    return t;
}

// One account of the chart. Chart fills the members down to TypeName by position, so a new field
// must go after them or be added to that initialiser as well.
struct Account {
    int Id = 0;
    int Parent = 0;
    QString Number, Name, Type, TypeName;
    // Position of the type in codes::AccountTypes(), which sets the order of the types within a
    // class on the statements.
    int TypeOrder = 0;
    // The class: 1 assets, 2 liabilities, 3 equity, 4 income, 5 expenses. Tests such as `<= 3` for
    // the balance sheet and `>= 4` for the income statement rely on this numbering.
    int Category = 0;
    bool DebitPlus = true;
    bool Active = true;
    // True for an account without a company or with one from the set. It decides whether
    // AccountListing gives the account a row, not whether its amounts are summed.
    bool OfCompanySet = false;
};

// The chart by account number, read once per call.
QVector<Account> Chart(ProcContext& ctx, const Call& c)
{
    // The company test is a column here and not a WHERE condition, so accounts of other companies
    // stay in the chart. The counted entries are chosen by their branch and may use such an
    // account; dropping it would leave its amount out of the totals.
    const db::ResultTable rows = ctx.Query(
        QStringLiteral("SELECT a.ACCOUNT_ID, COALESCE(a.PARENT_ACCOUNT_ID, 0), a.ACCOUNT, a.DESCRIPTION, a.TYPE, t.DESCRIPTION,"
                       " t.CATEGORY, a.PLUS_SIDE, a.STATUS, CASE WHEN a.COMPANY_ID IS NULL OR a.COMPANY_ID IN (%1) THEN 1 ELSE 0 END"
                       " FROM CHART_OF_ACCOUNTS a JOIN ACCOUNT_TYPE t ON t.TYPE = a.TYPE ORDER BY a.ACCOUNT")
            .arg(c.Companies));
    const std::span<const codes::AccountTypeRow> types = codes::AccountTypes();
    QVector<Account> chart;
    chart.reserve(rows.Rows.size());
    for (const QVector<Variant>& r : rows.Rows) {
        Account a{r[0].ToInt(), r[1].ToInt(), r[2].ToString(), r[3].ToString(), r[4].ToString(), r[5].ToString()};
        // A type missing from the list gets the list's size as its order, so it sorts behind the
        // known types of its class.
        a.TypeOrder = int(std::find_if(types.begin(), types.end(), [&](const auto& t) { return a.Type == QLatin1String(t.Code); })
                          - types.begin());
        a.Category = r[6].ToInt();
        // Any value other than "D", null included, makes the account a credit-side one.
        a.DebitPlus = r[7].ToString() == QLatin1String("D");
        // A null status counts as active; 0 is the inactive value.
        a.Active = r[8].IsEmptyOrNull() || r[8].ToInt() != 0;
        a.OfCompanySet = r[9].ToInt() == 1;
        chart.append(a);
    }
    return chart;
}

// The chart as the statements list it: by class, then account type, then number.
QVector<Account> ByClass(QVector<Account> chart)
{
    // The sort must be stable: number order is not part of the comparison and survives from the
    // ORDER BY in Chart.
    std::stable_sort(chart.begin(), chart.end(), [](const Account& x, const Account& y) {
        return std::tie(x.Category, x.TypeOrder) < std::tie(y.Category, y.TypeOrder);
    });
    return chart;
}

// A statement shows an account on its class's side (assets and expenses debit), so a
// contra account subtracts from its class instead of adding to it.
int ClassSign(int category)
{
    // Assets and expenses give 1, the other classes -1. A contra asset with 300 in credits has a
    // net of -300 and keeps that sign, so it lowers the assets by 300.
    return category == 1 || category == 5 ? 1 : -1;
}

// Sums are carried as debits less credits throughout and turned to a display side here. Credits of
// 500 and no debits make -500, which sign -1 shows as 500.
Currency Signed(Currency debitLessCredit, int sign)
{
    return sign < 0 ? -debitLessCredit : debitLessCredit;
}

QString ClassName(int category)
{
    static const char* const names[] = {"", "Assets", "Liabilities", "Equity", "Income", "Expenses"};
    return QString::fromLatin1(category >= 1 && category <= 5 ? names[category] : "");
}

bool IsCash(const Account& a)
{
    return a.Type == QLatin1String(codes::Bank) || a.Type == QLatin1String(codes::Cash);
}

// The header condition of the counted entries dated in [?1, ?2).
QString Counted(const Call& c)
{
    // The text expects the header table under the alias h and the two dates bound as the first two
    // values. The end is exclusive, so the ranges [a, b) and [b, c) meet without a gap and without
    // counting an entry at b twice.
    return QStringLiteral("h.STATUS = %1 AND h.BRANCH_ID IN (%2)%3 AND h.ENTRY_DATE >= ?1 AND h.ENTRY_DATE < ?2")
        .arg(codes::EntryLive)
        .arg(c.Companies, c.PostedOnly ? QStringLiteral(" AND h.POSTED_DATE IS NOT NULL") : QString());
}

// Debits less credits per account over the counted entries dated in [from, end).
QHash<int, Currency> Net(ProcContext& ctx, const Call& c, double from, double end)
{
    // The sum comes back as the raw integer of a Currency, hence FromRaw below. COALESCE is needed
    // because a null on either side would make the whole difference null and lose the line's
    // amount.
    const db::ResultTable rows = ctx.Query(
        QStringLiteral("SELECT l.ACCOUNT_ID, MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0))"
                       " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE %1 GROUP BY l.ACCOUNT_ID")
            .arg(Counted(c)),
        {from, end});
    // Accounts without counted lines have no key here. Callers read with value(), which then gives
    // a zero Currency.
    QHash<int, Currency> net;
    for (const QVector<Variant>& r : rows.Rows)
        net.insert(r[0].ToInt(), Currency::FromRaw(r[1].IsEmptyOrNull() ? 0 : r[1].ToInt64()));
    return net;
}

// The exclusive end that takes in the whole day. For day 45000 it is 45001, so an entry at
// 45000.75 (18:00) counts and one at 45001.0 does not.
double EndOf(double day)
{
    return day + 1;
}

double FromOf(const Call& c)
{
    return c.From ? *c.From : NoLowerBound;
}

// The start of the fiscal year holding the day: the company's year that contains it,
// else the year starting on the company's fiscal-year start (1 January when none).
double FiscalYearStart(ProcContext& ctx, int company, double day)
{
    // The `+ 1` keeps the last day of the year inside it, whatever the time of day. Should years
    // overlap, the one that starts latest is taken.
    const db::ResultTable year = ctx.Query(QStringLiteral("SELECT START_DATE FROM AE_FISCAL_YEARS WHERE COMPANY_ID = ?1"
                                                          " AND START_DATE <= ?2 AND END_DATE + 1 > ?2 ORDER BY START_DATE DESC LIMIT 1"),
                                           {company, day});
    if (!year.Rows.isEmpty() && !year.Rows[0][0].IsEmptyOrNull())
        return std::floor(year.Rows[0][0].ToDate());
    const Variant start = ctx.Scalar(QStringLiteral("SELECT FISCAL_YEAR_START FROM COMPANY WHERE ID = ?"), {company});
    const QDate date = SerialToDate(day);
    // Only the month and day of the mark are used, so the year 2000 is arbitrary. A stored date of
    // 0 is treated like null.
    const QDate mark = start.IsEmptyOrNull() || start.ToDate() == 0 ? QDate(2000, 1, 1) : SerialToDate(start.ToDate());
    // The day is limited to the length of the month, since QDate would be invalid otherwise: a
    // start on 29 February becomes 28 February in 2023.
    const auto startIn = [&](int y) { return QDate(y, mark.month(), std::min(mark.day(), QDate(y, mark.month(), 1).daysInMonth())); };
    // The start in the day's own calendar year is used if it has been reached, else the one a year
    // earlier. With a 1 July start, 15 March 2024 gives 1 July 2023, and 1 July 2024 gives itself.
    const QDate begins = startIn(date.year()) <= date ? startIn(date.year()) : startIn(date.year() - 1);
    return DateToSerial(begins);
}

// Income less expenses of the counted entries in [from, end).
Currency NetIncome(const QVector<Account>& chart, const QHash<int, Currency>& net)
{
    // Net holds debits less credits, so subtracting it yields credits less debits. Income of 1000
    // is -1000 and expenses of 600 are 600, which gives 0 + 1000 - 600 = 400; a loss comes out
    // negative. The period is whatever the caller passed to Net.
    Currency income;
    for (const Account& a : chart)
        if (a.Category == 4 || a.Category == 5)
            income -= net.value(a.Id);
    return income;
}

struct Earnings {
    Currency Retained;   // before the fiscal year of the day
    Currency Current;    // from its start up to the day
};

// Splits the net income of the whole history at the fiscal-year start. The two ranges touch at
// `start`, so Retained plus Current is all income up to the end of the day, wherever the year
// begins.
Earnings EarningsAt(ProcContext& ctx, const Call& c, const QVector<Account>& chart, double day)
{
    const double start = FiscalYearStart(ctx, c.Company, day);
    return {NetIncome(chart, Net(ctx, c, NoLowerBound, start)), NetIncome(chart, Net(ctx, c, start, EndOf(day)))};
}

// ---- balance sheet ----

struct StatementRow {
    int Category = 0;
    int TypeOrder = 0;
    QString TypeName;
    // Null on the two computed earnings rows, which belong to no account of the chart.
    Variant AccountId;
    QString Number, Name;
    Currency Balance;
};

// Builds the rows shared by the summary and the standard balance sheet. Balances run from the
// first entry, since a balance-sheet account carries its amount on from year to year.
QVector<StatementRow> BalanceSheetRows(ProcContext& ctx, const Call& c, const QVector<Account>& chart)
{
    const QHash<int, Currency> net = Net(ctx, c, NoLowerBound, EndOf(c.To));
    QVector<StatementRow> rows;
    QString equityType;
    for (const Account& a : chart) {
        // Picked up before the zero test below, so the earnings rows get their type name even when
        // no equity account has a balance.
        if (a.Type == QLatin1String(codes::Equity))
            equityType = a.TypeName;
        const Currency balance = Signed(net.value(a.Id), ClassSign(a.Category));
        if (a.Category > 3 || balance == Currency())
            continue;
        rows.append({a.Category, a.TypeOrder, a.TypeName, a.Id, a.Number, a.Name, balance});
    }
    // Without these rows the sheet would not balance. After 1000 of capital, a cash sale of 500
    // and a cash expense of 200, cash is 1300 but the equity account holds 1000; the missing 300
    // is the earnings.
    const Earnings earnings = EarningsAt(ctx, c, chart, c.To);
    // After every equity account, in the equity type's group.
    const int last = int(codes::AccountTypes().size());
    rows.append({3, last, equityType, Variant::Null(), QString(), QStringLiteral("Retained Earnings"), earnings.Retained});
    rows.append({3, last, equityType, Variant::Null(), QString(), QStringLiteral("Current Earnings"), earnings.Current});
    // The stable sort keeps the number order within a type, and keeps the earnings, appended last,
    // behind any equity account whose unknown type shares the order `last`.
    std::stable_sort(rows.begin(), rows.end(), [](const StatementRow& x, const StatementRow& y) {
        return std::tie(x.Category, x.TypeOrder) < std::tie(y.Category, y.TypeOrder);
    });
    return rows;
}

void BalanceSheetSummary(ProcContext& ctx, const Call& c)
{
    db::ResultTable t = Table({{"CLASS", FieldType::Integer}, {"CLASS_NAME", FieldType::String}, {"BALANCE", FieldType::Currency},
                               {"COMPANY_NAME", FieldType::String}});
    // Indexed by class, so slot 0 is not shown. The earnings rows carry class 3 and so go into the
    // equity total.
    Currency totals[4];
    for (const StatementRow& r : BalanceSheetRows(ctx, c, Chart(ctx, c)))
        totals[r.Category] += r.Balance;
    // The three classes are listed even when their total is zero.
    for (int category = 1; category <= 3; ++category)
        t.Rows.append({category, ClassName(category), totals[category], c.CompanyName});
    ctx.AddResultSet(std::move(t));
}

void BalanceSheetStandard(ProcContext& ctx, const Call& c)
{
    db::ResultTable t = Table({{"CLASS", FieldType::Integer}, {"CLASS_NAME", FieldType::String}, {"ACCOUNT_TYPE", FieldType::String},
                               {"ACCOUNT_ID", FieldType::Integer}, {"ACCOUNT_NUMBER", FieldType::String},
                               {"ACCOUNT_NAME", FieldType::String}, {"BALANCE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    for (const StatementRow& r : BalanceSheetRows(ctx, c, Chart(ctx, c)))
        t.Rows.append({r.Category, ClassName(r.Category), r.TypeName, r.AccountId, r.Number, r.Name, r.Balance, c.CompanyName});
    ctx.AddResultSet(std::move(t));
}

// ---- journal lines ----

struct Line {
    int Id = 0;
    int OperationId = 0;
    int AccountId = 0;
    // Kept as Variant so that a null in the database stays null in the report. Name is the person
    // of the line, or that of the header when the line has none; Description falls back in the
    // same way.
    Variant Date, Source, Reference, Name, Description, EntryDescription;
    Currency Debit, Credit;
};

// The lines of the counted entries of the period, in the order given.
QVector<Line> Lines(ProcContext& ctx, const Call& c, const QString& order, const QString& extra = QString(),
                    const QVector<Variant>& extraValues = {})
{
    // The period's dates must come first, as they fill ?1 and ?2 of Counted; values for `extra`
    // follow from the third position.
    QVector<Variant> values{FromOf(c), EndOf(c.To)};
    values += extraValues;
    // `extra` goes straight behind the condition, so it has to bring its own leading AND. The
    // chart is joined under the alias a so that `order` can sort by account number.
    const db::ResultTable rows = ctx.Query(
        QStringLiteral("SELECT l.ID, h.ID, l.ACCOUNT_ID, h.ENTRY_DATE, h.OPERATION_TYPE, h.SOURCE_NUMBER,"
                       " COALESCE(lp.NAME, hp.NAME), COALESCE(l.DESCRIPTION, h.DESCRIPTION), h.DESCRIPTION, l.DEBIT, l.CREDIT"
                       " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                       " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                       " LEFT JOIN AE_PERSONS lp ON lp.ID = l.SUBACCOUNT_ID LEFT JOIN AE_PERSONS hp ON hp.ID = h.SUBACCOUNT_ID"
                       " WHERE %1%2 ORDER BY %3")
            .arg(Counted(c), extra, order),
        values);
    QVector<Line> lines;
    lines.reserve(rows.Rows.size());
    for (const QVector<Variant>& r : rows.Rows)
        lines.append({r[0].ToInt(), r[1].ToInt(), r[2].ToInt(), Variant::FromDate(r[3].ToDate()), r[4], r[5], r[6], r[7], r[8],
                      r[9].IsEmptyOrNull() ? Currency() : r[9].ToCurrency(), r[10].IsEmptyOrNull() ? Currency() : r[10].ToCurrency()});
    return lines;
}

// LineValues, NoLine and the rows built in AccountLines follow this column order; change all of
// them together.
const std::initializer_list<std::pair<const char*, FieldType>> LineColumns = {
    {"LINE_ID", FieldType::Integer},     {"ENTRY_DATE", FieldType::DateTime},  {"OPERATION_ID", FieldType::Integer},
    {"SOURCE", FieldType::String},       {"REFERENCE", FieldType::String},     {"NAME", FieldType::String},
    {"DESCRIPTION", FieldType::String},  {"DEBIT", FieldType::Currency},       {"CREDIT", FieldType::Currency}};

QVector<Variant> LineValues(const Line& l)
{
    return {l.Id, l.Date, l.OperationId, l.Source, l.Reference, l.Name, l.Description, l.Debit, l.Credit};
}

// The line columns of an account's row without a line in the period.
QVector<Variant> NoLine()
{
    // Debit and credit are zero and not null, like the amounts of a line that has none.
    return {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
            Variant::Null(), Currency(), Currency()};
}

db::ResultTable WithColumns(std::initializer_list<std::pair<const char*, FieldType>> head,
                            std::initializer_list<std::pair<const char*, FieldType>> tail)
{
    db::ResultTable t = Table(head);
    for (const auto& [name, type] : LineColumns)
        t.Fields.append({QString::fromLatin1(name), type});
    for (const auto& [name, type] : tail)
        t.Fields.append({QString::fromLatin1(name), type});
    return t;
}

// Per account: the opening balance before dt_from (none for a period's movement), each
// line of the period with the running balance, the closing balance at dt_to; `sign`
// gives the side an account is shown on. An account without lines shows when its
// opening balance is not zero (or it is the one account asked for), on one row without a line.
void AccountLines(ProcContext& ctx, const Call& c, const QVector<Account>& chart, const std::function<bool(const Account&)>& take,
                  const std::function<int(const Account&)>& sign, bool forceTaken, bool movementOnly = false)
{
    db::ResultTable t = WithColumns({{"CLASS", FieldType::Integer}, {"CLASS_NAME", FieldType::String},
                                     {"ACCOUNT_TYPE", FieldType::String}, {"ACCOUNT_ID", FieldType::Integer},
                                     {"ACCOUNT_NUMBER", FieldType::String}, {"ACCOUNT_NAME", FieldType::String},
                                     {"OPENING_BALANCE", FieldType::Currency}, {"CLOSING_BALANCE", FieldType::Currency},
                                     {"FIRST_ROW", FieldType::Integer}},
                                    {{"BALANCE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    // Without dt_from the period starts at the first entry, so nothing precedes it and the opening
    // balance is zero.
    const QHash<int, Currency> opening = c.From && !movementOnly ? Net(ctx, c, NoLowerBound, *c.From) : QHash<int, Currency>();
    QHash<int, QVector<Line>> byAccount;
    // The lines arrive in date order and are appended in that order, so each account's list is
    // ready for a running balance.
    for (Line& l : Lines(ctx, c, QStringLiteral("h.ENTRY_DATE, h.ID, l.ID")))
        byAccount[l.AccountId].append(std::move(l));
    for (const Account& a : chart) {
        if (!take(a))
            continue;
        const int s = sign(a);
        const Currency open = Signed(opening.value(a.Id), s);
        const QVector<Line> lines = byAccount.value(a.Id);
        if (lines.isEmpty() && open == Currency() && !forceTaken)
            continue;
        Currency close = open;
        // The closing balance is summed before any row is made, because every row of the account
        // repeats it in its head. From an opening of 100, a debit of 50 and a credit of 30 on a
        // debit-side account close at 120, with running balances 150 and 120.
        for (const Line& l : lines)
            close += Signed(l.Debit - l.Credit, s);
        const QVector<Variant> head{a.Category, ClassName(a.Category), a.TypeName, a.Id, a.Number, a.Name, open, close};
        if (lines.isEmpty()) {
            // The 1 is FIRST_ROW. Opening and closing balance repeat on each row of an account,
            // and this flag marks the one row from which to count them.
            t.Rows.append(head + QVector<Variant>{1} + NoLine() + QVector<Variant>{open, c.CompanyName});
            continue;
        }
        // Each row made in place: a ledger has a row per line.
        Currency running = open;
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            running += Signed(l.Debit - l.Credit, s);
            // The reference holds until the next row is added to t.Rows, so the row is filled
            // completely within this pass.
            QVector<Variant>& row = t.Rows.emplace_back();
            row.reserve(t.Fields.size());
            row.append(head);
            row << Variant(i == 0 ? 1 : 0) << Variant(l.Id) << l.Date << Variant(l.OperationId) << l.Source << l.Reference << l.Name
                << l.Description << Variant(l.Debit) << Variant(l.Credit) << Variant(running) << Variant(c.CompanyName);
        }
    }
    ctx.AddResultSet(std::move(t));
}

// The sign for the ledger reports: an account is shown on its own plus side, not on that of its
// class. A contra asset with plus side credit and 300 in credits shows 300 here and -300 on the
// balance sheet.
int PlusSign(const Account& a)
{
    return a.DebitPlus ? 1 : -1;
}

void BalanceSheetDetail(ProcContext& ctx, const Call& c)
{
    const QVector<Account> chart = ByClass(Chart(ctx, c));
    AccountLines(ctx, c, chart, [](const Account& a) { return a.Category <= 3; },
                 [](const Account& a) { return ClassSign(a.Category); }, false);
    // The earnings, computed into equity at both ends of the period, so the footers balance.
    db::ResultTable& t = ctx.ResultSets().back();
    const Earnings close = EarningsAt(ctx, c, chart, c.To);
    // The opening earnings are those at the end of the day before dt_from. If dt_from is the first
    // day of a fiscal year, last year's income is still Current at the opening and has moved to
    // Retained at the close.
    const Earnings open = c.From ? EarningsAt(ctx, c, chart, *c.From - 1) : Earnings{};
    const auto firstEquity = std::find_if(chart.begin(), chart.end(), [](const Account& a) { return a.Category == 3; });
    const QString equity = firstEquity != chart.end() ? firstEquity->TypeName : QString();
    for (const auto& [name, from, to] : {std::tuple{"Retained Earnings", open.Retained, close.Retained},
                                         std::tuple{"Current Earnings", open.Current, close.Current}})
        t.Rows.append(QVector<Variant>{3, ClassName(3), equity, Variant::Null(), QString(), QString::fromLatin1(name), from, to, 1}
                      + NoLine() + QVector<Variant>{to, c.CompanyName});
}

void AccountReport(ProcContext& ctx, const Call& c)
{
    const std::optional<int> only = c.Account;
    // With an account given, its row is forced even if it has no lines and no opening balance. An
    // id that is not in the chart gives an empty table.
    AccountLines(ctx, c, Chart(ctx, c), [only](const Account& a) { return !only || a.Id == *only; }, PlusSign, only.has_value());
}

// ---- ledger lists ----

void Journal(ProcContext& ctx, const Call& c, const QString& order)
{
    // Holds pointers into `chart`, which therefore must outlive the map and must not change size
    // while it is used.
    QHash<int, const Account*> accounts;
    const QVector<Account> chart = Chart(ctx, c);
    for (const Account& a : chart)
        accounts.insert(a.Id, &a);
    db::ResultTable t = WithColumns({{"ACCOUNT_ID", FieldType::Integer}, {"ACCOUNT_NUMBER", FieldType::String},
                                     {"ACCOUNT_NAME", FieldType::String}, {"ACCOUNT_TYPE", FieldType::String}},
                                    {{"ENTRY_DESCRIPTION", FieldType::String}, {"COMPANY_NAME", FieldType::String}});
    for (const Line& l : Lines(ctx, c, order)) {
        const Account* a = accounts.value(l.AccountId);
        t.Rows.append(QVector<Variant>{l.AccountId, a->Number, a->Name, a->TypeName} + LineValues(l)
                      + QVector<Variant>{l.EntryDescription, c.CompanyName});
    }
    ctx.AddResultSet(std::move(t));
}

// The chart in tree order with each account's own balance and its tree balance (with
// its sub-accounts), on its plus side, at current_date.
void AccountListing(ProcContext& ctx, const Call& c)
{
    const QVector<Account> chart = Chart(ctx, c);
    const QHash<int, Currency> net = Net(ctx, c, NoLowerBound, EndOf(c.To));
    QMap<int, QVector<const Account*>> children;   // by parent, each in number order
    // Filled completely before the next loop, because a parent's number may sort after that of its
    // child.
    QHash<int, bool> known;
    for (const Account& a : chart)
        known.insert(a.Id, true);
    // An account whose parent is 0 or not in the chart is filed under 0 and becomes a root, so it
    // still appears with its subtree.
    for (const Account& a : chart)
        children[known.contains(a.Parent) ? a.Parent : 0].append(&a);
    db::ResultTable t = Table({{"ACCOUNT_ID", FieldType::Integer}, {"PARENT_ACCOUNT_ID", FieldType::Integer},
                               {"LEVEL", FieldType::Integer}, {"ACCOUNT_NUMBER", FieldType::String},
                               {"ACCOUNT_NAME", FieldType::String}, {"DISPLAY_NAME", FieldType::String},
                               {"ACCOUNT_TYPE", FieldType::String}, {"STATUS", FieldType::String}, {"BALANCE", FieldType::Currency},
                               {"OWN_BALANCE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    // Debits less credits of an account with its whole subtree; a visited set ends a loop.
    QSet<int> visited;
    std::function<Currency(const Account&, int)> walk = [&](const Account& a, int level) -> Currency {
        // The row goes in before the children so that a parent stands above them, but its tree
        // balance is known only afterwards. An index is kept because the rows added by the
        // children may move the table's storage.
        const int at = t.Rows.size();
        // An account outside the company set gets no row, yet its balance still counts in its
        // parent's and its children are still walked, one level deeper.
        if (a.OfCompanySet)
            t.Rows.append({a.Id, a.Parent ? Variant(a.Parent) : Variant::Null(), level, a.Number, a.Name,
                           QString(level * 4, QLatin1Char(' ')) + a.Name, a.TypeName,
                           a.Active ? QStringLiteral("Active") : QStringLiteral("Inactive"), Currency(), Signed(net.value(a.Id), PlusSign(a)),
                           c.CompanyName});
        // The sum stays debits less credits and is signed just for display. A debit-side parent
        // with 500 and a credit-side child with 120 in credits make 500 - 120 = 380 for the
        // parent, while the child shows 120.
        Currency sum = net.value(a.Id);
        visited.insert(a.Id);
        for (const Account* child : children.value(a.Id))
            if (!visited.contains(child->Id))
                sum += walk(*child, level + 1);
        // Position 8 is the BALANCE column; it must move along if the columns above change.
        if (a.OfCompanySet)
            t.Rows[at][8] = Signed(sum, PlusSign(a));
        return sum;
    };
    for (const Account* root : children.value(0))
        walk(*root, 0);
    ctx.AddResultSet(std::move(t));
}

// ---- trial balance, income statement, cash flow ----

// Balance-sheet accounts at dt_to, income and expenses of the fiscal year up to dt_to,
// and the prior years' net income as one "Retained Earnings" line: debits equal credits.
void TrialBalance(ProcContext& ctx, const Call& c)
{
    const QVector<Account> chart = Chart(ctx, c);
    const double start = FiscalYearStart(ctx, c.Company, c.To);
    const QHash<int, Currency> before = Net(ctx, c, NoLowerBound, start);
    const QHash<int, Currency> year = Net(ctx, c, start, EndOf(c.To));
    db::ResultTable t = Table({{"ACCOUNT_ID", FieldType::Integer}, {"ACCOUNT_NUMBER", FieldType::String},
                               {"ACCOUNT_NAME", FieldType::String}, {"ACCOUNT_TYPE", FieldType::String}, {"CLASS", FieldType::Integer},
                               {"DEBIT", FieldType::Currency}, {"CREDIT", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    const auto add = [&](const Variant& id, const QString& number, const QString& name, const QString& type, int category,
                         Currency debitLessCredit) {
        // Accounts with a zero figure are left out. Otherwise the amount goes to one side: 250 is
        // a debit of 250, -250 a credit of 250.
        if (debitLessCredit == Currency())
            return;
        const bool debit = debitLessCredit > Currency();
        t.Rows.append({id, number, name, type, category, debit ? debitLessCredit : Currency(), debit ? Currency() : -debitLessCredit,
                       c.CompanyName});
    };
    for (const Account& a : chart) {
        // Balance-sheet accounts need their whole history, put together from the two ranges;
        // income and expenses start anew with the fiscal year.
        const Currency figure = a.Category <= 3 ? before.value(a.Id) + year.value(a.Id) : year.value(a.Id);
        add(a.Id, a.Number, a.Name, a.TypeName, a.Category, figure);
    }
    // This line takes the place of the earlier years' income and expense amounts left out above. A
    // prior profit of 400 is passed as -400 and shows as a credit of 400; without it the columns
    // would differ by that amount.
    add(Variant::Null(), QString(), QStringLiteral("Retained Earnings"), ClassName(3), 3, -NetIncome(chart, before));
    ctx.AddResultSet(std::move(t));
}

void IncomeStatement(ProcContext& ctx, const Call& c, bool detail)
{
    const QVector<Account> chart = ByClass(Chart(ctx, c));
    // Taken over the whole chart and the same period as the rows, so it equals the income shown
    // less the expenses shown.
    const Currency netIncome = NetIncome(chart, Net(ctx, c, FromOf(c), EndOf(c.To)));
    if (detail) {
        // The last argument asks for movement alone: opening balances are zero and the closing
        // balance is the period's total, as fits accounts that are reported by period.
        AccountLines(ctx, c, chart, [](const Account& a) { return a.Category >= 4; },
                     [](const Account& a) { return ClassSign(a.Category); }, false, true);
    } else {
        const QHash<int, Currency> net = Net(ctx, c, FromOf(c), EndOf(c.To));
        db::ResultTable t = Table({{"CLASS", FieldType::Integer}, {"CLASS_NAME", FieldType::String}, {"ACCOUNT_TYPE", FieldType::String},
                                   {"ACCOUNT_ID", FieldType::Integer}, {"ACCOUNT_NUMBER", FieldType::String},
                                   {"ACCOUNT_NAME", FieldType::String}, {"BALANCE", FieldType::Currency}});
        for (const Account& a : chart)
            if (a.Category >= 4 && net.value(a.Id) != Currency())
                t.Rows.append({a.Category, ClassName(a.Category), a.TypeName, a.Id, a.Number, a.Name,
                               Signed(net.value(a.Id), ClassSign(a.Category))});
        t.Fields.append({QStringLiteral("COMPANY_NAME"), FieldType::String});
        for (QVector<Variant>& row : t.Rows)
            row.append(c.CompanyName);
        ctx.AddResultSet(std::move(t));
    }
    // Either branch has just added its table as the last result set. The net income is appended to
    // each row, so the column and the values must both go at the end.
    db::ResultTable& t = ctx.ResultSets().back();
    t.Fields.append({QStringLiteral("NET_INCOME"), FieldType::Currency});
    for (QVector<Variant>& row : t.Rows)
        row.append(netIncome);
}

// Net income of the period and the change of each non-cash balance-sheet account with
// the cash sign, in its section; the cash accounts' balances at both ends.
void CashFlow(ProcContext& ctx, const Call& c)
{
    const QVector<Account> chart = Chart(ctx, c);
    // The change of every account in the period. As the debits of balanced entries equal their
    // credits, the change in cash is the net income less the net changes of the other
    // balance-sheet accounts, and the rows below add up to it.
    const QHash<int, Currency> change = Net(ctx, c, FromOf(c), EndOf(c.To));
    const QHash<int, Currency> opening = c.From ? Net(ctx, c, NoLowerBound, *c.From) : QHash<int, Currency>();
    Currency cashStart, cashChange;
    for (const Account& a : chart)
        if (IsCash(a)) {
            cashStart += opening.value(a.Id);
            cashChange += change.value(a.Id);
        }
    const Currency netIncome = NetIncome(chart, change);
    db::ResultTable t = Table({{"SECTION", FieldType::Integer}, {"SECTION_NAME", FieldType::String}, {"KIND", FieldType::String},
                               {"ACCOUNT_ID", FieldType::Integer}, {"ACCOUNT_NUMBER", FieldType::String},
                               {"ACCOUNT_NAME", FieldType::String}, {"AMOUNT", FieldType::Currency}, {"NET_INCOME", FieldType::Currency},
                               {"CASH_START", FieldType::Currency}, {"CASH_END", FieldType::Currency},
                               {"NET_CHANGE", FieldType::Currency}, {"COMPANY_NAME", FieldType::String}});
    static const char* const sections[] = {"", "Operating Activities", "Investing Activities", "Financing Activities"};
    // Net income and the cash figures repeat on every row. The lambda captures them by reference,
    // so they have to be final before its first call.
    const auto row = [&](int section, const char* kind, const Variant& id, const QString& number, const QString& name, Currency amount) {
        t.Rows.append({section, QString::fromLatin1(sections[section]), QString::fromLatin1(kind), id, number, name, amount, netIncome,
                       cashStart, cashStart + cashChange, cashChange, c.CompanyName});
    };
    // Added even when it is zero, so the report has at least one row to carry the cash figures.
    row(1, "N", Variant::Null(), QString(), QStringLiteral("Net Income"), netIncome);
    // One pass over the chart per section puts the rows in section order and keeps the number
    // order within each.
    for (int section = 1; section <= 3; ++section)
        for (const Account& a : chart) {
            if (a.Category > 3 || IsCash(a) || change.value(a.Id) == Currency())
                continue;
            const bool investing = a.Type == QLatin1String(codes::FixedAsset) || a.Type == QLatin1String(codes::OtherAsset);
            const bool financing = a.Type == QLatin1String(codes::LongTermLiability) || a.Category == 3;
            // Whatever is neither investing nor financing counts as operating. The sign is turned
            // because a debit increase uses cash: receivables up by 100 give -100, a long-term
            // loan of 200 received gives 200. With a net income of 400, cash rises by 500.
            if ((investing ? 2 : financing ? 3 : 1) == section)
                row(section, "A", a.Id, a.Number, a.Name, -change.value(a.Id));
        }
    ctx.AddResultSet(std::move(t));
}

}  // namespace

// Binds each report name to its body. The parameter list matters beyond the declaration, as Read
// parses just those names: a source without posted_date counts unposted entries too, and one
// without dt_from leaves From unset.
void RegisterFinancialReportProcedures(db::ProcCatalog& catalog)
{
    Source(catalog, "de_report_balance_sheet_summary", {"dt_to", "posted_date"}, BalanceSheetSummary);
    Source(catalog, "de_report_balance_sheet_standard", {"dt_to", "posted_date"}, BalanceSheetStandard);
    Source(catalog, "de_report_balance_sheet_detail", {"dt_from", "dt_to", "posted_date"}, BalanceSheetDetail);
    Source(catalog, "de_report_cash_flow", {"dt_from", "dt_to", "posted_date"}, CashFlow);
    Source(catalog, "de_report_account_report", {"dt_from", "dt_to", "account_id"}, AccountReport);
    // current_date fills To just as dt_to does elsewhere, so the balances are those at the end of
    // that day.
    Source(catalog, "de_report_account_listing", {"current_date"}, AccountListing);
    Source(catalog, "de_report_general_ledger", {"dt_from", "dt_to"}, [](ProcContext& ctx, const Call& c) {
        AccountLines(ctx, c, Chart(ctx, c), [](const Account&) { return true; }, PlusSign, false);
    });
    Source(catalog, "de_report_journal", {"dt_from", "dt_to"},
           [](ProcContext& ctx, const Call& c) { Journal(ctx, c, QStringLiteral("h.ENTRY_DATE, h.ID, l.ID")); });
    // Same rows and columns as the journal, sorted by account number first, so the lines of one
    // account stand together in date order.
    Source(catalog, "de_report_transaction_detail_by_account", {"dt_from", "dt_to"},
           [](ProcContext& ctx, const Call& c) { Journal(ctx, c, QStringLiteral("a.ACCOUNT, h.ENTRY_DATE, h.ID, l.ID")); });
    Source(catalog, "de_report_transaction_list_by_date", {"dt_from", "dt_to"},
           [](ProcContext& ctx, const Call& c) { Journal(ctx, c, QStringLiteral("h.ENTRY_DATE, h.ID, l.ID")); });
    // Takes no dt_from, because the start for income and expenses is the fiscal year that holds
    // dt_to.
    Source(catalog, "de_report_trial_balance", {"dt_to"}, TrialBalance);
    Source(catalog, "de_report_income_statement_standard", {"dt_from", "dt_to", "posted_date"},
           [](ProcContext& ctx, const Call& c) { IncomeStatement(ctx, c, false); });
    Source(catalog, "de_report_income_statement_detail", {"dt_from", "dt_to", "posted_date"},
           [](ProcContext& ctx, const Call& c) { IncomeStatement(ctx, c, true); });
}

}  // namespace lw::schema
