// The sources of the check layouts: a row per check slot (and per stub line for the
// simple and voucher styles), with the amount in words every layout prints alike.
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include <QHash>
#include <QStringList>

#include <iterator>

namespace lw::schema {

// Declared ahead of the unnamed namespace because CheckHeads calls it; the definition stands
// below, outside that namespace.
QString AmountInWords(Currency amount);

namespace {

const char* const Ones[] = {"",        "one",     "two",       "three",    "four",     "five",    "six",
                            "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                            "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
const char* const Tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// 1 to 999 in words ("four hundred", "forty-six").
QString BelowThousand(int n)
{
    // n must stay below 1000: it indexes Ones directly, so 2000 would read entry 20, past the end.
    // Example: 346 gives "three hundred", leaves 46 and adds "forty-six". Zero gives an empty
    // string.
    QStringList words;
    if (n >= 100)
        words << QLatin1String(Ones[n / 100]) + QStringLiteral(" hundred");
    n %= 100;
    if (n >= 20)
        words << QLatin1String(Tens[n / 10]) + (n % 10 ? QLatin1Char('-') + QLatin1String(Ones[n % 10]) : QString());
    else if (n > 0)
        words << QLatin1String(Ones[n]);
    return words.join(QLatin1Char(' '));
}

// The columns every check style answers, in this order; simple and voucher add the stub's.
const std::pair<const char*, FieldType> CheckColumns[] = {
    {"SLOT", FieldType::Integer},           {"CHECK_ID", FieldType::Integer},        {"CHECK_NUMBER", FieldType::String},
    {"CHECK_DATE", FieldType::DateTime},    {"PAY_TO_NAME", FieldType::String},      {"PAY_TO_ADDRESS", FieldType::String},
    {"AMOUNT", FieldType::Currency},        {"AMOUNT_IN_WORDS", FieldType::String},  {"MEMO", FieldType::String},
    {"BANK_NAME", FieldType::String},       {"BANK_ADDRESS", FieldType::String},     {"BANK_ACCOUNT_NUMBER", FieldType::String},
    {"ROUTING_NUMBER", FieldType::String},  {"COMPANY_NAME", FieldType::String},     {"COMPANY_ADDRESS", FieldType::String}};
// StubLines copies its query columns by position, so both of its SELECT lists must keep this
// order.
const std::pair<const char*, FieldType> StubColumns[] = {
    {"INVOICE_NUMBER", FieldType::String},  {"INVOICE_DATE", FieldType::DateTime},  {"INVOICE_AMOUNT", FieldType::Currency},
    {"AMOUNT_PAID", FieldType::Currency},   {"DISCOUNT_TAKEN", FieldType::Currency}, {"ADJUSTMENT_AMOUNT", FieldType::Currency}};
constexpr int StubColumnCount = int(std::size(StubColumns));

enum class Style { Simple, Standard, Voucher, Wallet };

// A style reads only the arguments it declares, so the defaults below are what the other styles
// print with.
struct CheckArguments {
    int Company = 0;
    QVector<int> Checks;
    std::optional<double> PrintDate;
    // 3 minus this many blank rows come first; the default gives none.
    int FirstCount = 3;
    bool PrintCompany = true;
    int PrintedCheck = 0;
    Variant PrintNumber;
};

// "line\ncity, state zip" of an address row's parts; empty parts left out.
QString AddressText(const Variant& line, const Variant& city, const Variant& state, const Variant& zip)
{
    // "Austin", "TX", "78701" gives "Austin, TX 78701"; without the city the comma goes too. The
    // outer trim of the tail drops the joining space when state or zip is missing.
    QString place = city.IsEmptyOrNull() ? QString() : city.ToString().trimmed();
    const QString tail = QStringList{state.IsEmptyOrNull() ? QString() : state.ToString().trimmed(),
                                     zip.IsEmptyOrNull() ? QString() : zip.ToString().trimmed()}
                             .join(QLatin1Char(' '))
                             .trimmed();
    if (!tail.isEmpty())
        place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + tail;
    QStringList lines;
    if (!line.IsEmptyOrNull() && !line.ToString().trimmed().isEmpty())
        lines << line.ToString().trimmed();
    if (!place.isEmpty())
        lines << place;
    return lines.join(QLatin1Char('\n'));
}

// "?, ?, ?" for n values.
QString Placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The check columns of each written check of the company among the ids, by id.
QHash<int, QVector<Variant>> CheckHeads(ProcContext& ctx, const CheckArguments& a, const QVector<int>& ids)
{
    // Values bind by position, and BRANCH_ID = ? stands before the IN list in the SQL, so the
    // company goes first.
    QVector<Variant> values{a.Company};
    for (const int id : ids)
        values << id;
    // Vendor data goes before person data: PAYABLE_TO replaces the name when not empty, and the
    // vendor's payment address replaces the person's own. The outer joins keep a check whose
    // payee, bank or company address is missing. KIND 'P' and the company test drop other ids,
    // which then have no entry in the result.
    db::ResultTable rows = ctx.Query(
        QStringLiteral("SELECT C.ID, C.CHECK_NUMBER, CAST(C.ENTRY_DATE AS DATETIME) AS ENTRY_DATE, CAST(C.AMOUNT AS MONEY) AS AMOUNT,"
                       " C.DESCRIPTION, COALESCE(NULLIF(V.PAYABLE_TO, ''), P.NAME) AS PAY_TO_NAME,"
                       " A.ADDRESS_LINE, A.CITY, L.LOCATION_CODE, A.POSTAL_CODE,"
                       " B.BANK_NAME, B.ADDRESS, B.BANK_ACCOUNT_NUMBER, B.ROUTING_NUMBER,"
                       " CO.NAME, CA.ADDRESS_LINE, CA.CITY, CL.LOCATION_CODE, CA.POSTAL_CODE"
                       " FROM AE_CHECK_REGISTER C"
                       " LEFT JOIN AE_PERSONS P ON P.ID = C.SUBACCOUNT_ID"
                       " LEFT JOIN AE_VENDORS V ON V.ID = P.ID"
                       " LEFT JOIN DE_ADDRESSES A ON A.ID = COALESCE(V.SEND_PAYMENT_TO_ADDRESS_ID, P.ADDRESS_ID)"
                       " LEFT JOIN DE_LOCATIONS L ON L.ID = A.LOCATION_ID"
                       " LEFT JOIN AE_BANK_MASTERS B ON B.ACCOUNT_ID = C.BANK_ACCOUNT"
                       " LEFT JOIN COMPANY CO ON CO.ID = C.BRANCH_ID"
                       " LEFT JOIN DE_ADDRESSES CA ON CA.ID = CO.BILL_ADDRESS_ID"
                       " LEFT JOIN DE_LOCATIONS CL ON CL.ID = CA.LOCATION_ID"
                       " WHERE C.KIND = 'P' AND C.BRANCH_ID = ? AND C.ID IN (%1)")
            .arg(Placeholders(ids.size())),
        values);
    TypeColumns(rows, {{"ENTRY_DATE", FieldType::DateTime}, {"AMOUNT", FieldType::Currency}});
    QHash<int, QVector<Variant>> heads;
    for (const QVector<Variant>& r : rows.Rows) {
        const Currency amount = r[3].IsEmptyOrNull() ? Currency() : r[3].ToCurrency();
        // The values follow CheckColumns one for one. SLOT stays null here because the same check
        // can stand at several places; CheckRows fills it in per copy. A print number or print
        // date, when given, replaces the stored one, and with PrintCompany off the company cells
        // are empty text.
        heads.insert(r[0].ToInt(),
                     {Variant::Null(), r[0], a.PrintNumber.IsEmptyOrNull() ? r[1] : a.PrintNumber,
                      a.PrintDate ? Variant::FromDate(*a.PrintDate) : r[2], r[5], AddressText(r[6], r[7], r[8], r[9]), amount,
                      AmountInWords(amount), r[4], r[10], r[11], r[12], r[13], a.PrintCompany ? r[14] : Variant(QString()),
                      a.PrintCompany ? Variant(AddressText(r[15], r[16], r[17], r[18])) : Variant(QString())});
    }
    return heads;
}

// The stub lines of each check by id: the stored printed check's lines when one is
// named (for its own check), else the documents each check pays.
QHash<int, QVector<QVector<Variant>>> StubLines(ProcContext& ctx, const CheckArguments& a, const QVector<int>& ids, int printedFor)
{
    QHash<int, QVector<QVector<Variant>>> lines;
    // A negative check means the id is in column 0 of each row and the stub columns start after it
    // (first = 1); otherwise all rows belong to the one check given and start at 0.
    const auto add = [&lines](int check, db::ResultTable& rows, int first) {
        TypeColumns(rows, {{"INVOICE_DATE", FieldType::DateTime}, {"INVOICE_AMOUNT", FieldType::Currency},
                           {"AMOUNT_PAID", FieldType::Currency}, {"DISCOUNT_TAKEN", FieldType::Currency},
                           {"ADJUSTMENT_AMOUNT", FieldType::Currency}});
        for (const QVector<Variant>& r : rows.Rows)
            lines[check < 0 ? r[0].ToInt() : check].append(r.mid(first, StubColumnCount));
    };
    QVector<Variant> computed;
    for (const int id : ids)
        if (id != printedFor)
            computed << id;
    if (!computed.isEmpty()) {
        // Grouping by check and document merges several live adjustments to one document into one
        // line: 40 and 60 paid on the same bill show as AMOUNT_PAID 100. INVOICE_AMOUNT is the sum
        // of the document's debits, taken in a subquery so that those adjustments do not multiply
        // it. Discount and adjustment are fixed at zero for computed lines.
        db::ResultTable rows = ctx.Query(
            QStringLiteral("SELECT C.ID, D.SOURCE_NUMBER AS INVOICE_NUMBER, CAST(D.ENTRY_DATE AS DATETIME) AS INVOICE_DATE,"
                           " CAST((SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES WHERE OPERATION_ID = D.ID) AS MONEY) AS INVOICE_AMOUNT,"
                           " CAST(SUM(A.AMOUNT) AS MONEY) AS AMOUNT_PAID, CAST(0 AS MONEY) AS DISCOUNT_TAKEN,"
                           " CAST(0 AS MONEY) AS ADJUSTMENT_AMOUNT"
                           " FROM AE_CHECK_REGISTER C JOIN AE_ADJUSTMENTS A ON A.DEST_ENTRY_ID = C.OPERATION_ID AND A.STATUS = 1"
                           " JOIN AE_GJ_HEADERS D ON D.ID = A.SOURCE_ENTRY_ID WHERE C.ID IN (%1)"
                           " GROUP BY C.ID, D.ID ORDER BY C.ID, D.ENTRY_DATE, D.ID")
                .arg(Placeholders(computed.size())),
            computed);
        add(-1, rows, 1);
    }
    if (printedFor != 0) {
        db::ResultTable rows = ctx.Query(
            QStringLiteral("SELECT INVOICE_NUMBER, CAST(INVOICE_DATE AS DATETIME) AS INVOICE_DATE, CAST(INVOICE_AMOUNT AS MONEY) AS INVOICE_AMOUNT,"
                           " CAST(AMOUNT_PAID AS MONEY) AS AMOUNT_PAID, CAST(DISCOUNT_TAKEN AS MONEY) AS DISCOUNT_TAKEN,"
                           " CAST(ADJUSTMENT_AMOUNT AS MONEY) AS ADJUSTMENT_AMOUNT"
                           " FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = ? ORDER BY ID"),
            {a.PrintedCheck});
        add(printedFor, rows, 0);
    }
    return lines;
}

// Settles which places of the list print, loads heads and stubs once per distinct check, then
// builds the rows by walking the places, so the output keeps the order of the list and repeats a
// check listed twice.
db::ResultTable CheckRows(ProcContext& ctx, Style style, const CheckArguments& a)
{
    const bool stub = style == Style::Simple || style == Style::Voucher;
    db::ResultTable table;
    for (const auto& [name, type] : CheckColumns)
        table.Fields.append({QLatin1String(name), type});
    if (stub)
        for (const auto& [name, type] : StubColumns)
            table.Fields.append({QLatin1String(name), type});
    const int width = table.Fields.size();

    // The simple style prints one check: the one its printed check belongs to, in its
    // last place in the list (which holds every check printed in the run so far).
    QVector<int> places;   // positions (from 0) of the list that print
    int printedFor = 0;
    if (style == Style::Simple && a.PrintedCheck != 0) {
        printedFor = ctx.Scalar(QStringLiteral("SELECT CHECK_ID FROM AE_PRINTED_CHECKS WHERE ID = ?"), {a.PrintedCheck}).ToInt();
        // With a list of 12, 15, 12 and a printed check for 12 this gives index 2, so SLOT 3. When
        // the check is not in the list nothing is placed and the table comes back without rows.
        const int last = a.Checks.lastIndexOf(printedFor);
        if (last >= 0)
            places << last;
    } else {
        for (int i = 0; i < a.Checks.size(); ++i)
            places << i;
    }
    // A FirstCount of 1 adds two rows with SLOT 0 and nothing else, so the first check lands in
    // the third position. They are added before the test for an empty list, so they appear even
    // when no check follows.
    if (style == Style::Standard || style == Style::Wallet)
        for (int i = a.FirstCount; i < 3; ++i) {
            QVector<Variant> empty(width, Variant::Null());
            empty[0] = 0;
            table.Rows.append(empty);
        }

    QVector<int> ids;
    for (const int place : places)
        if (!ids.contains(a.Checks[place]))
            ids << a.Checks[place];
    if (ids.isEmpty())
        return table;
    const QHash<int, QVector<Variant>> heads = CheckHeads(ctx, a, ids);
    QHash<int, QVector<QVector<Variant>>> lines;
    if (stub)
        lines = StubLines(ctx, a, ids, printedFor);
    for (const int place : places) {
        const auto head = heads.constFind(a.Checks[place]);
        // The slot number of a skipped check is not reused: if the second of three is dropped, the
        // slots are 1 and 3.
        if (head == heads.constEnd())
            continue;   // not a written check of the company
        QVector<Variant> row = *head;
        row[0] = place + 1;
        if (!stub) {
            table.Rows.append(row);
            continue;
        }
        const QVector<QVector<Variant>> stubLines = lines.value(a.Checks[place]);
        // A check without stub lines still prints one row, padded with nulls to the full width;
        // the loop after it then does nothing.
        if (stubLines.isEmpty())
            table.Rows.append(row + QVector<Variant>(StubColumnCount, Variant::Null()));
        for (const QVector<Variant>& line : stubLines)
            table.Rows.append(row + line);
    }
    return table;
}

// Reads the arguments the style declares; nullopt when one does not parse.
std::optional<CheckArguments> ReadArguments(ProcContext& ctx, Style style)
{
    CheckArguments a;
    const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
    const Variant checks = ctx.Param(QStringLiteral("checks"));
    const std::optional<QVector<int>> ids = ParseReportIdSequence(checks.IsEmptyOrNull() ? QString() : checks.ToString());
    if (!company || !ids)
        return std::nullopt;
    a.Company = *company;
    a.Checks = *ids;
    // Simple returns from this branch, as it declares none of the parameters read further down.
    if (style == Style::Simple) {
        const Variant printed = ctx.Param(QStringLiteral("printed_check_id"));
        if (!printed.IsEmptyOrNull()) {
            const std::optional<int> id = ParseReportId(printed);
            // 0 stands for no printed check, like leaving it out; another id has to exist, or the
            // call is refused.
            if (!id || (*id != 0 && ctx.Scalar(QStringLiteral("SELECT ID FROM AE_PRINTED_CHECKS WHERE ID = ?"), {*id}).IsEmptyOrNull()))
                return std::nullopt;
            a.PrintedCheck = *id;
        }
        const Variant number = ctx.Param(QStringLiteral("print_check_number"));
        if (!number.IsEmptyOrNull() && !number.ToString().trimmed().isEmpty())
            a.PrintNumber = number.ToString().trimmed();
        return a;
    }
    const Variant date = ctx.Param(QStringLiteral("print_date"));
    // A blank date means the stored check date; text that is not a date refuses the call and does
    // not fall back to it.
    if (!date.IsEmptyOrNull() && !date.ToString().trimmed().isEmpty()) {
        a.PrintDate = ParseReportDate(date.ToString());
        if (!a.PrintDate)
            return std::nullopt;
    }
    if (style == Style::Standard || style == Style::Wallet) {
        const std::optional<int> first = ParseReportId(ctx.Param(QStringLiteral("first_check_count")));
        if (!first || *first < 1 || *first > 3)
            return std::nullopt;
        a.FirstCount = *first;
    }
    // The parameter defaults to 0 although the field defaults to true: Standard and Voucher print
    // the company only on request, while Simple and Wallet, which have no such parameter, always
    // print it.
    if (style == Style::Standard || style == Style::Voucher) {
        const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("print_company")));
        if (!company || (*company != 0 && *company != 1))
            return std::nullopt;
        a.PrintCompany = *company == 1;
    }
    return a;
}

}  // namespace

