#include "ValidatorFixture.h"

#include "documents/ValidatorChecks.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "objmodel/EzAggregableObjectReference.h"
#include "objmodel/EzPropertyPath.h"
#include "platform/db/Command.h"
#include "platform/db/embedded/ProcContext.h"
#include "schema/ClassMetadata.h"
#include "schema/DocumentValidatorMethods.h"
#include "schema/Schema.h"

#include <QDate>

namespace {

using lw::schema::ClassSpec;
using lw::schema::LinkSpec;

// Stand-ins for the document family's, persons' and accounts' tables and
// classes, until the schema has them: tables as the document family names
// them, classes prefixed "VT", links named as documents read them.
struct StandIn {
    const char* Class;
    const char* Table;
    QVector<std::pair<const char*, const char*>> Fields;   // field, column SQL ("NAME TYPE")
    QVector<LinkSpec> MasterLinks;
    QVector<LinkSpec> DetailLinks;
};

LinkSpec Refers(const char* name, const char* target, const char* field)
{
    return {QString::fromLatin1(name), QString::fromLatin1(target), QString::fromLatin1(field), QStringLiteral("ObjectID"),
            QString(), QStringLiteral("R"), QString()};
}

LinkSpec Lines(const char* name, const char* target, const char* detailField)
{
    return {QString::fromLatin1(name), QString::fromLatin1(target), QStringLiteral("ObjectID"),
            QString::fromLatin1(detailField), QStringLiteral("$Parent"), QStringLiteral("V"), QString()};
}

const char* const Kinds[][2] = {{"CDEPO", "VTPO"},
                                {"CDESO", "VTSO"},
                                {"CDEInvoice", "VTInvoice"},
                                {"CDEPOReceipt", "VTPOReceipt"},
                                {"CDEJournalEntry", "VTJournalEntry"},
                                {"CDEReturnPO", "VTReturnPO"},
                                {"CDEReturnPOReceipt", "VTReturnPOReceipt"},
                                {"CDEReturnSO", "VTReturnSO"},
                                {"CDEBill", "VTBill"},
                                {"CDECreditMemo", "VTCreditMemo"}};

QVector<StandIn> StandIns()
{
    const std::pair<const char*, const char*> key{"ObjectID", "ID INTEGER PRIMARY KEY AUTOINCREMENT"};
    const std::pair<const char*, const char*> document{"DocumentID", "DOCUMENT_ID INT"};
    QVector<StandIn> s = {
        {"VTPerson", "VT_PERSONS",
         {key, {"$ClassName", "CLASS_NAME VARCHAR(40)"}, {"Name", "NAME VARCHAR(40)"},
          {"OwnerCompanyID", "OWNER_COMPANY_ID INT"}},
         {Refers("OwnerCompany", "CAECompany", "OwnerCompanyID"),
          {"Customer", "VTCustomer", "ObjectID", "ObjectID", "", "R", ""}},
         {}},
        {"VTCustomer", "VT_CUSTOMERS",
         {key, {"UseCreditLock", "USE_CREDIT_LOCK BIT NOT NULL DEFAULT 0"},
          {"UseCreditLimit", "USE_CREDIT_LIMIT BIT NOT NULL DEFAULT 0"}, {"CreditLimit", "CREDIT_LIMIT MONEY"},
          {"Status", "STATUS INT NOT NULL DEFAULT 1"}},
         {},
         {}},
        {"VTAccount", "VT_ACCOUNTS", {key, {"AccountType", "ACCOUNT_TYPE VARCHAR(2)"}}, {}, {}},
        {"VTTerms", "DE_TERMS", {key, {"Description", "DESCRIPTION VARCHAR(40)"}}, {}, {}},
        {"VTShipVia", "DE_SHIP_VIA", {key, {"Description", "DESCRIPTION VARCHAR(40)"}}, {}, {}},
        {"VTTaxJurisdiction", "DE_TAX_JURISDICTIONS", {key, {"Status", "STATUS INT NOT NULL DEFAULT 1"}}, {}, {}},
        {"VTTaxCode", "DE_TAX_CODES", {key, {"Code", "CODE VARCHAR(20)"}, {"IsTaxable", "IS_TAXABLE BIT NOT NULL DEFAULT 1"}}, {}, {}},
        {"VTUom", "DE_UOMS", {key, {"Name", "NAME VARCHAR(20)"}}, {}, {}},
        {"VTItem", "DE_ITEMS", {key, {"$ClassName", "CLASS_NAME VARCHAR(40)"}, {"Number", "NUMBER VARCHAR(30)"}}, {},
         {Lines("$CDEMeasurableItem", "VTMeasurableItem", "ItemID")}},
        {"VTMeasurableItem", "DE_MEASURABLE_ITEMS", {key, {"ItemID", "ITEM_ID INT"}, {"UomID", "UOM_ID INT"}},
         {Refers("Uom", "VTUom", "UomID")}, {Lines("$CDEInventoryItem", "VTInventoryItem", "MeasurableItemID")}},
        {"VTInventoryItem", "DE_INVENTORY_ITEMS", {key, {"MeasurableItemID", "MEASURABLE_ITEM_ID INT"}}, {},
         {Lines("$CDEBranchInventoryItem", "VTBranchInventoryItem", "InventoryItemID")}},
        {"VTBranchInventoryItem", "DE_BRANCH_INVENTORY_ITEMS",
         {key, {"InventoryItemID", "INVENTORY_ITEM_ID INT"}, {"QtyOnHand", "QTY_ON_HAND DECIMAL(18,4)"}}, {}, {}},
        {"VTDocument", "DE_DOCUMENTS",
         {key, {"$ClassName", "CLASS_NAME VARCHAR(40)"}, {"Number", "NUMBER VARCHAR(30)"}, {"Date", "DOC_DATE DATETIME"},
          {"PersonID", "PERSON_ID INT"}, {"CompanyID", "COMPANY_ID INT"}, {"TotalAmount", "TOTAL_AMOUNT MONEY"}},
         {Refers("Person", "VTPerson", "PersonID"), Refers("Company", "CAECompany", "CompanyID")},
         {Lines("SrcRelations", "VTDocRelation", "DocumentID")}},
        {"VTDocRelation", "DE_DOC_RELATIONS",
         {key, {"DocumentID", "DOCUMENT_ID INT"}, {"DestinationDocumentID", "DESTINATION_DOCUMENT_ID INT"}},
         {Refers("DestinationDocument", "VTDocument", "DestinationDocumentID")}, {}},
        {"VTJournalOperation", "DE_JOURNAL_OPERATIONS", {key, {"Description", "DESCRIPTION VARCHAR(60)"}}, {},
         {Lines("Transactions", "VTJournalEntryLine", "OperationID")}},
    };
    for (const auto& kind : Kinds)
        s[12].DetailLinks.append({QString::fromLatin1(kind[0]), QString::fromLatin1(kind[1]), QStringLiteral("ObjectID"),
                                  QStringLiteral("DocumentID"), QString(), QStringLiteral("R"), QString()});

    const LinkSpec doc = Refers("Document", "VTDocument", "DocumentID");
    const QVector<std::pair<const char*, const char*>> customerHeader = {
        key, document, {"CustomerAddress", "CUSTOMER_ADDRESS VARCHAR(80)"}, {"ShipToAddress", "SHIP_TO_ADDRESS VARCHAR(80)"},
        {"ShipViaID", "SHIP_VIA_ID INT"}, {"TermsID", "TERMS_ID INT"}, {"TaxJurisdictionID", "TAX_JURISDICTION_ID INT"}};
    const QVector<LinkSpec> customerLinks = {doc, Refers("ShipVia", "VTShipVia", "ShipViaID"),
                                             Refers("Terms", "VTTerms", "TermsID"),
                                             Refers("TaxJurisdiction", "VTTaxJurisdiction", "TaxJurisdictionID")};
    const std::pair<const char*, const char*> terms{"TermsID", "TERMS_ID INT"};
    s += {
        {"VTSO", "DE_SOS", customerHeader, customerLinks, {Lines("Details", "VTSODetail", "SOID")}},
        {"VTInvoice", "DE_INVOICES", customerHeader, customerLinks, {Lines("Details", "VTInvoiceDetail", "InvoiceID")}},
        {"VTReturnSO", "DE_RETURN_SOS", customerHeader, customerLinks, {Lines("Details", "VTReturnSODetail", "ReturnSOID")}},
        {"VTCreditMemo", "DE_CREDIT_MEMOS", customerHeader, customerLinks,
         {Lines("Details", "VTCreditMemoDetail", "CreditMemoID")}},
        {"VTPO", "DE_POS",
         {key, document, {"VendorAddress", "VENDOR_ADDRESS VARCHAR(80)"}, {"ShipToAddress", "SHIP_TO_ADDRESS VARCHAR(80)"}, terms},
         {doc, Refers("Terms", "VTTerms", "TermsID")}, {Lines("Details", "VTPODetail", "POID")}},
        {"VTPOReceipt", "DE_PO_RECEIPTS", {key, document}, {doc},
         {Lines("POReceiptDetails", "VTPOReceiptDetail", "ReceiptID")}},
        {"VTReturnPO", "DE_RETURN_POS",
         {key, document, {"BillToName", "BILL_TO_NAME VARCHAR(80)"}, {"BillToAddress", "BILL_TO_ADDRESS VARCHAR(80)"},
          {"VendorName", "VENDOR_NAME VARCHAR(80)"}, {"VendorAddress", "VENDOR_ADDRESS VARCHAR(80)"}, terms},
         {doc, Refers("Terms", "VTTerms", "TermsID")}, {Lines("Details", "VTReturnPODetail", "ReturnPOID")}},
        {"VTReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", {key, document}, {doc},
         {Lines("Details", "VTReturnPOReceiptDetail", "ReturnPOReceiptID")}},
        {"VTBill", "DE_BILLS", {key, document, {"Memo", "MEMO VARCHAR(80)"}, terms},
         {doc, Refers("Terms", "VTTerms", "TermsID")}, {Lines("Details", "VTBillDetail", "BillID")}},
        {"VTJournalEntry", "DE_JOURNAL_ENTRIES", {key, document, {"OperationID", "OPERATION_ID INT"}},
         {doc, Refers("Operation", "VTJournalOperation", "OperationID")}, {}},

        {"VTSODetail", "DE_SO_LINES",
         {key, {"SOID", "SOID INT"}, {"ItemID", "ITEM_ID INT"}, {"SaleUomID", "SALE_UOM_ID INT"},
          {"SaleUomRatio", "SALE_UOM_RATIO INT"}, {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Price", "PRICE MONEY"},
          {"TaxCodeID", "TAX_CODE_ID INT"}},
         {Refers("Item", "VTItem", "ItemID"), Refers("SaleUom", "VTUom", "SaleUomID"), Refers("TaxCode", "VTTaxCode", "TaxCodeID")},
         {}},
        {"VTInvoiceDetail", "DE_INVOICE_LINES",
         {key, {"InvoiceID", "INVOICE_ID INT"}, {"SOLineItemID", "SO_LINE_ITEM_ID INT"},
          {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Price", "PRICE MONEY"}, {"TaxCodeID", "TAX_CODE_ID INT"}},
         {Refers("SOLineItem", "VTSODetail", "SOLineItemID"), Refers("TaxCode", "VTTaxCode", "TaxCodeID")}, {}},
        {"VTReturnSODetail", "DE_RETURN_SO_LINES",
         {key, {"ReturnSOID", "RETURN_SOID INT"}, {"InvoiceLineItemID", "INVOICE_LINE_ITEM_ID INT"}, {"UomID", "UOM_ID INT"},
          {"Ratio", "RATIO INT"}, {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Price", "PRICE MONEY"},
          {"TaxCodeID", "TAX_CODE_ID INT"}},
         {Refers("InvoiceLineItem", "VTInvoiceDetail", "InvoiceLineItemID"), Refers("Uom", "VTUom", "UomID"),
          Refers("TaxCode", "VTTaxCode", "TaxCodeID")},
         {}},
        {"VTCreditMemoDetail", "DE_CREDIT_MEMO_LINES",
         {key, {"CreditMemoID", "CREDIT_MEMO_ID INT"}, {"ReturnSOLineItemID", "RETURN_SO_LINE_ITEM_ID INT"},
          {"Qty", "QTY DECIMAL(18,4)"}, {"Price", "PRICE MONEY"}, {"TaxCodeID", "TAX_CODE_ID INT"}},
         {Refers("ReturnSOLineItem", "VTReturnSODetail", "ReturnSOLineItemID"), Refers("TaxCode", "VTTaxCode", "TaxCodeID")},
         {}},
        {"VTPODetail", "DE_PO_LINES",
         {key, {"POID", "POID INT"}, {"ItemID", "ITEM_ID INT"}, {"PurchaseUomID", "PURCHASE_UOM_ID INT"},
          {"PurchaseUomRatio", "PURCHASE_UOM_RATIO INT"}, {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Cost", "COST MONEY"}},
         {Refers("Item", "VTItem", "ItemID"), Refers("PurchaseUom", "VTUom", "PurchaseUomID")}, {}},
        {"VTPOReceiptDetail", "DE_PO_RECEIPT_LINES",
         {key, {"ReceiptID", "RECEIPT_ID INT"}, {"POLineItemID", "PO_LINE_ITEM_ID INT"},
          {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Cost", "COST MONEY"}},
         {Refers("POLineItem", "VTPODetail", "POLineItemID")}, {}},
        {"VTReturnPODetail", "DE_RETURN_PO_LINES",
         {key, {"ReturnPOID", "RETURN_POID INT"}, {"POReceiptLineItemID", "PO_RECEIPT_LINE_ITEM_ID INT"},
          {"UomID", "UOM_ID INT"}, {"Ratio", "RATIO INT"}, {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Cost", "COST MONEY"}},
         {Refers("POReceiptLineItem", "VTPOReceiptDetail", "POReceiptLineItemID"), Refers("Uom", "VTUom", "UomID")}, {}},
        {"VTReturnPOReceiptDetail", "DE_RETURN_PO_RECEIPT_LINES",
         {key, {"ReturnPOReceiptID", "RETURN_PO_RECEIPT_ID INT"}, {"ReturnPOLineItemID", "RETURN_PO_LINE_ITEM_ID INT"},
          {"Quantity", "QUANTITY DECIMAL(18,4)"}, {"Cost", "COST MONEY"}},
         {Refers("ReturnPOLineItem", "VTReturnPODetail", "ReturnPOLineItemID")}, {}},
        {"VTBillDetail", "DE_BILL_LINES",
         {key, {"BillID", "BILL_ID INT"}, {"AccountID", "ACCOUNT_ID INT"}, {"Amount", "AMOUNT MONEY"}},
         {Refers("Account", "VTAccount", "AccountID")}, {}},
        {"VTJournalEntryLine", "DE_JOURNAL_ENTRY_LINES",
         {key, {"OperationID", "OPERATION_ID INT"}, {"AccountID", "ACCOUNT_ID INT"}, {"DebitAmount", "DEBIT_AMOUNT MONEY"},
          {"CreditAmount", "CREDIT_AMOUNT MONEY"}, {"PersonID", "PERSON_ID INT"}},
         {Refers("Account", "VTAccount", "AccountID"), Refers("Person", "VTPerson", "PersonID")}, {}},
    };
    return s;
}

}  // namespace

lw::Currency Money(double value)
{
    return lw::Currency::FromDouble(value);
}

QString ValidatorTest::ClassOf(const QString& documentClass)
{
    for (const auto& kind : Kinds)
        if (documentClass == QLatin1String(kind[0]))
            return QString::fromLatin1(kind[1]);
    return documentClass;
}

void ValidatorTest::SetUp()
{
    auto catalog = std::make_shared<lw::db::embedded::ProcCatalog>();
    lw::schema::RegisterProcedures(*catalog);
    // Stands in for the fiscal-year check: 1 when an open period of the company holds the date.
    catalog->Register(QStringLiteral("vt_is_valid_date_for_fiscal_years"),
                      {lw::db::embedded::InParam(QStringLiteral("@company_id"), lw::db::FieldType::Integer, Variant::Null()),
                       lw::db::embedded::InParam(QStringLiteral("@date"), lw::db::FieldType::DateTime, Variant::Null())},
                      [](lw::db::embedded::ProcContext& ctx) {
                          const Variant n = ctx.Scalar(
                              QStringLiteral("SELECT COUNT(*) FROM VT_OPEN_PERIODS WHERE COMPANY_ID = ? AND ? BETWEEN DATE_FROM AND DATE_TO"),
                              {ctx.Param(QStringLiteral("company_id")), ctx.Param(QStringLiteral("date"))});
                          ctx.SetReturnValue(!n.IsEmptyOrNull() && n.ToInt() > 0 ? 1 : 0);
                      });
    FDriver = std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog);
    FConnection = std::make_unique<lw::db::Connection>(FDriver);
    lw::db::ConnectionParams params;
    params.Database = QStringLiteral(":memory:");
    FConnection->Open(params);
    lw::schema::CreateTables(*FConnection);

    QVector<ClassSpec> classes;
    Exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    for (const StandIn& s : StandIns()) {
        QStringList columns;
        ClassSpec spec{QString::fromLatin1(s.Class), QString::fromLatin1(s.Table), QString(), QStringLiteral("D"),
                       QString(), {}, s.MasterLinks, s.DetailLinks};
        for (const auto& [field, sql] : s.Fields) {
            const QString column = QString::fromLatin1(sql);
            columns << column;
            spec.Fields.append(lw::schema::FieldSpec(QString::fromLatin1(field), column.section(QLatin1Char(' '), 0, 0),
                                                     QString(), QLatin1String(field) == QLatin1String("ObjectID")));
        }
        // The stand-in replaces the schema's table of that name, if it has one.
        Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(s.Table)));
        Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(s.Table), columns.join(QStringLiteral(", "))));
        classes.append(spec);
    }
    Exec(QStringLiteral("CREATE TABLE VT_OPEN_PERIODS (COMPANY_ID INT, DATE_FROM DATETIME, DATE_TO DATETIME)"));
    lw::schema::InsertClasses(*FConnection, classes);
    lw::schema::DocumentValidatorClasses names;
    names.Document = QStringLiteral("VTDocument");
    names.Customer = QStringLiteral("VTCustomer");
    names.BranchInventoryItem = QStringLiteral("VTBranchInventoryItem");
    names.Invoice = ClassOf(QStringLiteral("CDEInvoice"));
    names.Receipt = ClassOf(QStringLiteral("CDEPOReceipt"));
    names.ReturnPO = ClassOf(QStringLiteral("CDEReturnPO"));
    names.ReturnPOReceipt = ClassOf(QStringLiteral("CDEReturnPOReceipt"));
    names.ReturnSO = ClassOf(QStringLiteral("CDEReturnSO"));
    names.CreditMemo = ClassOf(QStringLiteral("CDECreditMemo"));
    lw::schema::AddDocumentValidatorMethods(*FConnection, names);
    // The stand-in answers from the fixture's open periods instead of the schema's fiscal years.
    Exec(QStringLiteral("DELETE FROM AE_BS_METHODS WHERE NAME = 'IsValidDateForFiscalYears'"
                        " AND CLASS_ID IN (SELECT ID FROM AE_BS_CLASSES WHERE NAME = 'CAECompany')"));
    lw::schema::AddClassMethod(*FConnection, QStringLiteral("CAECompany"), QStringLiteral("IsValidDateForFiscalYears"),
                               QStringLiteral("vt_is_valid_date_for_fiscal_years"),
                               {{QStringLiteral("CompanyID"), QStringLiteral("company_id"), QStringLiteral("ObjectID")},
                                {QStringLiteral("DateToCheck"), QStringLiteral("date"), QString()}});
    FProvider = std::make_unique<TEZDataProvider>(*FConnection);
    FProvider->LoadMetadata();

    // Reference data.
    const Variant company = Insert(QStringLiteral("COMPANY"), {QStringLiteral("NAME")}, {QStringLiteral("Validators Ltd")});
    Ids[QStringLiteral("Company")] = company;
    const Variant date = Variant::FromDate(lw::DateToSerial(QDate(2026, 6, 15)));
    Ids[QStringLiteral("Date")] = date;
    Exec(QStringLiteral("INSERT INTO VT_OPEN_PERIODS (COMPANY_ID, DATE_FROM, DATE_TO) VALUES (:C, :F, :T)"),
         {company, Variant::FromDate(lw::DateToSerial(QDate(2026, 1, 1))),
            Variant::FromDate(lw::DateToSerial(QDate(2026, 12, 31)))});
    auto person = [&](const QString& name, const char* cls) {
        Ids[name] = Insert(QStringLiteral("VT_PERSONS"), {QStringLiteral("CLASS_NAME"), QStringLiteral("NAME"), QStringLiteral("OWNER_COMPANY_ID")},
                           {QString::fromLatin1(cls), name, company});
        if (QLatin1String(cls) == QLatin1String("CDECustomer"))
            Insert(QStringLiteral("VT_CUSTOMERS"), {QStringLiteral("ID"), QStringLiteral("CREDIT_LIMIT")}, {Ids[name], Money(1000)});
    };
    person(QStringLiteral("Vendor"), "CDEVendor");
    person(QStringLiteral("OtherVendor"), "CDEVendor");
    person(QStringLiteral("Customer"), "CDECustomer");
    person(QStringLiteral("OtherCustomer"), "CDECustomer");
    auto one = [&](const QString& name, const QString& table, const QStringList& columns, const QVector<Variant>& values) {
        Ids[name] = Insert(table, columns, values);
    };
    const QString description = QStringLiteral("DESCRIPTION");
    one(QStringLiteral("Terms"), QStringLiteral("DE_TERMS"), {description}, {QStringLiteral("Net 30")});
    one(QStringLiteral("ShipVia"), QStringLiteral("DE_SHIP_VIA"), {description}, {QStringLiteral("Courier")});
    one(QStringLiteral("Tax"), QStringLiteral("DE_TAX_JURISDICTIONS"), {QStringLiteral("STATUS")}, {1});
    one(QStringLiteral("OtherTax"), QStringLiteral("DE_TAX_JURISDICTIONS"), {QStringLiteral("STATUS")}, {1});
    one(QStringLiteral("InactiveTax"), QStringLiteral("DE_TAX_JURISDICTIONS"), {QStringLiteral("STATUS")}, {0});
    one(QStringLiteral("Taxable"), QStringLiteral("DE_TAX_CODES"), {QStringLiteral("CODE"), QStringLiteral("IS_TAXABLE")},
        {QStringLiteral("TAX"), true});
    one(QStringLiteral("NonTaxable"), QStringLiteral("DE_TAX_CODES"), {QStringLiteral("CODE"), QStringLiteral("IS_TAXABLE")},
        {QStringLiteral("NON"), false});
    one(QStringLiteral("Each"), QStringLiteral("DE_UOMS"), {QStringLiteral("NAME")}, {QStringLiteral("EA")});
    one(QStringLiteral("Box"), QStringLiteral("DE_UOMS"), {QStringLiteral("NAME")}, {QStringLiteral("BOX")});
    const QString accountType = QStringLiteral("ACCOUNT_TYPE");
    one(QStringLiteral("Cash"), QStringLiteral("VT_ACCOUNTS"), {accountType}, {QStringLiteral("B")});
    one(QStringLiteral("Sales"), QStringLiteral("VT_ACCOUNTS"), {accountType}, {QStringLiteral("I")});
    one(QStringLiteral("Receivable"), QStringLiteral("VT_ACCOUNTS"), {accountType}, {QStringLiteral("R")});
    one(QStringLiteral("Payable"), QStringLiteral("VT_ACCOUNTS"), {accountType}, {QStringLiteral("P")});
    one(QStringLiteral("Operation"), QStringLiteral("DE_JOURNAL_OPERATIONS"), {description}, {QStringLiteral("Month end")});

    // Items: A and B stocked (base unit each, also sold by the box of 12), S a service.
    auto item = [&](const QString& name, const char* cls, const Variant& onHand) {
        Ids[name] = Insert(QStringLiteral("DE_ITEMS"), {QStringLiteral("CLASS_NAME"), QStringLiteral("NUMBER")},
                           {QString::fromLatin1(cls), name});
        const Variant measurable = Insert(QStringLiteral("DE_MEASURABLE_ITEMS"), {QStringLiteral("ITEM_ID"), QStringLiteral("UOM_ID")},
                                          {Ids[name], Ids[QStringLiteral("Each")]});
        if (onHand.IsEmptyOrNull())
            return;
        const Variant inventory = Insert(QStringLiteral("DE_INVENTORY_ITEMS"), {QStringLiteral("MEASURABLE_ITEM_ID")}, {measurable});
        Ids[name + QStringLiteral("Stock")] = Insert(QStringLiteral("DE_BRANCH_INVENTORY_ITEMS"),
                                                     {QStringLiteral("INVENTORY_ITEM_ID"), QStringLiteral("QTY_ON_HAND")},
                                                     {inventory, onHand});
    };
    item(QStringLiteral("ItemA"), "CDEBranchInventoryItem", Money(100));
    item(QStringLiteral("ItemB"), "CDEBranchInventoryItem", Money(100));
    item(QStringLiteral("ItemS"), "CDEBranchServiceItem", Variant());

    const Variant vendor = Ids[QStringLiteral("Vendor")];
    const Variant customer = Ids[QStringLiteral("Customer")];
    const Variant each = Ids[QStringLiteral("Each")];
    const Variant itemA = Ids[QStringLiteral("ItemA")];
    const QStringList customerColumns = {QStringLiteral("CUSTOMER_ADDRESS"), QStringLiteral("SHIP_TO_ADDRESS"),
                                         QStringLiteral("SHIP_VIA_ID"), QStringLiteral("TERMS_ID"),
                                         QStringLiteral("TAX_JURISDICTION_ID")};
    const QVector<Variant> customerValues = {QStringLiteral("1 Main St"), QStringLiteral("2 Dock Rd"), Ids[QStringLiteral("ShipVia")],
                                             Ids[QStringLiteral("Terms")], Ids[QStringLiteral("Tax")]};
    const Variant taxable = Ids[QStringLiteral("Taxable")];

    // Purchase chain: PO -> receipt -> return -> return receipt.
    const Variant po = AddDocument(QStringLiteral("PO"), QStringLiteral("CDEPO"), QStringLiteral("PO-1"), vendor, QStringLiteral("DE_POS"),
                                   {QStringLiteral("VENDOR_ADDRESS"), QStringLiteral("SHIP_TO_ADDRESS"), QStringLiteral("TERMS_ID")},
                                   {QStringLiteral("5 Mill Ln"), QStringLiteral("2 Dock Rd"), Ids[QStringLiteral("Terms")]});
    one(QStringLiteral("POLine1"), QStringLiteral("DE_PO_LINES"),
        {QStringLiteral("POID"), QStringLiteral("ITEM_ID"), QStringLiteral("PURCHASE_UOM_ID"), QStringLiteral("PURCHASE_UOM_RATIO"),
         QStringLiteral("QUANTITY"), QStringLiteral("COST")},
        {po, itemA, each, 1, Money(10), Money(5)});
    const Variant receipt = AddDocument(QStringLiteral("Receipt"), QStringLiteral("CDEPOReceipt"), QStringLiteral("RC-1"), vendor,
                                        QStringLiteral("DE_PO_RECEIPTS"));
    Relate(QStringLiteral("Receipt"), QStringLiteral("PO"));
    one(QStringLiteral("ReceiptLine1"), QStringLiteral("DE_PO_RECEIPT_LINES"),
        {QStringLiteral("RECEIPT_ID"), QStringLiteral("PO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"), QStringLiteral("COST")},
        {receipt, Ids[QStringLiteral("POLine1")], Money(10), Money(5)});
    const Variant returnPO = AddDocument(
        QStringLiteral("ReturnPO"), QStringLiteral("CDEReturnPO"), QStringLiteral("RP-1"), vendor, QStringLiteral("DE_RETURN_POS"),
        {QStringLiteral("BILL_TO_NAME"), QStringLiteral("BILL_TO_ADDRESS"), QStringLiteral("VENDOR_NAME"), QStringLiteral("VENDOR_ADDRESS"),
         QStringLiteral("TERMS_ID")},
        {QStringLiteral("Validators Ltd"), QStringLiteral("2 Dock Rd"), QStringLiteral("Vendor"), QStringLiteral("5 Mill Ln"),
         Ids[QStringLiteral("Terms")]});
    Relate(QStringLiteral("ReturnPO"), QStringLiteral("Receipt"));
    one(QStringLiteral("ReturnPOLine1"), QStringLiteral("DE_RETURN_PO_LINES"),
        {QStringLiteral("RETURN_POID"), QStringLiteral("PO_RECEIPT_LINE_ITEM_ID"), QStringLiteral("UOM_ID"), QStringLiteral("RATIO"),
         QStringLiteral("QUANTITY"), QStringLiteral("COST")},
        {returnPO, Ids[QStringLiteral("ReceiptLine1")], each, 1, Money(2), Money(5)});
    const Variant returnReceipt = AddDocument(QStringLiteral("ReturnPOReceipt"), QStringLiteral("CDEReturnPOReceipt"),
                                              QStringLiteral("RR-1"), vendor, QStringLiteral("DE_RETURN_PO_RECEIPTS"));
    Relate(QStringLiteral("ReturnPOReceipt"), QStringLiteral("ReturnPO"));
    one(QStringLiteral("ReturnPOReceiptLine1"), QStringLiteral("DE_RETURN_PO_RECEIPT_LINES"),
        {QStringLiteral("RETURN_PO_RECEIPT_ID"), QStringLiteral("RETURN_PO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"), QStringLiteral("COST")},
        {returnReceipt, Ids[QStringLiteral("ReturnPOLine1")], Money(2), Money(5)});

    // Sales chain: SO -> invoice -> return -> credit memo.
    const Variant so = AddDocument(QStringLiteral("SO"), QStringLiteral("CDESO"), QStringLiteral("SO-1"), customer, QStringLiteral("DE_SOS"),
                                   customerColumns, customerValues);
    one(QStringLiteral("SOLine1"), QStringLiteral("DE_SO_LINES"),
        {QStringLiteral("SOID"), QStringLiteral("ITEM_ID"), QStringLiteral("SALE_UOM_ID"), QStringLiteral("SALE_UOM_RATIO"),
         QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID")},
        {so, itemA, each, 1, Money(5), Money(10), taxable});
    const Variant invoice = AddDocument(QStringLiteral("Invoice"), QStringLiteral("CDEInvoice"), QStringLiteral("IN-1"), customer,
                                        QStringLiteral("DE_INVOICES"), customerColumns, customerValues);
    Relate(QStringLiteral("Invoice"), QStringLiteral("SO"));
    one(QStringLiteral("InvoiceLine1"), QStringLiteral("DE_INVOICE_LINES"),
        {QStringLiteral("INVOICE_ID"), QStringLiteral("SO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"), QStringLiteral("PRICE"),
         QStringLiteral("TAX_CODE_ID")},
        {invoice, Ids[QStringLiteral("SOLine1")], Money(5), Money(10), taxable});
    const Variant returnSO = AddDocument(QStringLiteral("ReturnSO"), QStringLiteral("CDEReturnSO"), QStringLiteral("RS-1"), customer,
                                         QStringLiteral("DE_RETURN_SOS"), customerColumns, customerValues);
    Relate(QStringLiteral("ReturnSO"), QStringLiteral("Invoice"));
    one(QStringLiteral("ReturnSOLine1"), QStringLiteral("DE_RETURN_SO_LINES"),
        {QStringLiteral("RETURN_SOID"), QStringLiteral("INVOICE_LINE_ITEM_ID"), QStringLiteral("UOM_ID"), QStringLiteral("RATIO"),
         QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID")},
        {returnSO, Ids[QStringLiteral("InvoiceLine1")], each, 1, Money(1), Money(10), taxable});
    const Variant memo = AddDocument(QStringLiteral("CreditMemo"), QStringLiteral("CDECreditMemo"), QStringLiteral("CM-1"), customer,
                                     QStringLiteral("DE_CREDIT_MEMOS"), customerColumns, customerValues);
    Relate(QStringLiteral("CreditMemo"), QStringLiteral("ReturnSO"));
    one(QStringLiteral("CreditMemoLine1"), QStringLiteral("DE_CREDIT_MEMO_LINES"),
        {QStringLiteral("CREDIT_MEMO_ID"), QStringLiteral("RETURN_SO_LINE_ITEM_ID"), QStringLiteral("QTY"), QStringLiteral("PRICE"),
         QStringLiteral("TAX_CODE_ID")},
        {memo, Ids[QStringLiteral("ReturnSOLine1")], Money(1), Money(10), taxable});

    // A bill and a journal entry.
    const Variant bill = AddDocument(QStringLiteral("Bill"), QStringLiteral("CDEBill"), QStringLiteral("BL-1"), vendor, QStringLiteral("DE_BILLS"),
                                     {QStringLiteral("MEMO"), QStringLiteral("TERMS_ID")},
                                     {QStringLiteral("Office rent"), Ids[QStringLiteral("Terms")]});
    one(QStringLiteral("BillLine1"), QStringLiteral("DE_BILL_LINES"),
        {QStringLiteral("BILL_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("AMOUNT")}, {bill, Ids[QStringLiteral("Cash")], Money(100)});
    AddDocument(QStringLiteral("JournalEntry"), QStringLiteral("CDEJournalEntry"), QStringLiteral("JE-1"), Variant::Null(),
                QStringLiteral("DE_JOURNAL_ENTRIES"), {QStringLiteral("OPERATION_ID")}, {Ids[QStringLiteral("Operation")]});
    const QStringList jeColumns = {QStringLiteral("OPERATION_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("DEBIT_AMOUNT"),
                                   QStringLiteral("CREDIT_AMOUNT")};
    one(QStringLiteral("JELine1"), QStringLiteral("DE_JOURNAL_ENTRY_LINES"), jeColumns,
        {Ids[QStringLiteral("Operation")], Ids[QStringLiteral("Cash")], Money(100), Variant::Null()});
    one(QStringLiteral("JELine2"), QStringLiteral("DE_JOURNAL_ENTRY_LINES"), jeColumns,
        {Ids[QStringLiteral("Operation")], Ids[QStringLiteral("Sales")], Variant::Null(), Money(100)});
}

Variant ValidatorTest::Insert(const QString& table, const QStringList& columns, const QVector<Variant>& values)
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
         values);
    return Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table));
}

Variant ValidatorTest::AddDocument(const QString& name, const QString& documentClass, const QString& number,
                                   const Variant& person, const QString& table, const QStringList& columns,
                                   const QVector<Variant>& values)
{
    const Variant common = Insert(QStringLiteral("DE_DOCUMENTS"),
                                  {QStringLiteral("CLASS_NAME"), QStringLiteral("NUMBER"), QStringLiteral("DOC_DATE"),
                                   QStringLiteral("PERSON_ID"), QStringLiteral("COMPANY_ID"), QStringLiteral("TOTAL_AMOUNT")},
                                  {documentClass, number, Ids[QStringLiteral("Date")], person, Ids[QStringLiteral("Company")], Money(50)});
    Ids[name + QStringLiteral("Document")] = common;
    Ids[name] = Insert(table, QStringList{QStringLiteral("DOCUMENT_ID")} + columns, QVector<Variant>{common} + values);
    return Ids[name];
}

void ValidatorTest::Relate(const QString& name, const QString& source)
{
    Insert(QStringLiteral("DE_DOC_RELATIONS"), {QStringLiteral("DOCUMENT_ID"), QStringLiteral("DESTINATION_DOCUMENT_ID")},
           {Ids[name + QStringLiteral("Document")], Ids[source + QStringLiteral("Document")]});
}

std::unique_ptr<TEzAggregableObject> ValidatorTest::Load(const QString& documentClass, const QString& idName)
{
    auto object = TEzAggregableObject::Create(Provider(), ClassOf(documentClass));
    object->SetObjectID(Ids.value(idName));
    return object;
}

QString ValidatorTest::Describe(const TValidationMessage* m, TEzAggregableObject* document, const QString& linesPath)
{
    int line = -1;
    if (m->ObjectReference()) {
        line = -2;
        TEzAggregableObjectCollection* lines = GetPropertyByPath(document, linesPath)->GetAsCollection();
        for (int i = 0; i < lines->GetCount(); ++i)
            if (lines->GetItem(i)->GetReference() == m->ObjectReference())
                line = i;
    }
    return QStringLiteral("%1|%2|%3|%4|%5").arg(m->Kind()).arg(m->PropertyPath(), m->Title(), m->Text()).arg(line);
}

QStringList ValidatorTest::Messages(const TDocumentValidator& validator, TEzAggregableObject* document,
                                    const QString& linesPath)
{
    QStringList out;
    for (int i = 0; i < validator.MessageCount(); ++i)
        out << Describe(validator.GetMessage(i), document, linesPath);
    return out;
}

int ValidatorTest::Marked(TEzAggregableObject* object, const QString& path)
{
    return (GetPropertyByPath(object, path)->Flags() & TDocumentValidator::InvalidMark) ? 1 : 0;
}
