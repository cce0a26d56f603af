// Aging of payables and receivables, computed from the journal: per person and entry,
// the open part of each charge (less what adjustments applied to it) by age, and the
// payments not yet applied. The summaries, the statements and the receivable reports
// all read AgingLines, so their figures agree.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"

#include "platform/core/DateTime.h"

#include <QHash>
#include <QMap>
#include <cmath>

namespace lw::schema::ledger {

namespace {

// A sum of money columns as computed in SQL: the stored ten-thousandths.
Currency Stored(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return Currency();
    return Currency::FromRaw(value.Type() == VarType::Double ? std::llround(value.ToDouble()) : value.ToInt64());
}

struct ChainLink {
    Variant ReversalOf;
    Variant ReversedBy;
    double Date = 0;
};

// Entries left out at the date: an entry and its partner in a reversal chain (the
// original with its reversal, a restoring reversal with the one that reverses it)
// when both are dated up to the date.
QSet<int> CancelledEntries(ProcContext& ctx, double asOf)
{
    const db::ResultTable rows = ctx.Query(QStringLiteral(
        "SELECT ID, REVERSAL_OF, REVERSED_BY, ENTRY_DATE FROM AE_GJ_HEADERS"
        " WHERE STATUS = 1 AND (REVERSAL_OF IS NOT NULL OR REVERSED_BY IS NOT NULL)"));
    QHash<int, ChainLink> links;
    for (const QVector<Variant>& r : rows.Rows)
        links.insert(r[0].ToInt(), ChainLink{r[1], r[2], std::floor(r[3].ToDouble())});
    QSet<int> cancelled;
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        // Depth in the chain: an even entry pairs with its reversal, an odd one with what it reverses.
        int depth = 0;
        for (Variant up = it->ReversalOf; !up.IsEmptyOrNull() && depth <= links.size(); ++depth)
            up = links.contains(up.ToInt()) ? links[up.ToInt()].ReversalOf : Variant::Null();
        const Variant partner = depth % 2 == 0 ? it->ReversedBy : it->ReversalOf;
        if (partner.IsEmptyOrNull() || !links.contains(partner.ToInt()))
            continue;
        if (it->Date <= asOf && links[partner.ToInt()].Date <= asOf)
            cancelled.insert(it.key());
    }
    return cancelled;
}

}  // namespace