QString AmountInWords(Currency amount)
{
    // Raw counts 10,000 to the unit, so after rounding the division by 100 gives exact cents.
    // 1234.56 is raw 12345600, cents 123456, whole 1234 and rest 56: "One thousand two hundred
    // thirty-four and 56/100".
    const int64_t cents = amount.RoundToCents().Raw() / 100;
    int64_t whole = (cents < 0 ? -cents : cents) / 100;
    const int rest = int((cents < 0 ? -cents : cents) % 100);
    QStringList words;
    const std::pair<int64_t, const char*> scales[] = {{1000000000000LL, "trillion"}, {1000000000LL, "billion"},
                                                      {1000000LL, "million"}, {1000LL, "thousand"}};
    // The scales must run from large to small: each remainder is below the scale just used, so the
    // next quotient stays under 1000 as BelowThousand needs. The largest 64-bit raw value is about
    // 922 trillion units, which keeps the first quotient in range too.
    for (const auto& [scale, name] : scales)
        if (whole >= scale) {
            words << BelowThousand(int(whole / scale)) + QLatin1Char(' ') + QLatin1String(name);
            whole %= scale;
        }
    if (whole > 0)
        words << BelowThousand(int(whole));
    // No words means less than one unit: 0.75 gives "Zero and 75/100".
    QString text = words.isEmpty() ? QStringLiteral("zero") : words.join(QLatin1Char(' '));
    text[0] = text[0].toUpper();
    // The sign is taken from the rounded cents, so a negative amount that rounds to nothing has no
    // "Minus". An amount of -5.10 gives "Minus five and 10/100"; the rest is padded to two digits,
    // as in 05/100.
    return (cents < 0 ? QStringLiteral("Minus ") + text.left(1).toLower() + text.mid(1) : text) + QStringLiteral(" and ") +
           QStringLiteral("%1/100").arg(rest, 2, 10, QLatin1Char('0'));
}

