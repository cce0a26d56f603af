/*
 * Builds a small, consistent set of accounting rows for the validator tests and turns what a
 * validator reports into strings that can be compared. SetUp inserts the reference rows first,
 * then two chains of documents whose lines point at the lines they were made from, and last a bill
 * and a journal entry. Ids is the shared state: ids are stored there under names, and a name must
 * be stored before a later insert reads it. Load fetches a document by its name in Ids, and
 * Messages describes a validator's messages in terms of that document's lines.
 */
#include "ValidatorFixture.h"

#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/DateTime.h"

#include <QDate>

// The tests' SQL shows the stored form of these amounts: Money(50) is 500000, a whole number with
// four decimal places.
lw::Currency Money(double value)
{
    return lw::Currency::FromDouble(value);
}

// The schema's own tables, classes, stored methods and fiscal years; only the rows are the fixture's.
void ValidatorTest::SetUp()
{
    DocumentsTest::SetUp();

    // Reference data.
    const Variant company = Insert(QStringLiteral("COMPANY"), {QStringLiteral("NAME")}, {QStringLiteral("Validators Ltd")});
    Ids[QStringLiteral("Company")] = company;
    // The date that AddDocument gives to the documents. It lies in the open period of the active
    // year, so unbroken documents pass the fiscal check.
    const Variant date = Variant::FromDate(lw::DateToSerial(QDate(2026, 6, 15)));
    Ids[QStringLiteral("Date")] = date;
    // The active fiscal year 2026 with its first quarter closed; 2025 is an earlier,
    // inactive year whose periods are still open.
    auto day = [](int year, int month, int d) { return Variant::FromDate(lw::DateToSerial(QDate(year, month, d))); };
    const QStringList yearColumns = {QStringLiteral("COMPANY_ID"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE"),
                                     QStringLiteral("STATUS")};
    const QStringList periodColumns = {QStringLiteral("FISCAL_YEAR_ID"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE"),
                                       QStringLiteral("STATUS")};
    // The status of a year and that of its periods are separate. A document moved back 366 days,
    // to 14 June 2025, finds an open period here and still fails, because this year is not the
    // active one.
    const Variant earlier = Insert(QStringLiteral("AE_FISCAL_YEARS"), yearColumns, {company, day(2025, 1, 1), day(2025, 12, 31), "O"});
    Insert(QStringLiteral("AE_FISCAL_PERIODS"), periodColumns, {earlier, day(2025, 1, 1), day(2025, 12, 31), "O"});
    const Variant year = Insert(QStringLiteral("AE_FISCAL_YEARS"), yearColumns, {company, day(2026, 1, 1), day(2026, 12, 31), "A"});
    Insert(QStringLiteral("AE_FISCAL_PERIODS"), periodColumns, {year, day(2026, 1, 1), day(2026, 3, 31), "C"});
    Insert(QStringLiteral("AE_FISCAL_PERIODS"), periodColumns, {year, day(2026, 4, 1), day(2026, 12, 31), "O"});
    // Inserts through the view for the kind of person wanted, so the id stored is the highest one
    // that this view shows.
    auto person = [&](const QString& name, const char* view) {
        const QStringList columns = {QStringLiteral("NAME"), QStringLiteral("COMPANY_ID")};
        Ids[name] = Insert(QString::fromLatin1(view), columns, {name, company});
    };
    person(QStringLiteral("Vendor"), "V_VENDORS");
    person(QStringLiteral("OtherVendor"), "V_VENDORS");
    person(QStringLiteral("Customer"), "V_CUSTOMERS");
    person(QStringLiteral("OtherCustomer"), "V_CUSTOMERS");
    // Without a WHERE this sets both customers. The limit of 1000 is far above the document total
    // of 50, so no document reaches it until a test lowers it.
    Exec(QStringLiteral("UPDATE AE_CUSTOMERS SET CREDIT_LIMIT = :L"), {Money(1000)});
    auto one = [&](const QString& name, const QString& table, const QStringList& columns, const QVector<Variant>& values) {
        Ids[name] = Insert(table, columns, values);
    };
    const QString description = QStringLiteral("DESCRIPTION");
    one(QStringLiteral("Terms"), QStringLiteral("DE_TERMS"), {description}, {QStringLiteral("Net 30")});
    one(QStringLiteral("ShipVia"), QStringLiteral("DE_SHIP_VIA"), {description}, {QStringLiteral("Courier")});
    const QStringList jurisdiction = {description, QStringLiteral("STATUS")};
    one(QStringLiteral("Tax"), QStringLiteral("DE_TAX_JURISDICTIONS"), jurisdiction, {QStringLiteral("Oregon"), 1});
    one(QStringLiteral("OtherTax"), QStringLiteral("DE_TAX_JURISDICTIONS"), jurisdiction, {QStringLiteral("Idaho"), 1});
    // Status 0 makes this one inactive. OtherTax is active but is not the one on the documents, so
    // a test can get the changed-tax warning without the inactive-tax error.
    one(QStringLiteral("InactiveTax"), QStringLiteral("DE_TAX_JURISDICTIONS"), jurisdiction, {QStringLiteral("Nevada"), 0});
    one(QStringLiteral("Taxable"), QStringLiteral("DE_TAX_CODES"), {QStringLiteral("CODE"), QStringLiteral("IS_TAXABLE")},
        {QStringLiteral("TAX"), true});
    one(QStringLiteral("NonTaxable"), QStringLiteral("DE_TAX_CODES"), {QStringLiteral("CODE"), QStringLiteral("IS_TAXABLE")},
        {QStringLiteral("NON"), false});
    one(QStringLiteral("Each"), QStringLiteral("DE_UOMS"), {QStringLiteral("NAME")}, {QStringLiteral("EA")});
    one(QStringLiteral("Box"), QStringLiteral("DE_UOMS"), {QStringLiteral("NAME")}, {QStringLiteral("BOX")});
    // The key column of this table is ACCOUNT_ID, so it is passed on for Insert to read the new id
    // from.
    auto account = [&](const QString& name, const char* number, const char* type, const char* plusSide) {
        Ids[name] = Insert(QStringLiteral("CHART_OF_ACCOUNTS"),
                           {QStringLiteral("ACCOUNT"), description, QStringLiteral("TYPE"), QStringLiteral("PLUS_SIDE")},
                           {QString::fromLatin1(number), name, QString::fromLatin1(type), QString::fromLatin1(plusSide)},
                           QStringLiteral("ACCOUNT_ID"));
    };
    account(QStringLiteral("Cash"), "1010", "B", "D");
    account(QStringLiteral("Sales"), "4000", "I", "C");
    account(QStringLiteral("Receivable"), "1200", "R", "D");
    account(QStringLiteral("Payable"), "2100", "P", "C");
    one(QStringLiteral("Operation"), QStringLiteral("DE_JOURNAL_OPERATIONS"), {description}, {QStringLiteral("Month end")});

    // Items: A and B stocked (base unit each, also sold by the box of 12), S a service.
    auto item = [&](const QString& name, const char* cls, const Variant& onHand) {
        // The name doubles as the item number, so messages can speak of ItemA.
        Ids[name] = Insert(QStringLiteral("DE_ITEMS"), {QStringLiteral("CLASS_NAME"), QStringLiteral("NUMBER")},
                           {QString::fromLatin1(cls), name});
        // An item is spread over linked rows, and an insert needs the id of the row before it: the
        // item, its base unit, the other units, then the inventory and branch rows.
        const Variant measurable = Insert(QStringLiteral("DE_MEASURABLE_ITEMS"), {QStringLiteral("ITEM_ID"), QStringLiteral("UOM_ID")},
                                          {Ids[name], Ids[QStringLiteral("Each")]});
        // One box is 12 base units, so a line of 5 boxes stands for 60 pieces.
        Insert(QStringLiteral("DE_UOM_RELATIONS"), {QStringLiteral("MEASURABLE_ITEM_ID"), QStringLiteral("UOM_ID"), QStringLiteral("RATIO")},
               {measurable, Ids[QStringLiteral("Box")], 12});
        // An empty value means a service: the item has units but no stock rows, and so no quantity
        // on hand.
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
    // Columns and values pair up by position, so this list and the next have to change together.
    // The four sales documents share them.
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
    // Quantities along the purchase chain stay within their source: 10 ordered and received, then
    // 2 on the return and on its receipt, at a cost of 5 throughout. The order's 10 at 5 make the
    // total of 50 that AddDocument stores.
    one(QStringLiteral("POLine1"), QStringLiteral("DE_PO_LINES"),
        {QStringLiteral("POID"), QStringLiteral("ITEM_ID"), QStringLiteral("PURCHASE_UOM_ID"), QStringLiteral("PURCHASE_UOM_RATIO"),
         QStringLiteral("QUANTITY"), QStringLiteral("COST")},
        {po, itemA, each, 1, Money(10), Money(5)});
    const Variant receipt = AddDocument(QStringLiteral("Receipt"), QStringLiteral("CDEPOReceipt"), QStringLiteral("RC-1"), vendor,
                                        QStringLiteral("DE_PO_RECEIPTS"));
    // Documents and lines are linked separately: this ties the receipt to the order, while
    // PO_LINE_ITEM_ID below ties line to line.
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

    // Sales chain: SO -> invoice -> return -> credit memo. Each document (class CDE<name>) made from the one
    // before has one line, <name>Line1, whose first column holds the document.
    const auto customerDocument = [&](const QString& name, const QString& number, const QString& table, const QString& source,
                                      const QString& lineTable, const QStringList& lineColumns, QVector<Variant> lineValues) {
        // The name SO gives the class CDESO. Customer, addresses, terms and tax are the same along
        // the chain, so a document agrees with its source until a test changes it.
        const Variant document =
            AddDocument(name, QStringLiteral("CDE") + name, number, customer, table, customerColumns, customerValues);
        // The sales order starts the chain; its empty source means that no relation is stored.
        if (!source.isEmpty())
            Relate(name, source);
        // The document's id is known only now, so the caller's values start at the second column.
        // The list is a by-value parameter, and prepending leaves the caller's copy alone.
        lineValues.prepend(document);
        one(name + QStringLiteral("Line1"), lineTable, lineColumns, lineValues);
    };
    customerDocument(QStringLiteral("SO"), QStringLiteral("SO-1"), QStringLiteral("DE_SOS"), QString(), QStringLiteral("DE_SO_LINES"),
                     {QStringLiteral("SOID"), QStringLiteral("ITEM_ID"), QStringLiteral("SALE_UOM_ID"), QStringLiteral("SALE_UOM_RATIO"),
                      QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID")},
                     {itemA, each, 1, Money(5), Money(10), taxable});
    // The calls must stay in chain order: from here on, the arguments read the id of the line that
    // the call before has stored.
    customerDocument(QStringLiteral("Invoice"), QStringLiteral("IN-1"), QStringLiteral("DE_INVOICES"), QStringLiteral("SO"),
                     QStringLiteral("DE_INVOICE_LINES"),
                     {QStringLiteral("INVOICE_ID"), QStringLiteral("SO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"), QStringLiteral("PRICE"),
                      QStringLiteral("TAX_CODE_ID")},
                     {Ids[QStringLiteral("SOLine1")], Money(5), Money(10), taxable});
    // Only 1 of the 5 invoiced is returned, so a test can copy the line and still stay within the
    // invoice, or raise the quantity to 6 to exceed it.
    customerDocument(QStringLiteral("ReturnSO"), QStringLiteral("RS-1"), QStringLiteral("DE_RETURN_SOS"), QStringLiteral("Invoice"),
                     QStringLiteral("DE_RETURN_SO_LINES"),
                     {QStringLiteral("RETURN_SOID"), QStringLiteral("INVOICE_LINE_ITEM_ID"), QStringLiteral("UOM_ID"), QStringLiteral("RATIO"),
                      QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID")},
                     {Ids[QStringLiteral("InvoiceLine1")], each, 1, Money(1), Money(10), taxable});
    customerDocument(QStringLiteral("CreditMemo"), QStringLiteral("CM-1"), QStringLiteral("DE_CREDIT_MEMOS"), QStringLiteral("ReturnSO"),
                     QStringLiteral("DE_CREDIT_MEMO_LINES"),
                     {QStringLiteral("CREDIT_MEMO_ID"), QStringLiteral("RETURN_SO_LINE_ITEM_ID"), QStringLiteral("QTY"), QStringLiteral("PRICE"),
                      QStringLiteral("TAX_CODE_ID")},
                     {Ids[QStringLiteral("ReturnSOLine1")], Money(1), Money(10), taxable});

    // A bill and a journal entry.
    const Variant bill = AddDocument(QStringLiteral("Bill"), QStringLiteral("CDEBill"), QStringLiteral("BL-1"), vendor, QStringLiteral("DE_BILLS"),
                                     {QStringLiteral("MEMO"), QStringLiteral("TERMS_ID")},
                                     {QStringLiteral("Office rent"), Ids[QStringLiteral("Terms")]});
    one(QStringLiteral("BillLine1"), QStringLiteral("DE_BILL_LINES"),
        {QStringLiteral("BILL_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("AMOUNT")}, {bill, Ids[QStringLiteral("Cash")], Money(100)});
    // The entry's lines are the transactions of its own operation.
    AddDocument(QStringLiteral("JournalEntry"), QStringLiteral("CDEJournalEntry"), QStringLiteral("JE-1"), Variant::Null(),
                QStringLiteral("DE_JOURNAL_ENTRIES"), {QStringLiteral("OPERATION_ID")}, {Ids[QStringLiteral("Operation")]});
    const QStringList jeColumns = {QStringLiteral("OPERATION_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("DEBIT_AMOUNT"),
                                   QStringLiteral("CREDIT_AMOUNT")};
    // A line fills either debit or credit and leaves the other NULL. 100 debited to Cash against
    // 100 credited to Sales keeps the entry balanced.
    one(QStringLiteral("JELine1"), QStringLiteral("DE_JOURNAL_ENTRY_LINES"), jeColumns,
        {Ids[QStringLiteral("Operation")], Ids[QStringLiteral("Cash")], Money(100), Variant::Null()});
    one(QStringLiteral("JELine2"), QStringLiteral("DE_JOURNAL_ENTRY_LINES"), jeColumns,
        {Ids[QStringLiteral("Operation")], Ids[QStringLiteral("Sales")], Variant::Null(), Money(100)});
}

// The column names serve as parameter names too: NAME and COMPANY_ID give VALUES (:NAME,
// :COMPANY_ID). The values carry no names, so they must come in column order.
Variant ValidatorTest::Insert(const QString& table, const QStringList& columns, const QVector<Variant>& values,
                              const QString& key)
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
         values);
    // The new id is read back as the highest key, which is right only while keys grow and nothing
    // else inserts between the two statements.
    return Scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table));
}

// Stores a document as two rows: the common one in DE_DOCUMENTS and one in the document's own
// table that refers to it. Company and Date must already be in Ids.
Variant ValidatorTest::AddDocument(const QString& name, const QString& documentClass, const QString& number,
                                   const Variant& person, const QString& table, const QStringList& columns,
                                   const QVector<Variant>& values)
{
    const Variant common = Insert(QStringLiteral("DE_DOCUMENTS"),
                                  {QStringLiteral("CLASS_NAME"), QStringLiteral("NUMBER"), QStringLiteral("DOC_DATE"),
                                   QStringLiteral("PERSON_ID"), QStringLiteral("COMPANY_ID"), QStringLiteral("TOTAL_AMOUNT")},
                                  {documentClass, number, Ids[QStringLiteral("Date")], person, Ids[QStringLiteral("Company")], Money(50)});
    // Both ids are kept, for different uses: SODocument finds the row with number, date and
    // person, while SO is the id that Load and the lines take.
    Ids[name + QStringLiteral("Document")] = common;
    // The common id goes in front of both lists, which keeps the pairs aligned and lets a document
    // without further columns be inserted.
    Ids[name] = Insert(table, QStringList{QStringLiteral("DOCUMENT_ID")} + columns, QVector<Variant>{common} + values);
    return Ids[name];
}

// Both ends are ids of DE_DOCUMENTS rows. The destination is the document that name was made from:
// the invoice's relation holds the order there.
void ValidatorTest::Relate(const QString& name, const QString& source)
{
    Insert(QStringLiteral("DE_DOC_RELATIONS"), {QStringLiteral("DOCUMENT_ID"), QStringLiteral("DESTINATION_DOCUMENT_ID")},
           {Ids[name + QStringLiteral("Document")], Ids[source + QStringLiteral("Document")]});
}

// Expects idName to be the key of the document's own row, not of the common one. An unknown name
// yields a default id and adds nothing to Ids. The caller owns the object.
std::unique_ptr<TEzAggregableObject> ValidatorTest::Load(const QString& documentClass, const QString& idName)
{
    auto object = TEzAggregableObject::Create(Provider(), documentClass);
    object->SetObjectID(Ids.value(idName));
    return object;
}

// Writes a message as kind|path|title|text|line. The line is a position and not an id, so expected
// strings do not depend on the keys that the database hands out.
QString ValidatorTest::Describe(const TValidationMessage* m, TEzAggregableObject* document, const QString& linesPath)
{
    int line = -1;
    if (m->ObjectReference()) {
        // Stands unless a line matches: -2 means that the message refers to an object outside the
        // given lines, whereas -1 means that it refers to none.
        line = -2;
        TEzAggregableObjectCollection* lines = GetPropertyByPath(document, linesPath)->GetAsCollection();
        for (int i = 0; i < lines->GetCount(); ++i)
            if (lines->GetItem(i)->GetReference() == m->ObjectReference())
                line = i;
    }
    // An arg call fills the lowest-numbered marks still left, so the calls must follow the order
    // of the fields.
    return QStringLiteral("%1|%2|%3|%4|%5").arg(m->Kind()).arg(m->PropertyPath(), m->Title(), m->Text()).arg(line);
}

// Keeps the validator's own order, on which the comparisons in the tests depend. A validator
// without messages gives an empty list.
QStringList ValidatorTest::Messages(const TDocumentValidator& validator, TEzAggregableObject* document,
                                    const QString& linesPath)
{
    QStringList out;
    for (int i = 0; i < validator.MessageCount(); ++i)
        out << Describe(validator.GetMessage(i), document, linesPath);
    return out;
}

// Tests the InvalidMark bit alone, so other flags of the property do not change the result, which
// is 1 or 0.
int ValidatorTest::Marked(TEzAggregableObject* object, const QString& path)
{
    return (GetPropertyByPath(object, path)->Flags() & TDocumentValidator::InvalidMark) ? 1 : 0;
}