QVector<AgingLine> AgingLines(ProcContext& ctx, const AgingRequest& request)
{
    const double asOf = std::floor(request.AsOf);
    const Variant end = Variant::FromDate(asOf + 1);
    QStringList kinds;
    for (const QString& kind : request.PersonTypes)
        kinds << QStringLiteral("'%1'").arg(kind.left(1));   // one-letter codes only
    const QString kindFilter = kinds.isEmpty() ? QString() : QStringLiteral(" AND p.PERSON_TYPE IN (%1)").arg(kinds.join(QLatin1Char(',')));
    // The persons once, their texts shared by all their lines.
    struct Person {
        QString Code, Name, Type, SalesPersonName;
        Variant SalesPersonId;
    };
    QHash<int, Person> persons;
    const db::ResultTable people = ctx.Query(
        QStringLiteral("SELECT p.ID, p.CODE, p.NAME, p.PERSON_TYPE, c.SALES_PERSON_ID, sp.NAME FROM AE_PERSONS p"
                       " LEFT JOIN AE_CUSTOMERS c ON c.ID = p.ID LEFT JOIN AE_PERSONS sp ON sp.ID = c.SALES_PERSON_ID WHERE 1 = 1%1")
            .arg(kindFilter));
    persons.reserve(people.Rows.size());
    for (const QVector<Variant>& r : people.Rows) {
        const int id = r[0].ToInt();
        if (!request.Persons.All && !request.Persons.Ids.contains(id))
            continue;
        if (!request.SalesPersons.All && (r[4].IsEmptyOrNull() || !request.SalesPersons.Ids.contains(r[4].ToInt())))
            continue;
        persons.insert(id, Person{r[1].ToString(), r[2].ToString(), r[3].ToString(), r[5].IsEmptyOrNull() ? QString() : r[5].ToString(),
                                  r[4].IsEmptyOrNull() ? Variant::Null() : Variant(r[4].ToInt())});
    }
    if (persons.isEmpty())
        return {};
    // A payment's settled part is the sum of the adjustments naming it as destination;
    // a charge's, as source. Both summed once per entry, not per line.
    const db::ResultTable rows = ctx.Query(
        QStringLiteral(
            "WITH ADJ AS (SELECT SOURCE_ENTRY_ID, DEST_ENTRY_ID, AMOUNT FROM AE_ADJUSTMENTS"
            "  WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (%1) AND ENTRY_DATE < ?1),"
            " SRC AS (SELECT SOURCE_ENTRY_ID AS ID, SUM(AMOUNT) AS AMOUNT FROM ADJ GROUP BY SOURCE_ENTRY_ID),"
            " DST AS (SELECT DEST_ENTRY_ID AS ID, SUM(AMOUNT) AS AMOUNT FROM ADJ GROUP BY DEST_ENTRY_ID),"
            " NET AS (SELECT COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) AS PERSON_ID, h.ID AS OPERATION_ID,"
            "  SUM(COALESCE(l.DEBIT, 0)) - SUM(COALESCE(l.CREDIT, 0)) AS NET"
            "  FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
            "  JOIN CHART_OF_ACCOUNTS acc ON acc.ACCOUNT_ID = l.ACCOUNT_ID"
            "  WHERE acc.TYPE = ?2 AND h.STATUS = 1 AND h.ENTRY_DATE < ?1 AND (?3 IS NULL OR h.BRANCH_ID = ?3)"
            "  GROUP BY 1, 2)"
            " SELECT p.ID, h.ID, h.ENTRY_DATE, h.OPERATION_TYPE, h.SOURCE_TYPE, h.SOURCE_NUMBER, h.DESCRIPTION, h.SOURCE_ID,"
            "  n.NET AS NET, COALESCE(s.AMOUNT, 0) AS SETTLED, COALESCE(d.AMOUNT, 0) AS APPLIED,"
            "  COALESCE((SELECT t.DAYS_TO_PAY FROM DE_INVOICES i JOIN DE_TERMS t ON t.ID = i.TERMS_ID"
            "   WHERE h.SOURCE_TYPE = '%2' AND i.DOCUMENT_ID = h.SOURCE_ID),"
            "   (SELECT t.DAYS_TO_PAY FROM AE_BILLS b JOIN DE_TERMS t ON t.ID = b.TERM_ID"
            "   WHERE h.SOURCE_TYPE = '%4' AND b.ID = h.SOURCE_ID)) AS DAYS_TO_PAY"
            " FROM NET n JOIN AE_PERSONS p ON p.ID = n.PERSON_ID JOIN AE_GJ_HEADERS h ON h.ID = n.OPERATION_ID"
            " LEFT JOIN SRC s ON s.ID = h.ID LEFT JOIN DST d ON d.ID = h.ID"
            " WHERE n.NET <> 0%3"
            " ORDER BY p.NAME, p.ID, h.ENTRY_DATE, h.ID")
            .arg(codes::SettlingAdjustmentsSql(), QLatin1String(codes::InvoiceSource), kindFilter, QLatin1String(codes::BillSource)),
        {end, QString::fromLatin1(request.AccountType), request.Company});
    const QSet<int> cancelled = CancelledEntries(ctx, asOf);
    // Payables charge on the credit side: their sign turns.
    const bool creditCharges = QLatin1String(request.AccountType) == QLatin1String(codes::Payable);
    QVector<AgingLine> lines;
    lines.reserve(rows.Rows.size());
    for (const QVector<Variant>& r : rows.Rows) {
        const int person = r[0].ToInt();
        const int entry = r[1].ToInt();
        const auto who = persons.constFind(person);
        if (who == persons.cend() || cancelled.contains(entry))
            continue;
        const Currency net = creditCharges ? -Stored(r[8]) : Stored(r[8]);
        if (net == Currency())
            continue;
        AgingLine line;
        line.PersonId = person;
        line.PersonCode = who->Code;
        line.PersonName = who->Name;
        line.PersonType = who->Type;
        line.SalesPersonId = who->SalesPersonId;
        line.SalesPersonName = who->SalesPersonName;
        line.OperationId = entry;
        line.Date = std::floor(r[2].ToDouble());
        line.DueDate = line.Date + (r[11].IsEmptyOrNull() ? 0 : r[11].ToInt());
        line.OperationType = r[3].IsEmptyOrNull() ? QString() : r[3].ToString();
        line.SourceType = r[4].IsEmptyOrNull() ? QString() : r[4].ToString();
        line.SourceNumber = r[5].IsEmptyOrNull() ? QString() : r[5].ToString();
        line.Description = r[6].IsEmptyOrNull() ? QString() : r[6].ToString();
        line.SourceId = r[7];
        line.Amount = net;
        line.Adjusted = Stored(net > Currency() ? r[9] : r[10]);
        line.Age = int(asOf - line.Date);
        lines.append(std::move(line));
    }
    return lines;
}

