// Aging summaries of payables and receivables, computed from the journal: per
// person, the open part of each charge (less what adjustments applied to it) by age,
// and the payments not yet applied.
#include "schema/LedgerCodes.h"
#include "schema/LedgerSupport.h"

#include "platform/core/DateTime.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace lw::schema::ledger {

namespace {

// One person's line of the summary. The amounts never go below zero, because Summary adds only
// positive remainders to them, so a payment cannot cancel a charge in here. Summary fills the
// struct by position (name, code, type, then five amounts), so a new or moved field means changing
// that initializer too.
struct Buckets {
    QString Name;
    QString Code;
    QString Type;
    Currency Unapplied, Days0To30, Days31To60, Days61To90, Over90;
    bool Empty() const
    {
        // Since no amount is negative, all five being zero means that nothing is open and nothing
        // is unapplied.
        return Unapplied == Currency() && Days0To30 == Currency() && Days31To60 == Currency() && Days61To90 == Currency()
            && Over90 == Currency();
    }
};

// "ALL" (or nothing) for every person, else a list of ids.
std::optional<QSet<int>> IdList(const QString& text)
{
    // No value means no filter, which differs from an empty set: a text of separators alone, such
    // as ",", gives a set that matches nobody.
    if (text.isEmpty() || text.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    QSet<int> ids;
    // Commas, semicolons and white space all separate, in any run, and duplicates collapse: "12,
    // 15;12" gives {12, 15}.
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
        ids.insert(part.toInt());
    return ids;
}

// The date the caller sent as "mm/dd/yyyy" (today when empty); Null when unreadable.
std::optional<double> AsOf(ProcContext& ctx)
{
    const QString text = Text(ctx, "current_date");
    if (text.isEmpty())
        return Today();
    // A parse failure ends here as an empty optional, which Summary turns into the return value
    // -1.
    try {
        return DateToSerial(SerialToDate(ParseMDY(text)));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// accountType "P": charges are credits; "R": charges are debits.
void Summary(ProcContext& ctx, const QString& accountType, const QStringList& personTypes, const std::optional<QSet<int>>& persons,
             const Variant& salesPerson)
{
    // An unreadable date stops the procedure before any query: the caller gets -1 and no result
    // set, unlike a valid request that finds nobody, which gets 0 and an empty table.
    const std::optional<double> asOf = AsOf(ctx);
    if (!asOf) {
        ctx.SetReturnValue(-1);
        return;
    }
    // Company 0 counts as not given; the Null then switches off the branch condition in the query.
    const Variant company = ctx.IsNull("company_id") || ctx.Param("company_id").ToInt() == 0 ? Variant::Null()
                                                                                             : ctx.Param("company_id");
    // Exclusive bound at the start of the next day, so entries with a time of day still count: for
    // day 45000, an entry at 45000.75 is below 45001.
    const Variant end = Variant::FromDate(*asOf + 1);
    // Net per person and entry, with what settled it by the date: a charge as the source
    // of payment adjustments (SETTLED), a payment as their destination (APPLIED).
    const db::ResultTable rows = ctx.Query(
        QStringLiteral(
            "SELECT p.ID, p.NAME, p.CODE, p.PERSON_TYPE, h.ENTRY_DATE,"
            " CAST(COALESCE(SUM(l.DEBIT), 0) - COALESCE(SUM(l.CREDIT), 0) AS MONEY) AS NET,"
            " CAST((SELECT COALESCE(SUM(a.AMOUNT), 0) FROM AE_ADJUSTMENTS a WHERE a.SOURCE_ENTRY_ID = h.ID AND a.STATUS = 1"
            "  AND a.ADJUSTMENT_TYPE IN (%1) AND a.ENTRY_DATE < ?) AS MONEY) AS SETTLED,"
            " CAST((SELECT COALESCE(SUM(a.AMOUNT), 0) FROM AE_ADJUSTMENTS a WHERE a.DEST_ENTRY_ID = h.ID AND a.STATUS = 1"
            "  AND a.ADJUSTMENT_TYPE IN (%1) AND a.ENTRY_DATE < ?) AS MONEY) AS APPLIED,"
            " c.SALES_PERSON_ID"
            " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
            " JOIN CHART_OF_ACCOUNTS acc ON acc.ACCOUNT_ID = l.ACCOUNT_ID"
            " JOIN AE_PERSONS p ON p.ID = l.SUBACCOUNT_ID LEFT JOIN AE_CUSTOMERS c ON c.ID = p.ID"
            " WHERE acc.TYPE = ? AND %2"
            " AND h.ENTRY_DATE < ? AND (? IS NULL OR h.BRANCH_ID = ?)"
            " GROUP BY p.ID, h.ID ORDER BY p.NAME, p.ID, h.ENTRY_DATE")
            .arg(codes::SettlingAdjustmentsSql(), LiveEntrySql(QStringLiteral("h"))),
        {end, end, accountType, end, company, company});
    // The map sorts by id, so the order list keeps the query's order by name for the output.
    QMap<int, Buckets> byPerson;
    QVector<int> order;
    for (const QVector<Variant>& r : rows.Rows) {
        const int id = r[0].ToInt();
        const QString type = r[3].ToString();
        if (!personTypes.isEmpty() && !personTypes.contains(type))
            continue;
        if (persons && !persons->contains(id))
            continue;
        // When a sales person is asked for, a customer who has none is left out as well.
        if (!salesPerson.IsEmptyOrNull() && (r[9].IsEmptyOrNull() || r[9].ToInt() != salesPerson.ToInt()))
            continue;
        if (!byPerson.contains(id)) {
            order.append(id);
            byPerson[id] = Buckets{r[1].ToString(), r[2].ToString(), type, {}, {}, {}, {}, {}};
        }
        Buckets& b = byPerson[id];
        // Turns the sign so that a charge is positive for both account types: a vendor bill
        // credited with 500 has NET -500 and becomes 500 here.
        const Currency net = accountType == QLatin1String(codes::Payable) ? -r[5].ToCurrency() : r[5].ToCurrency();
        if (net > Currency()) {
            // A charge of 500 with 200 settled by the date leaves 300 open; one settled in full
            // adds nothing.
            const Currency open = net - r[6].ToCurrency();
            if (open <= Currency())
                continue;
            const double age = *asOf - DateToSerial(SerialToDate(r[4].ToDate()));
            // The upper limits are inclusive: an age of 30 days goes to the first bucket, 31 to
            // the second, 90 to the third and 91 to the last.
            Currency& bucket = age <= 30 ? b.Days0To30 : age <= 60 ? b.Days31To60 : age <= 90 ? b.Days61To90 : b.Over90;
            bucket += open;
        } else if (net < Currency()) {
            // A payment of 400 has net -400 here; with 150 applied, 250 remains unapplied. An
            // entry that nets to zero reaches neither branch.
            const Currency unapplied = -net - r[7].ToCurrency();
            if (unapplied > Currency())
                b.Unapplied += unapplied;
        }
    }
    db::ResultTable out;
    // The columns must stay in the order in which the rows are appended below. The string_view
    // makes the comparison one of text, not of pointers.
    for (const char* name : {"PERSON_ID", "PERSON_CODE", "PERSON_NAME", "PERSON_TYPE"})
        out.Fields.append({QString::fromLatin1(name), name == std::string_view("PERSON_ID") ? FieldType::Integer : FieldType::String});
    for (const char* name : {"UNAPPLIED_PAYMENTS", "P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS",
                             "TOTAL_ARREARS"})
        out.Fields.append({QString::fromLatin1(name), FieldType::Currency});
    for (int id : order) {
        const Buckets& b = byPerson[id];
        if (b.Empty())
            continue;
        // The total adds the four age buckets only; unapplied payments are shown beside it and not
        // deducted.
        out.Rows.append({id, b.Code, b.Name, b.Type, b.Unapplied, b.Days0To30, b.Days31To60, b.Days61To90, b.Over90,
                         b.Days0To30 + b.Days31To60 + b.Days61To90 + b.Over90});
    }
    ctx.AddResultSet(std::move(out));
    ctx.SetReturnValue(0);
}

}  // namespace

// Both procedures only translate their parameters and leave the work to Summary, which reads
// current_date and company_id from the context itself, so each must declare these two names.
void RegisterAgingProcedures(db::embedded::ProcCatalog& catalog)
{
    // Payables by vendor and payee. persons "ALL" or ids; person_type "0" (or empty)
    // vendors, "1" payees; "V" and "O" name the kind themselves.
    catalog.Register(QStringLiteral("de_report_ap_aging_summary"),
                     {InParam("@current_date", FieldType::String, Variant::Null()),
                      InParam("@persons", FieldType::String, QStringLiteral("ALL")),
                      InParam("@person_type", FieldType::String, QStringLiteral("0")),
                      InParam("@company_id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const QString type = Text(ctx, "person_type");
                         // Any other text is passed on unchanged and compared exactly with
                         // PERSON_TYPE, so an unknown kind gives an empty table.
                         const QString kind = type.isEmpty() || type == QLatin1String("0") ? QString::fromLatin1(codes::Vendor)
                                              : type == QLatin1String("1")                    ? QString::fromLatin1(codes::Payee)
                                                                                              : type;
                         Summary(ctx, QString::fromLatin1(codes::Payable), {kind},
                                 IdList(Text(ctx, "persons")), Variant::Null());
                     });

    // Receivables by customer. sales_person "ALL" or an employee id; customers "ALL" or ids.
    catalog.Register(QStringLiteral("de_report_ar_aging_summary"),
                     {InParam("@current_date", FieldType::String, Variant::Null()),
                      InParam("@sales_person", FieldType::String, QStringLiteral("ALL")),
                      InParam("@customers", FieldType::String, QStringLiteral("ALL")),
                      InParam("@company_id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const QString salesPerson = Text(ctx, "sales_person");
                         const bool all = salesPerson.isEmpty() || salesPerson.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0;
                         Summary(ctx, QString::fromLatin1(codes::Receivable), {QString::fromLatin1(codes::Customer)}, IdList(Text(ctx, "customers")),
                                 all ? Variant::Null() : Variant(salesPerson.toInt()));
                     });
}

}  // namespace lw::schema::ledger
