// The documents of a company's persons by their ledger source type: the advanced
// search of the lookup dialog finds a person by the number of one of them.
#include "schema/tables/ProcedureSupport.h"

#include "codes/LedgerCodes.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <QSet>

namespace lw::schema {

namespace {

// The document kinds that carry a ledger source type. Sales orders and the two
// return orders have none, so no search finds them.
struct DocumentKind {
    // Compared literally with DE_DOCUMENTS.CLASS_NAME, so it has to match the stored text exactly.
    const char* ClassName;
    const char* SourceType;
};
const DocumentKind DocumentKinds[] = {
    {"CDEPO", codes::PurchaseOrderSource},         {"CDEPOReceipt", codes::ReceiptSource},
    {"CDEReturnPOReceipt", codes::ReturnReceiptSource}, {"CDEInvoice", codes::InvoiceSource},
    {"CDECreditMemo", codes::CreditMemoSource},    {"CDEBill", codes::BillDocumentSource},
    {"CDEJournalEntry", codes::JournalEntrySource},
};

// Builds the CASE that turns a document's class into its source type. There is no ELSE: a class
// missing from the table gives Null, and SourcesSql drops those rows. The text reads the alias d,
// so it fits only a query that names DE_DOCUMENTS so.
QString DocumentTypeSql()
{
    QString sql = QStringLiteral("CASE d.CLASS_NAME");
    for (const DocumentKind& kind : DocumentKinds)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(kind.ClassName), QLatin1String(kind.SourceType));
    return sql + QStringLiteral(" END");
}

// Every source of the company (?1) with a person of the kind (?2, Null: every kind):
// documents, checks written and payments received, and bills.
QString SourcesSql()
{
    // A UNION takes its column names from the first SELECT, so the other two must keep the same
    // order of columns. The inner join leaves out sources without a person, and a Null company
    // matches nothing. The callers wrap this text in a query of their own and must bind the
    // company first and the kind second.
    return QStringLiteral(
               "SELECT s.TYPE, s.NUMBER, s.DAY, s.AMOUNT, s.MEMO, p.ID AS PERSON_ID, p.NAME, p.PERSON_TYPE FROM ("
               " SELECT %1 AS TYPE, d.NUMBER AS NUMBER, d.DOC_DATE AS DAY, d.TOTAL_AMOUNT AS AMOUNT, NULL AS MEMO, d.PERSON_ID AS PERSON"
               " FROM DE_DOCUMENTS d WHERE d.COMPANY_ID = ?1"
               " UNION ALL SELECT '%2', COALESCE(c.CHECK_NUMBER, c.REFERENCE_NO), c.ENTRY_DATE, c.AMOUNT, c.DESCRIPTION, c.SUBACCOUNT_ID"
               " FROM AE_CHECK_REGISTER c WHERE c.BRANCH_ID = ?1"
               " UNION ALL SELECT '%3', b.NUMBER, b.ENTRY_DATE, b.AMOUNT, b.DESCRIPTION, b.PERSON_ID FROM AE_BILLS b WHERE b.BRANCH_ID = ?1"
               ") s JOIN AE_PERSONS p ON p.ID = s.PERSON WHERE s.TYPE IS NOT NULL AND (?2 IS NULL OR p.PERSON_TYPE = ?2)")
        .arg(DocumentTypeSql(), QLatin1String(codes::CheckRegisterSource), QLatin1String(codes::BillSource));
}

// One letter; empty (or not sent) means every kind.
Variant PersonKind(ProcContext& ctx)
{
    // " vx " becomes "V": blanks go, the case is raised and only the first letter counts.
    const QString kind = ctx.Param("PersonType").ToString().trimmed().toUpper();
    return kind.isEmpty() ? Variant::Null() : Variant(kind.left(1));
}

// A code without a description is shown as it is, so its type can still be picked.
QString SourceTypeText(const QString& code)
{
    for (const codes::CodeRow& row : codes::SourceTypes())
        if (code == QLatin1String(row.Code))
            return QString::fromLatin1(row.Description);
    return code;
}

// "mm/dd/yyyy, amount[, memo]": what tells two documents of one person apart.
QString Description(const Variant& day, const Variant& amount, const Variant& memo)
{
    // Parts are collected first and joined last, so a missing one leaves no stray comma: without a
    // day the text is "120.00, rent".
    QStringList parts;
    if (!day.IsEmptyOrNull())
        parts << FormatMDY(day.ToDouble());
    // The amount arrives as the raw integer of a Currency, which is why it goes through FromRaw;
    // read as a plain number it would be wrongly scaled.
    if (!amount.IsEmptyOrNull())
        parts << Currency::FromRaw(amount.ToInt64()).ToFixed(2);
    // Documents carry a Null memo in SourcesSql, so only checks and bills can get this third part.
    if (!memo.IsEmptyOrNull() && !memo.ToString().trimmed().isEmpty())
        parts << memo.ToString().trimmed();
    return parts.join(QStringLiteral(", "));
}

// Lists just the types that have at least one source for this company and kind of person. The TYPE
// code of a row is what SourceItems takes as "SourceType".
void SourceItemTypes(ProcContext& ctx)
{
    const db::ResultTable found = ctx.Query(QStringLiteral("SELECT DISTINCT TYPE FROM (%1) s").arg(SourcesSql()),
                                            {ctx.Param("branch_id"), PersonKind(ctx)});
    db::ResultTable out;
    out.Fields = {{QStringLiteral("DOCUMENT"), FieldType::String, 40}, {QStringLiteral("TYPE"), FieldType::String, 4}};
    for (const QVector<Variant>& row : found.Rows)
        out.Rows.append({SourceTypeText(row[0].ToString()), row[0].ToString()});
    // Sorted here and not in SQL, because the database knows only the codes and the order should
    // follow the descriptions.
    std::sort(out.Rows.begin(), out.Rows.end(),
              [](const QVector<Variant>& a, const QVector<Variant>& b) { return a[0].ToString() < b[0].ToString(); });
    ctx.AddResultSet(std::move(out));
}

void SourceItems(ProcContext& ctx)
{
    // The type is ?3, since ?1 and ?2 are already used inside SourcesSql. Rows with the same
    // number follow each other by person name.
    const db::ResultTable found =
        ctx.Query(QStringLiteral("SELECT CAST(NUMBER AS TEXT), CAST(PERSON_ID AS INTEGER), CAST(NAME AS TEXT), CAST(DAY AS REAL),"
                                 " CAST(AMOUNT AS INTEGER), CAST(MEMO AS TEXT), CAST(PERSON_TYPE AS TEXT) FROM (%1) s"
                                 " WHERE TYPE = ?3 ORDER BY NUMBER, NAME")
                      .arg(SourcesSql()),
                  {ctx.Param("branch_id"), PersonKind(ctx), ctx.Param("SourceType").ToString().trimmed()});
    db::ResultTable out;
    out.Fields = {{QStringLiteral("SOURCE_NUMBER"), FieldType::String, 40},
                  {QStringLiteral("ID"), FieldType::Integer},
                  {QStringLiteral("NAME"), FieldType::String, 100},
                  {QStringLiteral("DESCRIPTION"), FieldType::String, 255},
                  {QStringLiteral("PERSON_TYPE"), FieldType::String, 2}};
    // The indexes follow the SELECT list above: 3, 4 and 5 are day, amount and memo, folded into
    // one description. A source without a number keeps a Null there and does not become an empty
    // text.
    for (const QVector<Variant>& row : found.Rows)
        out.Rows.append({row[0].IsEmptyOrNull() ? Variant::Null() : Variant(row[0].ToString()), int(row[1].ToInt64()),
                         row[2].ToString(), Description(row[3], row[4], row[5]), row[6].ToString()});
    ctx.AddResultSet(std::move(out));
}

}  // namespace

// Both procedures must go on using SourcesSql with the same company and kind, or the first would
// offer types for which the second finds nothing.
void RegisterPersonSourceProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    catalog.Register(QStringLiteral("ae_br_person_source_item_types"),
                     {InParam("@PersonType", FieldType::String, null), InParam("@branch_id", FieldType::Integer, null)},
                     SourceItemTypes);
    catalog.Register(QStringLiteral("ae_br_person_source_items"),
                     {InParam("@PersonType", FieldType::String, null), InParam("@SourceType", FieldType::String, null),
                      InParam("@branch_id", FieldType::Integer, null)},
                     SourceItems);
}

}  // namespace lw::schema