QVector<PersonAging> AgingByPerson(const QVector<AgingLine>& lines)
{
    QVector<PersonAging> persons;
    for (int i = 0; i < lines.size();) {
        PersonAging person{lines[i], {}, {}};
        for (; i < lines.size() && lines[i].PersonId == person.First.PersonId; ++i) {
            person.Unapplied += lines[i].Unapplied();
            person.Buckets[lines[i].Bucket()] += lines[i].Open();
        }
        persons.append(std::move(person));
    }
    return persons;
}

namespace {

// The as-of date the caller sent as "mm/dd/yyyy" (today when empty); nullopt when unreadable.
std::optional<double> AsOf(ProcContext& ctx)
{
    const QString text = Text(ctx, "current_date");
    if (text.isEmpty())
        return std::floor(Today());
    return ParseReportDate(text);
}

// One row per person with an open charge or an unapplied payment.
void Summary(ProcContext& ctx, AgingRequest request)
{
    const std::optional<double> asOf = AsOf(ctx);
    if (!asOf) {
        RefuseReportArguments(ctx);
        return;
    }
    request.AsOf = *asOf;
    request.Company = ctx.IsNull("company_id") || ctx.Param("company_id").ToInt() == 0 ? Variant::Null() : ctx.Param("company_id");
    db::ResultTable out;
    for (const char* name : {"PERSON_ID", "PERSON_CODE", "PERSON_NAME", "PERSON_TYPE"})
        out.Fields.append({QString::fromLatin1(name), name == std::string_view("PERSON_ID") ? FieldType::Integer : FieldType::String});
    for (const char* name : {"UNAPPLIED_PAYMENTS", "P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS",
                             "TOTAL_ARREARS"})
        out.Fields.append({QString::fromLatin1(name), FieldType::Currency});
    for (const PersonAging& p : AgingByPerson(AgingLines(ctx, request))) {
        if (p.IsSettled())
            continue;
        out.Rows.append({p.First.PersonId, p.First.PersonCode, p.First.PersonName, p.First.PersonType, p.Unapplied, p.Buckets[0],
                         p.Buckets[1], p.Buckets[2], p.Buckets[3], p.Total()});
    }
    AppendCompanyName(out, ReportCompanyName(ctx, request.Company));
    ctx.AddResultSet(std::move(out));
    ctx.SetReturnValue(0);
}

}  // namespace

void RegisterAgingProcedures(db::ProcCatalog& catalog)
{
    // Payables by vendor and payee. persons "ALL" or ids each followed by ";";
    // person_type "0" (or empty) vendors, "1" payees; "V" and "O" name the kind themselves.
    catalog.Register(QStringLiteral("de_report_ap_aging_summary"),
                     {InParam("@current_date", FieldType::String, Variant::Null()),
                      InParam("@persons", FieldType::String, QStringLiteral("ALL")),
                      InParam("@person_type", FieldType::String, QStringLiteral("0")),
                      InParam("@company_id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const QString type = Text(ctx, "person_type");
                         const QString kind = type.isEmpty() || type == QLatin1String("0") ? QString::fromLatin1(codes::Vendor)
                                              : type == QLatin1String("1")                    ? QString::fromLatin1(codes::Payee)
                                                                                              : type;
                         const std::optional<ReportIdList> persons = ParseReportIdList(Text(ctx, "persons"));
                         if (!persons) {
                             RefuseReportArguments(ctx);
                             return;
                         }
                         Summary(ctx, AgingRequest{codes::Payable, {kind}, 0, Variant::Null(), *persons, {}});
                     });

    // Receivables by customer. sales_person and customers "ALL" or ids each followed by ";".
    catalog.Register(QStringLiteral("de_report_ar_aging_summary"),
                     {InParam("@current_date", FieldType::String, Variant::Null()),
                      InParam("@sales_person", FieldType::String, QStringLiteral("ALL")),
                      InParam("@customers", FieldType::String, QStringLiteral("ALL")),
                      InParam("@company_id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const std::optional<ReportIdList> salesPersons = ParseReportIdList(Text(ctx, "sales_person"));
                         const std::optional<ReportIdList> customers = ParseReportIdList(Text(ctx, "customers"));
                         if (!salesPersons || !customers) {
                             RefuseReportArguments(ctx);
                             return;
                         }
                         Summary(ctx, AgingRequest{codes::Receivable, {QString::fromLatin1(codes::Customer)}, 0, Variant::Null(),
                                                   *customers, *salesPersons});
                     });
}

}  // namespace lw::schema::ledger
