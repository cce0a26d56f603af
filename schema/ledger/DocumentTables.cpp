// The document family's tables and class metadata, described once: each class's
// columns give both its CREATE TABLE and its fields. Every document kind has a
// header row that points at one common record (DE_DOCUMENTS: number, date,
// person, company, total, status) and owns its line rows; money is MONEY,
// quantities DECIMAL (both exact), ratios INT.
#include "schema/ledger/Documents.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

#include <QStringList>

namespace lw::schema {

namespace {

// The person and account classes of the ledger.
constexpr const char* PersonClass = "CDEPerson";
constexpr const char* AccountClass = "CAEAccount";

struct Column {
    const char* Field;
    const char* Name;   // the column; nullptr: derived from the field
    QString Sql;
    bool System = false;
};

struct TableDef {
    const char* Class;
    const char* Table;
    const char* Description;
    QVector<Column> Columns;
    QVector<LinkSpec> MasterLinks;
    QVector<LinkSpec> DetailLinks;
};

const Column Key{"ObjectID", "ID", "INTEGER PRIMARY KEY AUTOINCREMENT", true};

// A link to a shared object (reference data, another document's line).
LinkSpec Refers(const char* name, const char* target, const char* field)
{
    return {QString::fromLatin1(name), QString::fromLatin1(target), QString::fromLatin1(field),
            QStringLiteral("ObjectID"), QString(), QStringLiteral("R"), QString()};
}

// The values of the user's custom fields of an object, shared by several classes.
LinkSpec CustomFieldValues()
{
    return {QStringLiteral("CustomFieldValues"), QStringLiteral("CDECustomFieldValue"), QStringLiteral("ObjectID"),
            QStringLiteral("OwnerID"), QString(), QStringLiteral("V"), QStringLiteral("ClassName")};
}

// A link to an object that belongs to this one (saved and deleted with it).
LinkSpec Owns(const char* name, const char* target, const char* field)
{
    LinkSpec link = Refers(name, target, field);
    link.Containment = QStringLiteral("V");
    return link;
}

// Detail rows holding this object's key in their field; owned unless shared.
LinkSpec Lines(const char* name, const char* target, const char* detailField, bool owned = true)
{
    return {QString::fromLatin1(name), QString::fromLatin1(target), QStringLiteral("ObjectID"),
            QString::fromLatin1(detailField), owned ? QStringLiteral("$Parent") : QString(),
            owned ? QStringLiteral("V") : QStringLiteral("R"), QString()};
}

struct Kind {
    const char* Class;
    const char* Table;
    const char* Description;
    const char* LineDescription;   // the lines' own: the dependencies window names a link by it
    const char* LineClass;
    const char* LineTable;
    const char* LinesLink;     // "Details", "POReceiptDetails", "Transactions"
    const char* HeaderKey;     // the lines' field holding the header's key
    // The class and table holding the lines when not the header: a journal entry's
    // lines are the transactions of its own operation.
    const char* LinesOwner = nullptr;
    const char* LinesOwnerTable = nullptr;
};

const Kind Kinds[] = {
    {"CDEPO", "DE_POS", "Purchase Order", "Purchase order line", "CDEPODetail", "DE_PO_LINES", "Details", "POID"},
    {"CDESO", "DE_SOS", "Sales Order", "Sales order line", "CDESODetail", "DE_SO_LINES", "Details", "SOID"},
    {"CDEInvoice", "DE_INVOICES", "Invoice", "Invoice line", "CDEInvoiceDetail", "DE_INVOICE_LINES", "Details", "InvoiceID"},
    {"CDEPOReceipt", "DE_PO_RECEIPTS", "Receipt", "Receipt line", "CDEPOReceiptDetail", "DE_PO_RECEIPT_LINES", "POReceiptDetails", "ReceiptID"},
    {"CDEJournalEntry", "DE_JOURNAL_ENTRIES", "Journal Entry", "Journal entry line", "CDEJournalEntryLine", "DE_JOURNAL_ENTRY_LINES", "Transactions", "OperationID", "CDEJournalOperation", "DE_JOURNAL_OPERATIONS"},
    {"CDEReturnPO", "DE_RETURN_POS", "Return PO", "Return PO line", "CDEReturnPODetail", "DE_RETURN_PO_LINES", "Details", "ReturnPOID"},
    {"CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", "Return PO Receipt", "Return PO receipt line", "CDEReturnPOReceiptDetail", "DE_RETURN_PO_RECEIPT_LINES", "Details", "ReturnPOReceiptID"},
    {"CDEReturnSO", "DE_RETURN_SOS", "Return SO", "Return SO line", "CDEReturnSODetail", "DE_RETURN_SO_LINES", "Details", "ReturnSOID"},
    {"CDEBill", "DE_BILLS", "Bill", "Bill line", "CDEBillDetail", "DE_BILL_LINES", "Details", "BillID"},
    {"CDECreditMemo", "DE_CREDIT_MEMOS", "Credit Memo", "Credit memo line", "CDECreditMemoDetail", "DE_CREDIT_MEMO_LINES", "Details", "CreditMemoID"},
};

// The column of a field name: "ShipToAddress" -> "SHIP_TO_ADDRESS", "POID" -> "PO_ID".
QString ColumnOf(const QString& field)
{
    QString out;
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const bool boundary = i > 0 && c.isUpper()
                              && (field[i - 1].isLower() || (i + 1 < field.size() && field[i + 1].isLower()));
        if (boundary)
            out += QLatin1Char('_');
        out += c.toUpper();
    }
    return out;
}

// Header fields and links of each kind (besides the key and the common record).
void AddHeader(TableDef& t, const Kind& k)
{
    const QString cls = QString::fromLatin1(k.Class);
    auto col = [&](const char* field, const char* sql) { t.Columns.append({field, nullptr, sql}); };
    if (cls == "CDESO" || cls == "CDEInvoice" || cls == "CDEReturnSO" || cls == "CDECreditMemo") {
        col("CustomerAddress", "VARCHAR(250)");
        col("ShipToAddress", "VARCHAR(250)");
        col("ShipViaID", "INT REFERENCES DE_SHIP_VIA(ID)");
        col("TermsID", "INT REFERENCES DE_TERMS(ID)");
        col("TaxJurisdictionID", "INT REFERENCES DE_TAX_JURISDICTIONS(ID)");
        col("Subtotal", "MONEY");
        col("TaxAmount", "MONEY");
        t.MasterLinks += {Refers("ShipVia", "CDEShipVia", "ShipViaID"), Refers("Terms", "CDETerms", "TermsID"),
                          Refers("TaxJurisdiction", "CDETaxJurisdiction", "TaxJurisdictionID")};
    } else if (cls == "CDEPO") {
        col("VendorAddress", "VARCHAR(250)");
        col("ShipToAddress", "VARCHAR(250)");
        col("TermsID", "INT REFERENCES DE_TERMS(ID)");
        t.MasterLinks += Refers("Terms", "CDETerms", "TermsID");
    } else if (cls == "CDEReturnPO") {
        col("BillToName", "VARCHAR(100)");
        col("BillToAddress", "VARCHAR(250)");
        col("VendorName", "VARCHAR(100)");
        col("VendorAddress", "VARCHAR(250)");
        col("TermsID", "INT REFERENCES DE_TERMS(ID)");
        t.MasterLinks += Refers("Terms", "CDETerms", "TermsID");
    } else if (cls == "CDEBill") {
        col("Memo", "VARCHAR(250)");
        col("TermsID", "INT REFERENCES DE_TERMS(ID)");
        t.MasterLinks += Refers("Terms", "CDETerms", "TermsID");
    } else if (cls == "CDEJournalEntry") {
        col("OperationID", "INT REFERENCES DE_JOURNAL_OPERATIONS(ID)");
        t.MasterLinks += Owns("Operation", "CDEJournalOperation", "OperationID");
    }
}

// Line fields and links of each kind (besides the key and the header's key).
void AddLine(TableDef& t, const Kind& k)
{
    const QString cls = QString::fromLatin1(k.Class);
    auto col = [&](const char* field, const char* sql) { t.Columns.append({field, nullptr, sql}); };
    const char* quantity = "DECIMAL(18,4)";
    if (cls == "CDEPO") {
        col("ItemID", "INT REFERENCES DE_ITEMS(ID)");
        col("PurchaseUomID", "INT REFERENCES DE_UOMS(ID)");
        col("PurchaseUomRatio", "INT");
        col("Quantity", quantity);
        col("Cost", "MONEY");
        col("Amount", "MONEY");
        t.MasterLinks += {Refers("Item", "CDEItem", "ItemID"), Refers("PurchaseUom", "CDEUom", "PurchaseUomID"),
                          Refers("PurchaseOrder", "CDEPO", "POID")};
        t.DetailLinks += Lines("ReceiptLineItems", "CDEPOReceiptDetail", "POLineItemID", false);
    } else if (cls == "CDEPOReceipt") {
        col("POLineItemID", "INT REFERENCES DE_PO_LINES(ID)");
        col("Quantity", quantity);
        col("Cost", "MONEY");
        col("Amount", "MONEY");
        t.MasterLinks += {Refers("POLineItem", "CDEPODetail", "POLineItemID"), Refers("POReceipt", "CDEPOReceipt", "ReceiptID")};
    } else if (cls == "CDEReturnPO") {
        col("POReceiptLineItemID", "INT REFERENCES DE_PO_RECEIPT_LINES(ID)");
        col("UomID", "INT REFERENCES DE_UOMS(ID)");
        col("Ratio", "INT");
        col("Quantity", quantity);
        col("Cost", "MONEY");
        col("Amount", "MONEY");
        t.MasterLinks += {Refers("POReceiptLineItem", "CDEPOReceiptDetail", "POReceiptLineItemID"),
                          Refers("Uom", "CDEUom", "UomID")};
        t.DetailLinks += Lines("ReturnPOReceiptLineItems", "CDEReturnPOReceiptDetail", "ReturnPOLineItemID", false);
    } else if (cls == "CDEReturnPOReceipt") {
        col("ReturnPOLineItemID", "INT REFERENCES DE_RETURN_PO_LINES(ID)");
        col("Quantity", quantity);
        col("Cost", "MONEY");
        col("Amount", "MONEY");
        t.MasterLinks += {Refers("ReturnPOLineItem", "CDEReturnPODetail", "ReturnPOLineItemID"),
                          Refers("ReturnPOReceipt", "CDEReturnPOReceipt", "ReturnPOReceiptID")};
    } else if (cls == "CDEBill") {
        col("AccountID", "INT");
        col("Amount", "MONEY");
        col("Memo", "VARCHAR(250)");
        if (AccountClass)
            t.MasterLinks += Refers("Account", AccountClass, "AccountID");
    } else if (cls == "CDESO") {
        col("ItemID", "INT REFERENCES DE_ITEMS(ID)");
        col("SaleUomID", "INT REFERENCES DE_UOMS(ID)");
        col("SaleUomRatio", "INT");
        col("Quantity", quantity);
        col("Price", "MONEY");
        col("TaxCodeID", "INT REFERENCES DE_TAX_CODES(ID)");
        col("Amount", "MONEY");
        col("TaxAmount", "MONEY");
        t.MasterLinks += {Refers("Item", "CDEItem", "ItemID"), Refers("SaleUom", "CDEUom", "SaleUomID"),
                          Refers("TaxCode", "CDETaxCode", "TaxCodeID"), Refers("SalesOrder", "CDESO", "SOID")};
        t.DetailLinks += Lines("InvoiceDetail", "CDEInvoiceDetail", "SOLineItemID", false);
    } else if (cls == "CDEInvoice") {
        col("SOLineItemID", "INT REFERENCES DE_SO_LINES(ID)");
        col("Quantity", quantity);
        col("Price", "MONEY");
        col("TaxCodeID", "INT REFERENCES DE_TAX_CODES(ID)");
        col("Amount", "MONEY");
        col("TaxAmount", "MONEY");
        t.MasterLinks += {Refers("SOLineItem", "CDESODetail", "SOLineItemID"),
                          Refers("TaxCode", "CDETaxCode", "TaxCodeID"), Refers("Invoice", "CDEInvoice", "InvoiceID")};
    } else if (cls == "CDEReturnSO") {
        col("InvoiceLineItemID", "INT REFERENCES DE_INVOICE_LINES(ID)");
        col("UomID", "INT REFERENCES DE_UOMS(ID)");
        col("Ratio", "INT");
        col("Quantity", quantity);
        col("Price", "MONEY");
        col("TaxCodeID", "INT REFERENCES DE_TAX_CODES(ID)");
        col("Amount", "MONEY");
        col("TaxAmount", "MONEY");
        t.MasterLinks += {Refers("InvoiceLineItem", "CDEInvoiceDetail", "InvoiceLineItemID"),
                          Refers("Uom", "CDEUom", "UomID"), Refers("TaxCode", "CDETaxCode", "TaxCodeID")};
        t.DetailLinks += Lines("CreditMemoLineItem", "CDECreditMemoDetail", "ReturnSOLineItemID", false);
    } else if (cls == "CDECreditMemo") {
        col("ReturnSOLineItemID", "INT REFERENCES DE_RETURN_SO_LINES(ID)");
        col("Qty", quantity);
        col("Price", "MONEY");
        col("TaxCodeID", "INT REFERENCES DE_TAX_CODES(ID)");
        col("Amount", "MONEY");
        col("TaxAmount", "MONEY");
        t.MasterLinks += {Refers("ReturnSOLineItem", "CDEReturnSODetail", "ReturnSOLineItemID"),
                          Refers("TaxCode", "CDETaxCode", "TaxCodeID"), Refers("CreditMemo", "CDECreditMemo", "CreditMemoID")};
    } else if (cls == "CDEJournalEntry") {
        col("AccountID", "INT");
        col("DebitAmount", "MONEY");
        col("CreditAmount", "MONEY");
        col("PersonID", "INT");
        col("Memo", "VARCHAR(250)");
        if (AccountClass)
            t.MasterLinks += Refers("Account", AccountClass, "AccountID");
        t.MasterLinks += Refers("Person", PersonClass, "PersonID");
    }
}

QVector<TableDef> Definitions()
{
    QVector<TableDef> defs = {
        // Reference data of documents.
        {"CDEDocStatus", "DE_DOC_STATUSES", "Document status", {Key, {"Description", nullptr, "VARCHAR(40) NOT NULL"}}, {}, {}},
        // What a document class allows: approving on save, re-opening, being made without a source.
        {"CDEDocType", "DE_DOC_TYPES", "Document type",
         {Key, {"DocClassName", nullptr, "VARCHAR(40) NOT NULL"}, {"AutoCommit", nullptr, "BIT NOT NULL DEFAULT 0"},
          {"AllowUncommit", nullptr, "BIT NOT NULL DEFAULT 0"}, {"Independent", nullptr, "BIT NOT NULL DEFAULT 1"},
          // How the kind is named to the user, and the class of the persons it is made for.
          {"DocName", nullptr, "VARCHAR(60)"}, {"PersonClassName", nullptr, "VARCHAR(40)"}},
         {}, {}},
        // A kind of document made from another kind: which type is the source of which.
        {"CDEDocRelationType", "DE_DOC_RELATION_TYPES", "Document relation type",
         {Key, {"SrcDocTypeID", nullptr, "INT NOT NULL REFERENCES DE_DOC_TYPES(ID)"},
          {"DestDocTypeID", nullptr, "INT NOT NULL REFERENCES DE_DOC_TYPES(ID)"}},
         {Refers("SrcDocType", "CDEDocType", "SrcDocTypeID"), Refers("DestDocType", "CDEDocType", "DestDocTypeID")}, {}},
        // Early and late payment: type 0 a percent, 1 an amount (MONEY either way).
        {"CDETerms", "DE_TERMS", "Terms",
         {Key, {"Name", "DESCRIPTION", "VARCHAR(255) NOT NULL"}, {"DaysToPay", nullptr, "INT NOT NULL DEFAULT 0"},
          {"EarlyPayType", nullptr, "INT"}, {"EarlyDiscount", nullptr, "MONEY"}, {"EarlyDaysToPay", nullptr, "INT"},
          {"LatePayType", nullptr, "INT"}, {"LateCharge", nullptr, "MONEY"}, {"LateDayToPay", nullptr, "INT"},
          {"Status", nullptr, "INT DEFAULT 1"}, {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}},
         {}, {}},
        {"CDEShipVia", "DE_SHIP_VIA", "Ship via",
         {Key, {"Name", "DESCRIPTION", "VARCHAR(255) NOT NULL"}, {"Code", nullptr, "VARCHAR(10)"},
          {"Status", nullptr, "INT DEFAULT 1"}, {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}},
         {}, {}},
        // A jurisdiction's parent is another jurisdiction; its address belongs to it.
        {"CDETaxJurisdiction", "DE_TAX_JURISDICTIONS", "Tax jurisdiction",
         {Key, {"Description", nullptr, "VARCHAR(60)"}, {"Status", nullptr, "INT NOT NULL DEFAULT 1"},
          {"PayableTo", nullptr, "VARCHAR(50)"}, {"ContactPerson", nullptr, "VARCHAR(50)"}, {"Phone", nullptr, "VARCHAR(25)"},
          {"Fax", nullptr, "VARCHAR(25)"}, {"ParentJurisdictionID", nullptr, "INT REFERENCES DE_TAX_JURISDICTIONS(ID)"},
          {"TaxAccountID", nullptr, "INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID)"}, {"ApplyToAll", nullptr, "BIT DEFAULT 0"},
          {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}, {"AddressID", nullptr, "INT REFERENCES DE_ADDRESSES(ID)"}},
         {{"ParentJurisdiction", "CDETaxJurisdiction", "ParentJurisdictionID", "ObjectID", "ChildJurisdictions", "R", ""},
          Refers("TaxAccount", AccountClass, "TaxAccountID"), Owns("Address", "CDEAddress", "AddressID")},
         {{"ChildJurisdictions", "CDETaxJurisdiction", "ObjectID", "ParentJurisdictionID", "ParentJurisdiction", "R", ""},
          Lines("TaxAppliedGrid", "CDETaxAppliedGrid", "JurisdictionID")}},
        // A tax a jurisdiction applies: TaxType "R" a rate in percent, "F" a fixed amount;
        // PayableEvery one of "B", "M", "W", "Q", "Y".
        {"CDETaxAppliedGrid", "DE_TAX_APPLIED_GRID", "Applied tax",
         {Key, {"JurisdictionID", nullptr, "INT NOT NULL REFERENCES DE_TAX_JURISDICTIONS(ID) ON DELETE CASCADE", true},
          {"TaxCode", nullptr, "VARCHAR(50)"}, {"Priority", nullptr, "INT"}, {"TaxType", nullptr, "VARCHAR(1)"},
          {"PayableEvery", nullptr, "VARCHAR(1)"}, {"Rate", nullptr, "MONEY"}, {"DueOn", nullptr, "INT"},
          {"DateStart", nullptr, "DATETIME"}, {"DateEnd", nullptr, "DATETIME"}, {"Description", nullptr, "VARCHAR(255)"},
          {"TaxLabor", nullptr, "BIT"}, {"TaxServiceContract", nullptr, "BIT"}, {"TaxFreight", nullptr, "BIT"},
          {"TaxStandard", nullptr, "BIT"}},
         {}, {}},
        // Countries and their states or provinces; an address lies in a state or province.
        {"CDECountry", "DE_COUNTRIES", "Country",
         {Key, {"Name", nullptr, "VARCHAR(255) NOT NULL"}, {"Status", nullptr, "INT DEFAULT 1"}},
         {}, {{"Locations", "CDELocation", "ObjectID", "CountryID", "Country", "R", ""}}},
        {"CDELocation", "DE_LOCATIONS", "State/Province",
         {Key, {"CountryID", nullptr, "INT REFERENCES DE_COUNTRIES(ID)", true}, {"LocationCode", nullptr, "VARCHAR(10)"},
          {"Name", nullptr, "VARCHAR(255)"}, {"Status", nullptr, "INT DEFAULT 1"}},
         {Refers("Country", "CDECountry", "CountryID")}, {}},
        {"CDEAddress", "DE_ADDRESSES", "Address",
         {Key, {"AddressLine", nullptr, "VARCHAR(255)"}, {"City", nullptr, "VARCHAR(255)"}, {"PostalCode", nullptr, "VARCHAR(20)"},
          {"County", nullptr, "VARCHAR(60)"}, {"LocationID", nullptr, "INT REFERENCES DE_LOCATIONS(ID)"}},
         {Refers("Location", "CDELocation", "LocationID")}, {}},
        {"CDECustomerClass", "DE_CUSTOMER_CLASSES", "Customer class",
         {Key, {"Code", nullptr, "VARCHAR(10)"}, {"Description", nullptr, "VARCHAR(255)"}, {"Status", nullptr, "INT DEFAULT 1"},
          {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}},
         {}, {}},
        // Fixed rows: 1 "Count", 2 "Weight", 3 "Length".
        {"CDEUomType", "DE_UOM_TYPES", "Unit of measure type", {Key, {"Description", nullptr, "VARCHAR(60) NOT NULL"}}, {}, {}},
        // TaxType holds "R" (a rate on the amount) and/or "F" (a fixed addition).
        {"CDETaxCode", "DE_TAX_CODES", "Tax code",
         {Key, {"Code", nullptr, "VARCHAR(20) NOT NULL"}, {"Description", nullptr, "VARCHAR(255)"},
          {"IsTaxable", nullptr, "BIT NOT NULL DEFAULT 1"}, {"TaxType", nullptr, "VARCHAR(4) NOT NULL DEFAULT 'R'"},
          {"Rate", nullptr, "MONEY"}, {"AdditionalTax", nullptr, "MONEY"}, {"StrView", nullptr, "VARCHAR(40)"},
          {"Status", nullptr, "INT NOT NULL DEFAULT 1"}, {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}},
         {}, {}},
        {"CDEJournalOperation", "DE_JOURNAL_OPERATIONS", "Journal operation",
         {Key, {"Description", nullptr, "VARCHAR(60) NOT NULL"}}, {}, {}},
        // Items: a measurable item gives the base unit and the unit relations; an
        // inventory item has a branch record with the quantity on hand.
        {"CDEUom", "DE_UOMS", "Unit of measure",
         {Key, {"Name", nullptr, "VARCHAR(50) NOT NULL"}, {"Code", nullptr, "VARCHAR(10)"},
          {"UomTypeID", nullptr, "INT REFERENCES DE_UOM_TYPES(ID)"}, {"Status", nullptr, "INT DEFAULT 1"},
          {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}},
         {Refers("UomType", "CDEUomType", "UomTypeID")}, {}},
        // An item of any kind ("$ClassName" the concrete class); its place in the item tree is
        // SubItemOfID, read as its item info's parent. Price and cost are its purchase and
        // sales data (CDEPerformerInfo).
        {"CDEItem", "DE_ITEMS", "Item",
         {Key, {"$ClassName", "CLASS_NAME", "VARCHAR(40)"}, {"Number", nullptr, "VARCHAR(255) NOT NULL"},
          {"Description", nullptr, "VARCHAR(255)"},
          {"TaxCodeID", nullptr, "INT REFERENCES DE_TAX_CODES(ID)"},
          // Status 0: no longer used; the lists and reports leave it out.
          {"Status", nullptr, "INT DEFAULT 1"}, {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"},
          {"SubItemOfID", nullptr, "INT REFERENCES DE_ITEMS(ID)"}},
         {Refers("TaxCode", "CDETaxCode", "TaxCodeID"), Refers("Company", "CDECompany", "CompanyID"),
          Refers("SubItemOf", "CDEItemInfo", "SubItemOfID")},
         {Lines("$CDEMeasurableItem", "CDEMeasurableItem", "ItemID"), Lines("$CDEBranchItem", "CDEBranchItem", "ItemID"),
          Lines("$CDEProductGroup", "CDEProductGroup", "ItemID"),
          // The item's row in the item tree (a view of the item: it goes with it).
          {QStringLiteral("ItemInfo"), QStringLiteral("CDEItemInfo"), QStringLiteral("ObjectID"), QStringLiteral("ObjectID"),
           QString(), QStringLiteral("R"), QString()},
          CustomFieldValues()}},
        {"CDEProductGroup", "DE_PRODUCT_GROUPS", "Product group",
         {Key, {"ItemID", nullptr, "INT NOT NULL REFERENCES DE_ITEMS(ID) ON DELETE CASCADE", true},
          {"GroupName", nullptr, "VARCHAR(255)"}},
         {}, {}},
        // What an item is bought and sold for, per smallest unit, with its accounts, its
        // preferred vendor and the units it is bought and sold in.
        {"CDEPerformerInfo", "DE_PERFORMER_INFOS", "Purchase and sales information",
         {Key, {"PurchaseDescription", nullptr, "VARCHAR(255)"}, {"PurchaseCost", nullptr, "MONEY"},
          {"PurchaseAccountID", nullptr, "INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID)"},
          {"PreferredVendorID", nullptr, "INT REFERENCES AE_PERSONS(ID) ON DELETE SET NULL"},
          {"PurchaseUomRelationID", nullptr, "INT REFERENCES DE_UOM_RELATIONS(ID) ON DELETE SET NULL"},
          {"SellDescription", nullptr, "VARCHAR(255)"}, {"SellPrice", nullptr, "MONEY"},
          {"SellAccountID", nullptr, "INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID)"},
          {"SellUomRelationID", nullptr, "INT REFERENCES DE_UOM_RELATIONS(ID) ON DELETE SET NULL"}},
         {Refers("PurchaseAccount", AccountClass, "PurchaseAccountID"), Refers("PreferredVendor", "CDEVendor", "PreferredVendorID"),
          Refers("PurchaseUomRelation", "CDEUomRelation", "PurchaseUomRelationID"),
          Refers("SellAccount", AccountClass, "SellAccountID"), Refers("SellUomRelation", "CDEUomRelation", "SellUomRelationID")},
         {}},
        // A company's root item: its branch inventory (IsBranchInv 1) or its approved inventory (0).
        {"CDEBranchItem", "DE_BRANCH_ITEMS", "Branch item",
         {Key, {"ItemID", nullptr, "INT NOT NULL REFERENCES DE_ITEMS(ID)", true},
          {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)", true}, {"IsBranchInv", nullptr, "BIT NOT NULL DEFAULT 0"}},
         {Refers("$Parent", "CDEItem", "ItemID"), Refers("Company", "CDECompany", "CompanyID")}, {}},
        // The user's own fields of a class ("S" text, "D" date, "N" number, "M" money), placed
        // on the class's editors; a field's values go with it.
        {"CDECustomFieldDefinition", "DE_CUSTOM_FIELDS", "Custom field",
         {Key, {"ClassID", nullptr, "INT REFERENCES AE_BS_CLASSES(ID)", true}, {"FieldName", nullptr, "VARCHAR(100) NOT NULL"},
          {"FieldType", nullptr, "VARCHAR(1) NOT NULL DEFAULT 'S'"}, {"Left", "LEFT_POS", "INT"}, {"Top", "TOP_POS", "INT"},
          {"Width", nullptr, "INT"}, {"Height", nullptr, "INT"}, {"TabOrder", nullptr, "INT"},
          {"ClassName", nullptr, "VARCHAR(40)"}},
         {}, {Lines("Values", "CDECustomFieldValue", "CustomFieldID")}},
        // One object's value of a custom field, kept as the value it was given (date and money
        // as numbers); the field's type tells how it reads.
        {"CDECustomFieldValue", "DE_CUSTOM_FIELD_VALUES", "Custom field value",
         {Key, {"CustomFieldID", nullptr, "INT NOT NULL REFERENCES DE_CUSTOM_FIELDS(ID) ON DELETE CASCADE", true},
          {"OwnerID", nullptr, "INT", true}, {"ClassName", nullptr, "VARCHAR(40)"}, {"Value", "FIELD_VALUE", "BLOB"}},
         {Refers("CustomField", "CDECustomFieldDefinition", "CustomFieldID")}, {}},
        {"CDEMeasurableItem", "DE_MEASURABLE_ITEMS", "Measurable item",
         {Key, {"ItemID", nullptr, "INT NOT NULL REFERENCES DE_ITEMS(ID) ON DELETE CASCADE", true},
          {"UomID", nullptr, "INT REFERENCES DE_UOMS(ID)"}},
         // Item: the item a part reached on its own (not through its item) belongs to.
         {Refers("Uom", "CDEUom", "UomID"), Refers("Item", "CDEItem", "ItemID")},
         {Lines("UomRelations", "CDEUomRelation", "MeasurableItemID"),
          Lines("$CDEInventoryItem", "CDEInventoryItem", "MeasurableItemID"),
          Lines("$CDEServiceItem", "CDEServiceItem", "MeasurableItemID")}},
        {"CDEUomRelation", "DE_UOM_RELATIONS", "Unit relation",
         {Key, {"MeasurableItemID", nullptr, "INT NOT NULL REFERENCES DE_MEASURABLE_ITEMS(ID) ON DELETE CASCADE", true},
          {"UomID", nullptr, "INT NOT NULL REFERENCES DE_UOMS(ID)"}, {"Ratio", nullptr, "INT NOT NULL DEFAULT 1"}},
         {Refers("Uom", "CDEUom", "UomID"), Refers("MeasurableItem", "CDEMeasurableItem", "MeasurableItemID")}, {}},
        {"CDEInventoryItem", "DE_INVENTORY_ITEMS", "Inventory item",
         {Key, {"MeasurableItemID", nullptr, "INT NOT NULL REFERENCES DE_MEASURABLE_ITEMS(ID) ON DELETE CASCADE", true},
          {"UPC", "UPC", "VARCHAR(16)"}, {"ExtendedDescription", nullptr, "VARCHAR(255)"},
          {"InventoryAssetsAccountID", nullptr, "INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID)"},
          {"StockUomRelationID", nullptr, "INT REFERENCES DE_UOM_RELATIONS(ID) ON DELETE SET NULL"},
          {"PerformerInfoID", nullptr, "INT REFERENCES DE_PERFORMER_INFOS(ID)"}},
         {Refers("InventoryAssetsAccount", AccountClass, "InventoryAssetsAccountID"),
          Refers("StockUomRelation", "CDEUomRelation", "StockUomRelationID"), Owns("PerformerInfo", "CDEPerformerInfo", "PerformerInfoID"),
          Refers("MeasurableItem", "CDEMeasurableItem", "MeasurableItemID")},
         {Lines("$CDEBranchInventoryItem", "CDEBranchInventoryItem", "InventoryItemID")}},
        // A company's stock of an inventory item; SourceInventoryItem: the approved item it was taken from.
        {"CDEBranchInventoryItem", "DE_BRANCH_INVENTORY_ITEMS", "Branch inventory item",
         {Key, {"InventoryItemID", nullptr, "INT NOT NULL REFERENCES DE_INVENTORY_ITEMS(ID) ON DELETE CASCADE", true},
          {"QtyOnHand", nullptr, "DECIMAL(18,4) NOT NULL DEFAULT 0"}, {"WarehouseLocation", nullptr, "VARCHAR(255)"},
          {"SourceInventoryItemID", nullptr, "INT REFERENCES DE_INVENTORY_ITEMS(ID) ON DELETE SET NULL"}},
         {Refers("SourceInventoryItem", "CDEInventoryItem", "SourceInventoryItemID"),
          Refers("InventoryItem", "CDEInventoryItem", "InventoryItemID")},
         {}},
        // A service: its own account and rate, or (performed by a 3rd party) purchase and sales data.
        {"CDEServiceItem", "DE_SERVICE_ITEMS", "Service item",
         {Key, {"MeasurableItemID", nullptr, "INT NOT NULL REFERENCES DE_MEASURABLE_ITEMS(ID) ON DELETE CASCADE", true},
          {"IsTaxable", nullptr, "BIT DEFAULT 0"}, {"Rate", nullptr, "MONEY"},
          {"AccountID", nullptr, "INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID)"},
          {"PerformerInfoID", nullptr, "INT REFERENCES DE_PERFORMER_INFOS(ID)"}, {"Description", nullptr, "VARCHAR(255)"},
          {"SourceServiceItemID", nullptr, "INT REFERENCES DE_SERVICE_ITEMS(ID) ON DELETE SET NULL"}},
         {Refers("Account", AccountClass, "AccountID"), Owns("PerformerInfo", "CDEPerformerInfo", "PerformerInfoID"),
          Refers("SourceServiceItem", "CDEServiceItem", "SourceServiceItemID")},
         {}},
        // Stock moving in and out of a branch inventory item, in smallest units; a row
        // inserted moves the item's QtyOnHand (trigger below), so the quantity follows it.
        {"CDEInventoryControlJournal", "DE_INVENTORY_CONTROL_JOURNAL", "Inventory control journal",
         {Key, {"TransDate", nullptr, "DATETIME NOT NULL"}, {"InQty", nullptr, "DECIMAL(18,4) NOT NULL DEFAULT 0"},
          {"OutQty", nullptr, "DECIMAL(18,4) NOT NULL DEFAULT 0"},
          {"BranchInventoryItemID", nullptr, "INT NOT NULL REFERENCES DE_BRANCH_INVENTORY_ITEMS(ID)", true},
          {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"}, {"TransUomID", nullptr, "INT REFERENCES DE_UOMS(ID)"},
          {"TransRatio", nullptr, "INT NOT NULL DEFAULT 1"}, {"TotalCost", nullptr, "MONEY"},
          {"OperationID", nullptr, "INT REFERENCES AE_GJ_HEADERS(ID)"}},
         {Refers("BranchInventoryItem", "CDEBranchInventoryItem", "BranchInventoryItemID"),
          Refers("Company", "CDECompany", "CompanyID"), Refers("TransUom", "CDEUom", "TransUomID"),
          Refers("Operation", "CAEOperation", "OperationID")},
         {}},

        // The common record of every document, and the links to the documents it was made from.
        {"CDEDocument", "DE_DOCUMENTS", "Document",
         {Key, {"$ClassName", "CLASS_NAME", "VARCHAR(40)"}, {"Number", nullptr, "VARCHAR(30)"},
          {"Date", "DOC_DATE", "DATETIME"}, {"PersonID", nullptr, "INT REFERENCES AE_PERSONS(ID)"},
          {"CompanyID", nullptr, "INT REFERENCES COMPANY(ID)"},
          {"TotalAmount", nullptr, "MONEY"}, {"DocStatusID", nullptr, "INT NOT NULL DEFAULT 1 REFERENCES DE_DOC_STATUSES(ID)"},
          // The company the document is booked to.
          {"BranchID", nullptr, "INT NULL REFERENCES COMPANY(ID)"}},
         {Refers("Person", PersonClass, "PersonID"), Refers("Company", "CDECompany", "CompanyID"),
          Refers("DocStatus", "CDEDocStatus", "DocStatusID")},
         {Lines("SrcRelations", "CDEDocRelation", "DocumentID")}},
        {"CDEDocRelation", "DE_DOC_RELATIONS", "Document relation",
         {Key, {"DocumentID", nullptr, "INT NOT NULL REFERENCES DE_DOCUMENTS(ID)", true},
          {"DestinationDocumentID", nullptr, "INT NOT NULL REFERENCES DE_DOCUMENTS(ID)"},
          {"RelationTypeID", nullptr, "INT REFERENCES DE_DOC_RELATION_TYPES(ID)"}},
         {Refers("DestinationDocument", "CDEDocument", "DestinationDocumentID"),
          Refers("RelationType", "CDEDocRelationType", "RelationTypeID"), Refers("SourceDocument", "CDEDocument", "DocumentID")},
         {}},
    };
    // The common record reaches its document through a collection named after the class.
    TableDef& common = defs[defs.size() - 2];
    for (const Kind& k : Kinds)
        common.DetailLinks += Lines(k.Class, k.Class, "DocumentID", false);

    for (const Kind& k : Kinds) {
        // Status: 1 active; the lists show only active documents unless asked for all.
        TableDef header{k.Class, k.Table, k.Description,
                        {Key, {"DocumentID", nullptr, "INT NOT NULL REFERENCES DE_DOCUMENTS(ID)"},
                         {"Status", nullptr, "INT NOT NULL ON CONFLICT REPLACE DEFAULT 1"}},
                        {Owns("Document", "CDEDocument", "DocumentID")},
                        {}};
        const LinkSpec lines = Lines(k.LinesLink, k.LineClass, k.HeaderKey);
        if (k.LinesOwner) {
            for (TableDef& owner : defs)
                if (qstrcmp(owner.Class, k.LinesOwner) == 0)
                    owner.DetailLinks += lines;
        } else {
            header.DetailLinks += lines;
        }
        AddHeader(header, k);
        defs.append(header);
    }
    for (const Kind& k : Kinds) {
        TableDef line{k.LineClass, k.LineTable, k.LineDescription, {Key}, {}, {}};
        const char* ownerTable = k.LinesOwnerTable ? k.LinesOwnerTable : k.Table;
        line.Columns.append({k.HeaderKey, nullptr, QStringLiteral("INT NOT NULL REFERENCES %1(ID)").arg(QLatin1String(ownerTable)), true});
        AddLine(line, k);
        defs.append(line);
    }
    return defs;
}

const QVector<TableDef>& Tables()
{
    static const QVector<TableDef> defs = Definitions();
    return defs;
}

QString ColumnName(const Column& c)
{
    return c.Name ? QString::fromLatin1(c.Name) : ColumnOf(QString::fromLatin1(c.Field));
}

}  // namespace

QVector<ClassSpec> DocumentClasses()
{
    QVector<ClassSpec> classes;
    for (const TableDef& t : Tables()) {
        ClassSpec spec{QString::fromLatin1(t.Class), QString::fromLatin1(t.Table), QString::fromLatin1(t.Description),
                       QStringLiteral("D"), QString(), {}, t.MasterLinks, t.DetailLinks};
        for (const Column& c : t.Columns)
            spec.Fields.append(FieldSpec(QString::fromLatin1(c.Field), ColumnName(c), QString(), c.System));
        classes.append(spec);
    }
    return classes;
}

void CreateDocumentTables(db::Connection& connection)
{
    db::Command command(connection);
    for (const TableDef& t : Tables()) {
        QStringList columns;
        for (const Column& c : t.Columns)
            columns << ColumnName(c) + QLatin1Char(' ') + c.Sql;
        Run(connection, QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.Table), columns.join(QStringLiteral(", "))));
        // Lines and detail rows are read by their master's key.
        for (const Column& c : t.Columns) {
            if (!c.System || QLatin1String(c.Field) == QLatin1String("ObjectID"))
                continue;
            command.SetCommandText(QStringLiteral("CREATE INDEX %1_%2 ON %1 (%2)").arg(QLatin1String(t.Table), ColumnName(c)));
            command.Execute();
        }
    }
    command.SetCommandText(QStringLiteral("CREATE INDEX DE_DOCUMENTS_DEST ON DE_DOC_RELATIONS (DESTINATION_DOCUMENT_ID)"));
    command.Execute();
    // Header rows are found by their common record.
    for (const Kind& k : Kinds) {
        command.SetCommandText(QStringLiteral("CREATE INDEX %1_DOCUMENT ON %1 (DOCUMENT_ID)").arg(QLatin1String(k.Table)));
        command.Execute();
    }
    command.SetCommandText(QStringLiteral("INSERT INTO DE_DOC_STATUSES (ID, DESCRIPTION) VALUES (1, 'Current'), (2, 'Approved')"));
    command.Execute();
    command.SetCommandText(QStringLiteral("INSERT INTO DE_UOM_TYPES (ID, DESCRIPTION) VALUES (1, 'Count'), (2, 'Weight'), (3, 'Length')"));
    command.Execute();
    Run(connection, QStringLiteral("CREATE TRIGGER DE_INVENTORY_CONTROL_JOURNAL_MOVES AFTER INSERT ON DE_INVENTORY_CONTROL_JOURNAL"
                                   " BEGIN UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = QTY_ON_HAND + NEW.IN_QTY - NEW.OUT_QTY"
                                   " WHERE ID = NEW.BRANCH_INVENTORY_ITEM_ID; END"));
}

}  // namespace lw::schema
