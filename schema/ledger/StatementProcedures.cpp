// Statements of account and person balances, computed from the journal when read.
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/ProcedureSupport.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace lw::schema {

// Adds one result set with a row for each aging line that still has an open or an unapplied
// amount. ledger::AgingLines works out the amounts for the date "to"; this function then hides the
// lines before "from", adds the person's address and terms and spreads the open amount over the
// arrears columns.
void StatementRows(ProcContext& ctx, const char* personType, double from, double to, const ReportIdList& persons,
                   const ReportIdList& salesPersons, const Variant& company)
{
    // The kind of person decides the side of the books: vendors are aged on payable accounts, any
    // other kind on receivable ones.
    const bool vendors = QLatin1String(personType) == QLatin1String(codes::Vendor);
    ledger::AgingRequest request{vendors ? codes::Payable : codes::Receivable, {QString::fromLatin1(personType)}, to, company,
                                 persons, salesPersons};
    const QVector<ledger::AgingLine> lines = ledger::AgingLines(ctx, request);
    // The persons' addresses and terms, read once.
    QHash<int, QVector<Variant>> details;
    // The row code below reads these columns by position: 1 address, 2 city, 3 location, 4 postal
    // code, 5 phone, 6 terms. The terms join also asks for a customer row, so a person without one
    // gets null terms.
    const db::ResultTable people = ctx.Query(QStringLiteral(
        "SELECT P.ID, A.ADDRESS_LINE, A.CITY, A.LOCATION_ID, A.POSTAL_CODE, P.PHONE, T.DESCRIPTION FROM AE_PERSONS P"
        " LEFT JOIN DE_ADDRESSES A ON A.ID = P.ADDRESS_ID LEFT JOIN AE_CUSTOMERS C ON C.ID = P.ID"
        " LEFT JOIN DE_TERMS T ON T.ID = P.TERMS_ID AND C.ID IS NOT NULL WHERE P.PERSON_TYPE = ?"),
        {QString::fromLatin1(personType)});
    for (const QVector<Variant>& r : people.Rows)
        details.insert(r[0].ToInt(), r);
    db::ResultTable out;
    // Rows are appended by position, so this order must match the value list in the loop below. A
    // column added, moved or removed here needs the same change there.
    const std::pair<const char*, FieldType> columns[] = {
        {"INVOICE_NUMBER", FieldType::String}, {"PO_NUMBER", FieldType::String}, {"OPERATION_ID", FieldType::Integer},
        {"PERSON_ID", FieldType::String}, {"PERSON_CODE", FieldType::String}, {"PERSON_NAME", FieldType::String},
        {"ADDRESS", FieldType::String}, {"OPERATION_TYPE", FieldType::String}, {"TYPE", FieldType::String},
        {"CITY", FieldType::String}, {"LOCATION", FieldType::String}, {"POSTAL_CODE", FieldType::String},
        {"COUNTRY", FieldType::String}, {"SOURCE_ID", FieldType::String}, {"PHONE", FieldType::String},
        {"FAX", FieldType::String}, {"DATE", FieldType::DateTime}, {"DUE_DATE", FieldType::DateTime},
        {"TERM", FieldType::String}, {"AGING", FieldType::Integer}, {"PAYMENTS_CHARGES", FieldType::Currency},
        {"INVOICE_ARREARS", FieldType::Currency}, {"ADJUSTED", FieldType::Currency}, {"UNAPPLIED_PAYMENTS", FieldType::Currency},
        {"P0_30_ARREARS", FieldType::Currency}, {"P31_60_ARREARS", FieldType::Currency}, {"P61_90_ARREARS", FieldType::Currency},
        {"PGREATER_90_ARREARS", FieldType::Currency}};
    for (const auto& [name, type] : columns)
        out.Fields.append({QString::fromLatin1(name), type});
    const Variant null = Variant::Null();
    // Null stays null instead of becoming an empty text; other values turn to text because their
    // columns are declared String.
    const auto text = [](const Variant& v) { return v.IsEmptyOrNull() ? Variant::Null() : Variant(v.ToString()); };
    for (const ledger::AgingLine& line : lines) {
        const Currency open = line.Open();
        const Currency unapplied = line.Unapplied();
        // The from date acts on finished lines only: it hides older documents but does not change
        // what is open on the later ones. A line with nothing open and nothing unapplied is
        // settled and left out.
        if (line.Date < from || (open == Currency() && unapplied == Currency()))
            continue;
        // A person missing from the details gets seven empty values, which keeps the indexes up to
        // 6 valid and prints blanks.
        const QVector<Variant> person = details.value(line.PersonId, QVector<Variant>(7));
        // Only invoices and bills show their number; for other sources the column stays null.
        const bool invoice = line.SourceType == QLatin1String(codes::InvoiceSource) || line.SourceType == QLatin1String(codes::BillSource);
        Currency buckets[4];
        // The whole open amount goes into one column and the other three stay zero. With 120.00
        // open and Bucket() 1, the four arrears columns read 0, 120.00, 0, 0. Bucket() has to stay
        // within 0 to 3.
        buckets[line.Bucket()] = open;
        out.Rows.append({invoice ? Variant(line.SourceNumber) : null, null, line.OperationId, QString::number(line.PersonId),
                         line.PersonCode, line.PersonName, text(person[1]), line.OperationType,
                         QString::fromLatin1(line.IsCharge() ? codes::StatementCharge : codes::StatementPayment), text(person[2]),
                         text(person[3]), text(person[4]), null, text(line.SourceId), text(person[5]), null,
                         Variant::FromDate(line.Date), Variant::FromDate(line.DueDate), vendors ? null : text(person[6]), line.Age,
                         line.Amount, open, line.Adjusted, unapplied, buckets[0], buckets[1], buckets[2], buckets[3]});
    }
    ctx.AddResultSet(std::move(out));
}

namespace {

// One row per open document of each person of the kind up to dt_to (entries from
// dt_from on): charges with what is still owed at dt_to, aged from their date, and
// payments not applied by then. -1 and no rows for a list that does not parse.
void Statement(ProcContext& ctx, const char* personType)
{
    // A null or zero dt_to is replaced by the large fixed serial. Otherwise floor drops the time
    // of day, so 45000.75 becomes 45000 and compares as a whole day.
    const double to = ctx.IsNull("dt_to") || ctx.Param("dt_to").ToDouble() == 0 ? 2958465.0 : std::floor(ctx.Param("dt_to").ToDouble());
    const double from = ctx.IsNull("dt_from") ? 0.0 : std::floor(ctx.Param("dt_from").ToDouble());
    // Null persons become an empty text, which ParseReportIdList reads as everyone; only text that
    // is present and malformed is refused.
    const std::optional<ReportIdList> persons = ParseReportIdList(ctx.IsNull("persons") ? QString() : ctx.Param("persons").ToString());
    if (!persons) {
        RefuseReportArguments(ctx);
        return;
    }
    // A default ReportIdList has All set, so sales persons do not narrow the statement.
    StatementRows(ctx, personType, from, to, *persons, ReportIdList{}, Variant::Null());
}

// Persons of a kind with the balance of their lines on the accounts of a type (their
// own account when no type is sent), on the account's plus side. balance_filter:
// 0 everyone, 1 a balance above 0, 2 below 0, 3 any balance but 0.
void PersonBalance(ProcContext& ctx)
{
    // The list starts with a condition, so the joined WHERE text is never empty. Each further
    // condition adds its value in the same step, which keeps marks and values in one order.
    QStringList where = {QStringLiteral("P.ACTIVE = 1")};
    QVector<Variant> values;
    if (!ctx.IsNull("person_type")) {
        where << QStringLiteral("P.PERSON_TYPE = ?");
        values << ctx.Param("person_type");
    }
    if (!ctx.IsNull("person_id")) {
        where << QStringLiteral("P.ID = ?");
        values << ctx.Param("person_id");
    }
    QString accounts = QStringLiteral("L.ACCOUNT_ID = P.ACCOUNT_ID");
    QVector<Variant> accountValues;
    // A blank account_type counts as not sent. A given one replaces the person's own account with
    // every account of that type.
    if (!ctx.IsNull("account_type") && !ctx.Param("account_type").ToString().trimmed().isEmpty()) {
        accounts = QStringLiteral("A.TYPE = ?");
        accountValues << ctx.Param("account_type").ToString().trimmed();
    }
    const int filter = ctx.IsNull("balance_filter") ? 0 : ctx.Param("balance_filter").ToInt();
    const char* const balanceTests[] = {"1 = 1", "B.BALANCE > 0", "B.BALANCE < 0", "B.BALANCE <> 0"};
    // The test is picked from fixed texts by index, so the parameter never becomes part of the
    // SQL. A filter outside 0 to 3, such as 7, falls back to "1 = 1" and keeps everyone.
    const QString balanceTest = QLatin1String(balanceTests[filter >= 0 && filter <= 3 ? filter : 0]);
    // Credits of 500 and debits of 200 give 300 on an account whose plus side is 'C' and -300 on
    // another. Lines count only under headers with status 1, and a line's own person goes before
    // the header's. Someone without lines gets 0, so filter 0 lists them and 1 to 3 do not. The
    // account condition stands before the person conditions in the text, which is why
    // accountValues come first in the bound values.
    SelectTyped(ctx, QStringLiteral("WITH B AS (SELECT P.ID AS ID, COALESCE((SELECT SUM(CASE A.PLUS_SIDE WHEN 'C'"
                                    "  THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) ELSE COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0) END)"
                                    "  FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID AND H.STATUS = 1"
                                    "  JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                                    "  WHERE COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) = P.ID AND %1), 0) AS BALANCE"
                                    " FROM AE_PERSONS P WHERE %2)"
                                    " SELECT CAST(P.ID AS VARCHAR(20)) AS ID, CAST(P.NAME AS VARCHAR(100)) AS NAME,"
                                    " CAST(P.PERSON_TYPE AS VARCHAR(2)) AS TYPE, CAST(B.BALANCE AS MONEY) AS BALANCE"
                                    " FROM B JOIN AE_PERSONS P ON P.ID = B.ID WHERE %3 ORDER BY P.NAME, P.ID")
                         .arg(accounts, where.join(QStringLiteral(" AND ")), balanceTest),
                accountValues + values,
                {{"ID", FieldType::String}, {"NAME", FieldType::String}, {"TYPE", FieldType::String}, {"BALANCE", FieldType::Currency}});
}

}  // namespace

void RegisterStatementProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    const QVector<db::ParamDef> statement = {InParam("@dt_from", FieldType::DateTime, null), InParam("@dt_to", FieldType::DateTime, null),
                                             InParam("@persons", FieldType::String, "ALL")};
    // Both statements share one parameter list and one body and differ only in the kind of person
    // passed on.
    catalog.Register(QStringLiteral("ae_statement_of_account"), statement, [](ProcContext& ctx) { Statement(ctx, "C"); });
    catalog.Register(QStringLiteral("ae_statement_of_account_for_vendor"), statement, [](ProcContext& ctx) { Statement(ctx, "V"); });
    // With nothing sent, the nulls select every active person with the balance on their own
    // account.
    catalog.Register(QStringLiteral("ae_person_balance_filter"),
                     {InParam("@account_type", FieldType::String, null), InParam("@balance_filter", FieldType::Integer, null),
                      InParam("@person_id", FieldType::Integer, null), InParam("@person_type", FieldType::String, null)},
                     PersonBalance);
}

}  // namespace lw::schema
