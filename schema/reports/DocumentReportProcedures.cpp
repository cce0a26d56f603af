// The sources of the printed documents: per kind a header (the company, the person,
// the stored totals) and its lines, one column set for every kind, Null where a kind
// has none. Totals are what the document stored (and posted), never recomputed here.
#include "schema/ledger/LedgerSupport.h"
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

namespace lw::schema {

namespace {

// A kind as its printout reads it. Header expressions see the common record `d`, the
// kind's header `k` and the person `p`; line expressions see the line `ln` and the
// kind's joins (KindSql), which reach the item (`it`) and the unit (`u`) through the
// lines a line was made from.
struct PrintedKind {
    const char* Report;          // "de_" + Report is the definition
    const char* Class;
    const char* HeaderTable;
    const char* PersonName;
    const char* PersonAddress;
    const char* ShipTo;
    const char* Terms;           // the header's terms id, or NULL
    const char* ShipVia;
    const char* Subtotal;
    const char* Tax;
    const char* LineTable;
    const char* HeaderKey;       // the lines' column holding the header's id
    const char* Quantity;
    const char* Price;
    const char* TaxCode;         // the line's tax code id, or NULL
};

// A postal address on one line, Null when it has nothing.
const char* const AddressOf = "NULLIF(TRIM(COALESCE(%1.ADDRESS_LINE || ', ', '') || COALESCE(%1.CITY, '')"
                              " || COALESCE(' ' || %2.LOCATION_CODE, '') || COALESCE(' ' || %1.POSTAL_CODE, ''), ' ,'), '')";

const char* const PersonBillTo = "PERSON_BILL_TO";   // replaced by the person's own address
const char* const SalesSubtotal = "k.SUBTOTAL";
const char* const SalesTax = "k.TAX_AMOUNT";
// Purchase kinds carry no tax: their subtotal is the stored total.
const char* const PurchaseSubtotal = "d.TOTAL_AMOUNT";

// The sales chain: an order line holds the item; an invoice line reaches it through
// its order line, a return through the invoice line, a credit memo through the return.
const char* const FromSO = " LEFT JOIN DE_ITEMS it ON it.ID = so.ITEM_ID LEFT JOIN DE_UOMS u ON u.ID = %1";
const char* const FromPO = " LEFT JOIN DE_ITEMS it ON it.ID = po.ITEM_ID LEFT JOIN DE_UOMS u ON u.ID = %1";

QString Joins(const char* chain, const char* base, const char* unit)
{
    return QString::fromLatin1(chain) + QString::fromLatin1(base).arg(QLatin1String(unit));
}

struct KindSql {
    PrintedKind Kind;
    QString LineJoins;
};

QVector<KindSql> Kinds()
{
    const char* sales = "p.NAME";
    const QVector<KindSql> kinds = {
        {{"purchase_order", "CDEPO", "DE_POS", sales, "k.VENDOR_ADDRESS", "k.SHIP_TO_ADDRESS", "k.TERMS_ID", "NULL",
          PurchaseSubtotal, "NULL", "DE_PO_LINES", "POID", "ln.QUANTITY", "ln.COST", "NULL"},
         Joins(" LEFT JOIN DE_PO_LINES po ON po.ID = ln.ID", FromPO, "po.PURCHASE_UOM_ID")},
        {{"sales_order", "CDESO", "DE_SOS", sales, "k.CUSTOMER_ADDRESS", "k.SHIP_TO_ADDRESS", "k.TERMS_ID", "k.SHIP_VIA_ID",
          SalesSubtotal, SalesTax, "DE_SO_LINES", "SOID", "ln.QUANTITY", "ln.PRICE", "ln.TAX_CODE_ID"},
         Joins(" LEFT JOIN DE_SO_LINES so ON so.ID = ln.ID", FromSO, "so.SALE_UOM_ID")},
        {{"invoice", "CDEInvoice", "DE_INVOICES", sales, "k.CUSTOMER_ADDRESS", "k.SHIP_TO_ADDRESS", "k.TERMS_ID", "k.SHIP_VIA_ID",
          SalesSubtotal, SalesTax, "DE_INVOICE_LINES", "INVOICE_ID", "ln.QUANTITY", "ln.PRICE", "ln.TAX_CODE_ID"},
         Joins(" LEFT JOIN DE_SO_LINES so ON so.ID = ln.SO_LINE_ITEM_ID", FromSO, "so.SALE_UOM_ID")},
        {{"receipt", "CDEPOReceipt", "DE_PO_RECEIPTS", sales, PersonBillTo, "NULL", "NULL", "NULL", PurchaseSubtotal, "NULL",
          "DE_PO_RECEIPT_LINES", "RECEIPT_ID", "ln.QUANTITY", "ln.COST", "NULL"},
         Joins(" LEFT JOIN DE_PO_LINES po ON po.ID = ln.PO_LINE_ITEM_ID", FromPO, "po.PURCHASE_UOM_ID")},
        {{"return_po", "CDEReturnPO", "DE_RETURN_POS", "COALESCE(k.VENDOR_NAME, p.NAME)", "k.VENDOR_ADDRESS", "NULL", "k.TERMS_ID",
          "NULL", PurchaseSubtotal, "NULL", "DE_RETURN_PO_LINES", "RETURN_POID", "ln.QUANTITY", "ln.COST", "NULL"},
         Joins(" LEFT JOIN DE_PO_RECEIPT_LINES rc ON rc.ID = ln.PO_RECEIPT_LINE_ITEM_ID LEFT JOIN DE_PO_LINES po ON po.ID = rc.PO_LINE_ITEM_ID",
               FromPO, "COALESCE(ln.UOM_ID, po.PURCHASE_UOM_ID)")},
        {{"return_so", "CDEReturnSO", "DE_RETURN_SOS", sales, "k.CUSTOMER_ADDRESS", "k.SHIP_TO_ADDRESS", "k.TERMS_ID", "k.SHIP_VIA_ID",
          SalesSubtotal, SalesTax, "DE_RETURN_SO_LINES", "RETURN_SOID", "ln.QUANTITY", "ln.PRICE", "ln.TAX_CODE_ID"},
         Joins(" LEFT JOIN DE_INVOICE_LINES il ON il.ID = ln.INVOICE_LINE_ITEM_ID LEFT JOIN DE_SO_LINES so ON so.ID = il.SO_LINE_ITEM_ID",
               FromSO, "COALESCE(ln.UOM_ID, so.SALE_UOM_ID)")},
        {{"credit_memo", "CDECreditMemo", "DE_CREDIT_MEMOS", sales, "k.CUSTOMER_ADDRESS", "k.SHIP_TO_ADDRESS", "k.TERMS_ID",
          "k.SHIP_VIA_ID", SalesSubtotal, SalesTax, "DE_CREDIT_MEMO_LINES", "CREDIT_MEMO_ID", "ln.QTY", "ln.PRICE",
          "ln.TAX_CODE_ID"},
         Joins(" LEFT JOIN DE_RETURN_SO_LINES rs ON rs.ID = ln.RETURN_SO_LINE_ITEM_ID LEFT JOIN DE_INVOICE_LINES il ON il.ID = rs.INVOICE_LINE_ITEM_ID"
               " LEFT JOIN DE_SO_LINES so ON so.ID = il.SO_LINE_ITEM_ID",
               FromSO, "COALESCE(rs.UOM_ID, so.SALE_UOM_ID)")},
        {{"return_po_receipt", "CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", sales, PersonBillTo, "NULL", "NULL", "NULL",
          PurchaseSubtotal, "NULL", "DE_RETURN_PO_RECEIPT_LINES", "RETURN_PO_RECEIPT_ID", "ln.QUANTITY", "ln.COST", "NULL"},
         Joins(" LEFT JOIN DE_RETURN_PO_LINES rp ON rp.ID = ln.RETURN_PO_LINE_ITEM_ID"
               " LEFT JOIN DE_PO_RECEIPT_LINES rc ON rc.ID = rp.PO_RECEIPT_LINE_ITEM_ID LEFT JOIN DE_PO_LINES po ON po.ID = rc.PO_LINE_ITEM_ID",
               FromPO, "COALESCE(rp.UOM_ID, po.PURCHASE_UOM_ID)")},
    };
    return kinds;
}

// The one document of the kind with that id in the company set: its header row.
void Header(ProcContext& ctx, const PrintedKind& kind, const QVector<int>& companies, const Variant& document, bool logo)
{
    const QString personAddress = qstrcmp(kind.PersonAddress, PersonBillTo) == 0
                                      ? QString::fromLatin1(AddressOf).arg(QStringLiteral("pa"), QStringLiteral("pl"))
                                      : QString::fromLatin1(kind.PersonAddress);
    db::ResultTable header = ctx.Query(
        QStringLiteral("SELECT co.NAME AS COMPANY_NAME, %1 AS COMPANY_ADDRESS, co.PHONE AS COMPANY_PHONE,"
                       " CASE WHEN ?2 = 1 THEN co.LOGOTYPE END AS LOGOTYPE, d.NUMBER AS NUMBER, d.DOC_DATE AS DATE,"
                       " %2 AS PERSON_NAME, %3 AS PERSON_ADDRESS, %4 AS SHIP_TO_ADDRESS, t.DESCRIPTION AS TERMS,"
                       " sv.DESCRIPTION AS SHIP_VIA, %5 AS SUBTOTAL, %6 AS TAX, d.TOTAL_AMOUNT AS TOTAL"
                       " FROM DE_DOCUMENTS d JOIN %7 k ON k.DOCUMENT_ID = d.ID JOIN COMPANY co ON co.ID = d.COMPANY_ID"
                       " LEFT JOIN DE_ADDRESSES ca ON ca.ID = co.BILL_ADDRESS_ID LEFT JOIN DE_LOCATIONS cl ON cl.ID = ca.LOCATION_ID"
                       " LEFT JOIN AE_PERSONS p ON p.ID = d.PERSON_ID"
                       " LEFT JOIN DE_ADDRESSES pa ON pa.ID = p.ADDRESS_ID LEFT JOIN DE_LOCATIONS pl ON pl.ID = pa.LOCATION_ID"
                       " LEFT JOIN DE_TERMS t ON t.ID = %8 LEFT JOIN DE_SHIP_VIA sv ON sv.ID = %9"
                       " WHERE d.ID = ?1 AND d.CLASS_NAME = ?3 AND d.COMPANY_ID IN (%10) ORDER BY k.ID LIMIT 1")
            .arg(QString::fromLatin1(AddressOf).arg(QStringLiteral("ca"), QStringLiteral("cl")), QLatin1String(kind.PersonName),
                 personAddress, QLatin1String(kind.ShipTo), QLatin1String(kind.Subtotal), QLatin1String(kind.Tax),
                 QLatin1String(kind.HeaderTable), QLatin1String(kind.Terms), QLatin1String(kind.ShipVia))
            .arg(SqlIdList(companies)),
        {document, logo ? 1 : 0, QString::fromLatin1(kind.Class)});
    TypeColumns(header, {{"COMPANY_NAME", FieldType::String}, {"COMPANY_ADDRESS", FieldType::String},
                         {"COMPANY_PHONE", FieldType::String}, {"NUMBER", FieldType::String}, {"DATE", FieldType::DateTime},
                         {"PERSON_NAME", FieldType::String}, {"PERSON_ADDRESS", FieldType::String},
                         {"SHIP_TO_ADDRESS", FieldType::String}, {"TERMS", FieldType::String}, {"SHIP_VIA", FieldType::String},
                         {"SUBTOTAL", FieldType::Currency}, {"TAX", FieldType::Currency}, {"TOTAL", FieldType::Currency}});
    ctx.AddResultSet(std::move(header));
}

// The lines of that document, in the order they were entered.
void Lines(ProcContext& ctx, const KindSql& kind, const QVector<int>& companies, const Variant& document)
{
    const PrintedKind& k = kind.Kind;
    db::ResultTable lines = ctx.Query(
        QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY ln.ID) AS LINE_NO, it.NUMBER AS ITEM_NUMBER, it.DESCRIPTION AS DESCRIPTION,"
                       " %1 AS QUANTITY, u.NAME AS UNIT, u.NAME AS UOM, %2 AS PRICE, tc.CODE AS TAX_CODE, ln.AMOUNT AS AMOUNT"
                       " FROM DE_DOCUMENTS d JOIN %3 k ON k.DOCUMENT_ID = d.ID JOIN %4 ln ON ln.%5 = k.ID%6"
                       " LEFT JOIN DE_TAX_CODES tc ON tc.ID = %7"
                       " WHERE d.ID = ?1 AND d.CLASS_NAME = ?2 AND d.COMPANY_ID IN (%8) ORDER BY ln.ID")
            .arg(QLatin1String(k.Quantity), QLatin1String(k.Price), QLatin1String(k.HeaderTable), QLatin1String(k.LineTable),
                 QLatin1String(k.HeaderKey), kind.LineJoins, QLatin1String(k.TaxCode), SqlIdList(companies)),
        {document, QString::fromLatin1(k.Class)});
    // QUANTITY is the line's own column, typed by the layer as its DECIMAL. UOM repeats
    // UNIT for the layouts, whose expressions read "UNIT" as a keyword.
    TypeColumns(lines, {{"LINE_NO", FieldType::Integer}, {"ITEM_NUMBER", FieldType::String}, {"DESCRIPTION", FieldType::String},
                        {"UNIT", FieldType::String}, {"UOM", FieldType::String}, {"PRICE", FieldType::Currency},
                        {"TAX_CODE", FieldType::String}, {"AMOUNT", FieldType::Currency}});
    ctx.AddResultSet(std::move(lines));
}