// The parameters used by more than one layout are built once, and each registration lists exactly
// those that ReadArguments reads for its style; the two must change together.
void RegisterCheckReportProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    const auto checks = InParam(QStringLiteral("@checks"), FieldType::String, null);
    const auto printDate = InParam(QStringLiteral("@print_date"), FieldType::String, null);
    const auto firstCount = InParam(QStringLiteral("@first_check_count"), FieldType::Integer, 3);
    const auto printCompany = InParam(QStringLiteral("@print_company"), FieldType::Integer, 0);
    const auto source = [](Style style) {
        // The style is captured by value, because the handler runs after source has returned.
        return [style](ProcContext& ctx) {
            const std::optional<CheckArguments> a = ReadArguments(ctx, style);
            if (!a) {
                ctx.SetReturnValue(-1);   // no result set: no check prints from a list it cannot read
                return;
            }
            ctx.AddResultSet(CheckRows(ctx, style, *a));
        };
    };
    catalog.Register(QStringLiteral("de_report_simple_check"),
                     CompanyParams() + QVector<db::ParamDef>{checks, InParam(QStringLiteral("@printed_check_id"), FieldType::Integer, null),
                                                             InParam(QStringLiteral("@print_check_number"), FieldType::String, null)},
                     source(Style::Simple));
    catalog.Register(QStringLiteral("de_report_check"), CompanyParams() + QVector<db::ParamDef>{checks, printDate, firstCount, printCompany},
                     source(Style::Standard));
    catalog.Register(QStringLiteral("de_report_voucher"), CompanyParams() + QVector<db::ParamDef>{checks, printDate, printCompany},
                     source(Style::Voucher));
    catalog.Register(QStringLiteral("de_report_wallet"), CompanyParams() + QVector<db::ParamDef>{checks, printDate, firstCount},
                     source(Style::Wallet));
}

}  // namespace lw::schema