// The company set and the document of a call; nullopt when an argument does not parse.
// A "document_id" that is empty or names no document of the kind gives no rows.
struct Call {
    QVector<int> Companies;
    Variant Document;
};
std::optional<Call> Read(ProcContext& ctx)
{
    const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
    if (!company)
        return std::nullopt;
    Call call{ReportCompanySet(ctx, *company, ctx.Param(QStringLiteral("show_group")).ToInt() == 1), Variant::Null()};
    const QString text = ledger::Text(ctx, "document_id");
    if (!text.isEmpty()) {
        const std::optional<int> id = ParseReportId(text);
        if (!id)
            return std::nullopt;
        call.Document = *id;
    }
    return call;
}

void Register(db::ProcCatalog& catalog, const QString& name, const KindSql& kind)
{
    QVector<db::ParamDef> header = CompanyParams();
    header.append(InParam(QStringLiteral("@show_logo"), FieldType::Integer, 0));
    header.append(InParam(QStringLiteral("@document_id"), FieldType::String, Variant::Null()));
    catalog.Register(QStringLiteral("de_report_") + name, header, [kind](ProcContext& ctx) {
        const std::optional<Call> call = Read(ctx);
        if (!call) {
            RefuseReportArguments(ctx);
            return;
        }
        Header(ctx, kind.Kind, call->Companies, call->Document, ctx.Param(QStringLiteral("show_logo")).ToInt() == 1);
        ctx.SetReturnValue(0);
    });
    QVector<db::ParamDef> lines = CompanyParams();
    lines.append(InParam(QStringLiteral("@document_id"), FieldType::String, Variant::Null()));
    catalog.Register(QStringLiteral("de_report_") + name + QStringLiteral("_lines"), lines, [kind](ProcContext& ctx) {
        const std::optional<Call> call = Read(ctx);
        if (!call) {
            RefuseReportArguments(ctx);
            return;
        }
        Lines(ctx, kind, call->Companies, call->Document);
        ctx.SetReturnValue(0);
    });
}

}  // namespace

void RegisterDocumentReportProcedures(db::ProcCatalog& catalog)
{
    for (const KindSql& kind : Kinds()) {
        Register(catalog, QString::fromLatin1(kind.Kind.Report), kind);
        // The delivery slip is the invoice printed without its prices.
        if (qstrcmp(kind.Kind.Report, "invoice") == 0)
            Register(catalog, QStringLiteral("delivery_slip"), kind);
    }
}

}  // namespace lw::schema
