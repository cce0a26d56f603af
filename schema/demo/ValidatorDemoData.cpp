// The demo company's fiscal years and one document of each kind, made along the
// purchase chain (order, receipt, return, return receipt) and the sales chain
// (order, invoice, return, credit memo), plus a bill and a journal entry. Every
// one of them passes its document checks: quantities stay within their sources
// and the stock on hand, costs and prices follow the source lines.
#include "schema/ledger/Documents.h"
#include "codes/LedgerCodes.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/Command.h"

#include <QDate>
#include <QStringList>
#include <utility>

namespace lw::schema {

namespace {

// Writes rows through one reused command and remembers the common record of the last document
// made. A document has two keys: the header's, which its lines refer to, and the common record's,
// which relations between documents refer to. Document answers the first and LastCommon the
// second.
class DemoWriter {
public:
    // The year is read once, so the dates given by Day stay in one year for the life of the
    // writer.
    explicit DemoWriter(db::Connection& connection) : FCommand(connection), FYear(QDate::currentDate().year()) {}

    // Inserts one row and answers its key.
    Variant Insert(const QString& table, const QStringList& columns, const QVector<Variant>& values)
    {
        // Parameters are named after the columns (NUMBER becomes :NUMBER) but are filled by
        // position, so columns and values must have the same order and length.
        QStringList params;
        for (const QString& c : columns)
            params << QLatin1Char(':') + c;
        Run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
            values);
        // Takes the highest key as the new row's, which holds while keys grow and nobody else
        // inserts into the table between the two statements.
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table), {});
    }

    // Values go to the parameters in the order these appear in the text. The text has to be set
    // first, since the parameters belong to it.
    void Run(const QString& sql, const QVector<Variant>& values)
    {
        FCommand.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            FCommand.Params(i).Value = values[i];
        FCommand.Execute();
    }

    // Answers the first column of the first row, or Null when no row is found. The lookups below
    // inherit this: a mistyped code raises no error here but yields a Null key, which then travels
    // into the rows that use it.
    Variant Scalar(const QString& sql, const QVector<Variant>& values)
    {
        FCommand.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            FCommand.Params(i).Value = values[i];
        db::RecordSetPtr set = FCommand.Open();
        set->First();
        return set->Eof() ? Variant::Null() : set->Fields(0).Value();
    }

    // A date in the writer's year, which is also the year AddFiscalYear marks as current.
    Variant Day(int month, int day) const { return Variant::FromDate(DateToSerial(QDate(FYear, month, day))); }
    // Looks at the code alone and not at the person's type, so a code shared by two persons would
    // answer whichever row comes first.
    Variant Person(const char* code) { return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :Code"), {QString::fromLatin1(code)}); }
    Variant Account(const char* number)
    {
        // The chart's key column is ACCOUNT_ID, not ID as in the other lookups; ACCOUNT is the
        // number people see.
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :Account"), {QString::fromLatin1(number)});
    }
    Variant Item(const char* number) { return Scalar(QStringLiteral("SELECT ID FROM DE_ITEMS WHERE NUMBER = :Number"), {QString::fromLatin1(number)}); }
    Variant Uom(const char* name) { return Scalar(QStringLiteral("SELECT ID FROM DE_UOMS WHERE NAME = :Name"), {QString::fromLatin1(name)}); }
    Variant TaxCode(const char* code) { return Scalar(QStringLiteral("SELECT ID FROM DE_TAX_CODES WHERE CODE = :Code"), {QString::fromLatin1(code)}); }

    // A document: its common record and its header row; answers the header's key.
    Variant Document(const char* documentClass, const char* table, const char* number, const Variant& date,
                     const Variant& person, const Currency& total, const QStringList& columns = {},
                     const QVector<Variant>& values = {})
    {
        // The common record is written first because the header row carries its key in
        // DOCUMENT_ID.
        const Variant common =
            Insert(QStringLiteral("DE_DOCUMENTS"),
                   {QStringLiteral("CLASS_NAME"), QStringLiteral("NUMBER"), QStringLiteral("DOC_DATE"), QStringLiteral("PERSON_ID"),
                    QStringLiteral("COMPANY_ID"), QStringLiteral("TOTAL_AMOUNT")},
                   {QString::fromLatin1(documentClass), QString::fromLatin1(number), date, person, Company, total});
        // Kept because the caller receives only the header's key. The next call overwrites it, so
        // a document that will be the source of another must have its LastCommon saved before
        // then.
        FLastCommon = common;
        // DOCUMENT_ID is put in front of both lists, so the caller's columns and values still line
        // up.
        return Insert(QString::fromLatin1(table), QStringList{QStringLiteral("DOCUMENT_ID")} + columns,
                      QVector<Variant>{common} + values);
    }
    // The last document was made from the document whose common record is source, by
    // the relation type of their two kinds.
    void MadeFrom(const Variant& sourceCommon)
    {
        // The relation type is found from the class names of the two documents, source first and
        // made document second. For an invoice made from a sales order the pair is CDESO and
        // CDEInvoice. If no type joins the two classes the answer is Null, and the relation is
        // inserted with that Null.
        const Variant type = Scalar(QStringLiteral("SELECT r.ID FROM DE_DOC_RELATION_TYPES r"
                                                   " JOIN DE_DOC_TYPES s ON s.ID = r.SRC_DOC_TYPE_ID"
                                                   " JOIN DE_DOC_TYPES d ON d.ID = r.DEST_DOC_TYPE_ID"
                                                   " WHERE s.DOC_CLASS_NAME = (SELECT CLASS_NAME FROM DE_DOCUMENTS WHERE ID = :Source)"
                                                   " AND d.DOC_CLASS_NAME = (SELECT CLASS_NAME FROM DE_DOCUMENTS WHERE ID = :Made)"),
                                    {sourceCommon, FLastCommon});
        // Mind the direction: DOCUMENT_ID holds the document just made and DESTINATION_DOCUMENT_ID
        // the one it came from, while in the type lookup above the source is the SRC side. For
        // IN-1001 the destination is the common record of SO-1001.
        Insert(QStringLiteral("DE_DOC_RELATIONS"),
               {QStringLiteral("DOCUMENT_ID"), QStringLiteral("DESTINATION_DOCUMENT_ID"), QStringLiteral("RELATION_TYPE_ID")},
               {FLastCommon, sourceCommon, type});
    }
    Variant LastCommon() const { return FLastCommon; }

    // The key of the demo company, written into the documents and fiscal years made here.
    const Variant Company = 1;

private:
    db::Command FCommand;
    int FYear;
    Variant FLastCommon;
};

// Amounts are written as decimal text, so 89.99 never passes through a floating point literal.
// Quantities use it too: Money("10") is ten boxes, not a price.
Currency Money(const char* text)
{
    return Currency::FromString(QString::fromLatin1(text));
}

// Last year closed, this year current, next year open (no entry falls in it); twelve
// monthly periods each, closed with their year.
void AddFiscalYear(DemoWriter& w)
{
    const QStringList periodColumns = {QStringLiteral("FISCAL_YEAR_ID"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE"),
                                       QStringLiteral("STATUS")};
    const int thisYear = QDate::currentDate().year();
    const auto day = [](int year, int month, int d) { return Variant::FromDate(DateToSerial(QDate(year, month, d))); };
    // The start and end dates are whole calendar years, so the three years follow one another
    // without a gap or an overlap.
    for (const auto& [year, status] : {std::pair{thisYear - 1, codes::FiscalClosed}, std::pair{thisYear, codes::FiscalCurrent},
                                       std::pair{thisYear + 1, codes::FiscalOpen}}) {
        const Variant id = w.Insert(QStringLiteral("AE_FISCAL_YEARS"),
                                    {QStringLiteral("COMPANY_ID"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE"),
                                     QStringLiteral("STATUS")},
                                    {w.Company, day(year, 1, 1), day(year, 12, 31), status});
        // Periods know only closed and open here: the current year's twelve are open, as are next
        // year's, although the two years themselves have different statuses.
        const char* periodStatus = year < thisYear ? codes::FiscalClosed : codes::FiscalOpen;
        // The last day comes from the calendar, so February ends on the 28th or the 29th as the
        // year requires.
        for (int month = 1; month <= 12; ++month)
            w.Insert(QStringLiteral("AE_FISCAL_PERIODS"), periodColumns,
                     {id, day(year, month, 1), day(year, month, QDate(year, month, 1).daysInMonth()), periodStatus});
    }
}

// The office supplies both chains trade in, and their units.
struct Supplies {
    // The order is part of the contract: LookUpSupplies fills the fields by position and both
    // chains unpack them by position, so swapping two fields would silently swap items or units.
    Variant Paper, Toner, Each, Box;
};

Supplies LookUpSupplies(DemoWriter& w)
{
    return {w.Item("PAPER-A4"), w.Item("TONER-K"), w.Uom("Each"), w.Uom("Box")};
}

// Alder's sales documents: their header columns, address and order-line columns.
const char* const AlderAddress = "12 Alder St, Portland OR 97201";

// The caller's values must follow this order, ending with subtotal and tax. The order, invoice,
// return and credit memo share it, so a column added here needs a value in AddSalesChain and in
// AddOpenSalesOrder.
QStringList SalesHeaderColumns()
{
    return {QStringLiteral("CUSTOMER_ADDRESS"), QStringLiteral("SHIP_TO_ADDRESS"), QStringLiteral("SHIP_VIA_ID"),
            QStringLiteral("TERMS_ID"), QStringLiteral("TAX_JURISDICTION_ID"), QStringLiteral("SUBTOTAL"), QStringLiteral("TAX_AMOUNT")};
}

// Used for the lines of both demo sales orders; the ratio is how many of the item's base units one
// sale unit holds, 5 for a box of paper and 1 for a single cartridge.
QStringList SalesOrderLineColumns()
{
    return {QStringLiteral("SOID"), QStringLiteral("ITEM_ID"), QStringLiteral("SALE_UOM_ID"), QStringLiteral("SALE_UOM_RATIO"),
            QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID"), QStringLiteral("AMOUNT")};
}

// Goes from order to receipt to return to return receipt. A line points to the line it came from
// in the document before, so keys are kept as the chain advances, and the dates run forward from
// January 12 to 26.
void AddPurchaseChain(DemoWriter& w)
{
    const Variant vendor = w.Person("V-OFFICE");
    const auto [paper, toner, each, box] = LookUpSupplies(w);
    const Variant terms = 3;
    const QString vendorAddress = QStringLiteral("230 Commerce Blvd, Beaverton OR 97005");
    const QString ownAddress = QStringLiteral("88 Harbor Lane, Portland OR 97201");

    // 10 boxes of 5 reams of paper and 4 toner cartridges.
    const Variant po = w.Document("CDEPO", "DE_POS", "PO-1001", w.Day(1, 12), vendor, Money("398.00"),
                                  {QStringLiteral("VENDOR_ADDRESS"), QStringLiteral("SHIP_TO_ADDRESS"), QStringLiteral("TERMS_ID")},
                                  {vendorAddress, ownAddress, terms});
    // Saved now, because making the receipt replaces the last common record.
    const Variant poCommon = w.LastCommon();
    const QStringList poLine = {QStringLiteral("POID"), QStringLiteral("ITEM_ID"), QStringLiteral("PURCHASE_UOM_ID"),
                                QStringLiteral("PURCHASE_UOM_RATIO"), QStringLiteral("QUANTITY"), QStringLiteral("COST"),
                                QStringLiteral("AMOUNT")};
    // The amount is quantity times cost per box, 10 x 15.00 = 150.00; the ratio of 5 does not
    // enter it. With the toner's 4 x 62.00 = 248.00 this gives the order's total of 398.00.
    const Variant poPaper = w.Insert(QStringLiteral("DE_PO_LINES"), poLine,
                                     {po, paper, box, 5, Money("10"), Money("15.00"), Money("150.00")});
    const Variant poToner = w.Insert(QStringLiteral("DE_PO_LINES"), poLine,
                                     {po, toner, each, 1, Money("4"), Money("62.00"), Money("248.00")});

    const Variant receipt = w.Document("CDEPOReceipt", "DE_PO_RECEIPTS", "RC-1001", w.Day(1, 19), vendor, Money("398.00"));
    // Has to follow its Document call directly, since it relates whichever document was made last.
    w.MadeFrom(poCommon);
    const Variant receiptCommon = w.LastCommon();
    const QStringList receiptLine = {QStringLiteral("RECEIPT_ID"), QStringLiteral("PO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"),
                                     QStringLiteral("COST"), QStringLiteral("AMOUNT")};
    // Received in full, 10 of 10 boxes. This key is kept for the return; the toner's is not, as no
    // toner goes back.
    const Variant receiptPaper = w.Insert(QStringLiteral("DE_PO_RECEIPT_LINES"), receiptLine,
                                          {receipt, poPaper, Money("10"), Money("15.00"), Money("150.00")});
    w.Insert(QStringLiteral("DE_PO_RECEIPT_LINES"), receiptLine, {receipt, poToner, Money("4"), Money("62.00"), Money("248.00")});

    // One damaged box goes back.
    const Variant ret = w.Document("CDEReturnPO", "DE_RETURN_POS", "RP-1001", w.Day(1, 22), vendor, Money("15.00"),
                                   {QStringLiteral("BILL_TO_NAME"), QStringLiteral("BILL_TO_ADDRESS"), QStringLiteral("VENDOR_NAME"),
                                    QStringLiteral("VENDOR_ADDRESS"), QStringLiteral("TERMS_ID")},
                                   {QStringLiteral("Harbor Lane Consulting"), ownAddress, QStringLiteral("Northwest Office Supply"),
                                    vendorAddress, terms});
    w.MadeFrom(receiptCommon);
    const Variant returnCommon = w.LastCommon();
    // One box of the 10 received, at the cost of the receipt line: 1 x 15.00, which is also the
    // document's total. A larger quantity than the receipt's would break the rule that quantities
    // stay within their source.
    const Variant returnPaper =
        w.Insert(QStringLiteral("DE_RETURN_PO_LINES"),
                 {QStringLiteral("RETURN_POID"), QStringLiteral("PO_RECEIPT_LINE_ITEM_ID"), QStringLiteral("UOM_ID"),
                  QStringLiteral("RATIO"), QStringLiteral("QUANTITY"), QStringLiteral("COST"), QStringLiteral("AMOUNT")},
                 {ret, receiptPaper, box, 5, Money("1"), Money("15.00"), Money("15.00")});

    // Confirms the whole return, so its total and its one line repeat the 15.00.
    const Variant returnReceipt = w.Document("CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", "RR-1001", w.Day(1, 26), vendor,
                                             Money("15.00"));
    w.MadeFrom(returnCommon);
    w.Insert(QStringLiteral("DE_RETURN_PO_RECEIPT_LINES"),
             {QStringLiteral("RETURN_PO_RECEIPT_ID"), QStringLiteral("RETURN_PO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"),
              QStringLiteral("COST"), QStringLiteral("AMOUNT")},
             {returnReceipt, returnPaper, Money("1"), Money("15.00"), Money("15.00")});
}

// Goes from order to invoice to return to credit memo, lines and relations chained as in the
// purchases, and ends with a separate invoice that belongs to no chain.
void AddSalesChain(DemoWriter& w)
{
    const Variant customer = w.Person("C-ALDER");
    const auto [paper, toner, each, box] = LookUpSupplies(w);
    const Variant consult = w.Item("CONSULT");
    const Variant hour = w.Uom("Hour");
    const Variant taxable = w.TaxCode("TAX");
    const Variant exempt = w.TaxCode("NON");
    const QStringList header = SalesHeaderColumns();
    const QString address = QLatin1String(AlderAddress);
    // Fills SalesHeaderColumns in its order: the address twice, for billing and for shipping, then
    // the ship-via, terms and jurisdiction keys, then the two amounts. The fixed keys must exist
    // in their tables.
    auto values = [&](const char* subtotal, const char* tax) {
        return QVector<Variant>{address, address, 2, 3, 1, Money(subtotal), Money(tax)};
    };

    // 2 boxes of paper, a toner cartridge and 3 consulting hours at a discounted rate:
    // the lines add up to the stored subtotal.
    const Variant so = w.Document("CDESO", "DE_SOS", "SO-1001", w.Day(2, 3), customer, Money("505.63"), header,
                                  values("485.99", "19.64"));
    const Variant soCommon = w.LastCommon();
    const QStringList soLine = SalesOrderLineColumns();
    // Prices are per sale unit, so 2 boxes at 22.50 make 45.00. With 1 x 89.99 and 3 x 117.00 =
    // 351.00 the subtotal comes to 485.99.
    const Variant soPaper = w.Insert(QStringLiteral("DE_SO_LINES"), soLine,
                                     {so, paper, box, 5, Money("2"), Money("22.50"), taxable, Money("45.00")});
    const Variant soToner = w.Insert(QStringLiteral("DE_SO_LINES"), soLine,
                                     {so, toner, each, 1, Money("1"), Money("89.99"), taxable, Money("89.99")});
    const Variant soConsult = w.Insert(QStringLiteral("DE_SO_LINES"), soLine,
                                       {so, consult, hour, 1, Money("3"), Money("117.00"), exempt, Money("351.00")});

    // Invoices the order completely, so its totals and line amounts equal the order's; a changed
    // order line has to be changed here too.
    const Variant invoice = w.Document("CDEInvoice", "DE_INVOICES", "IN-1001", w.Day(2, 5), customer, Money("505.63"), header,
                                       values("485.99", "19.64"));
    w.MadeFrom(soCommon);
    const Variant invoiceCommon = w.LastCommon();
    const QStringList invoiceLine = {QStringLiteral("INVOICE_ID"), QStringLiteral("SO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"),
                                     QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID"), QStringLiteral("AMOUNT")};
    // The one invoice line whose key is kept, as the return refers to it.
    const Variant invoicePaper = w.Insert(QStringLiteral("DE_INVOICE_LINES"), invoiceLine,
                                          {invoice, soPaper, Money("2"), Money("22.50"), taxable, Money("45.00")});
    w.Insert(QStringLiteral("DE_INVOICE_LINES"), invoiceLine, {invoice, soToner, Money("1"), Money("89.99"), taxable, Money("89.99")});
    w.Insert(QStringLiteral("DE_INVOICE_LINES"), invoiceLine,
             {invoice, soConsult, Money("3"), Money("117.00"), exempt, Money("351.00")});

    // One box comes back and is credited.
    const Variant ret = w.Document("CDEReturnSO", "DE_RETURN_SOS", "RS-1001", w.Day(2, 10), customer, Money("24.36"), header,
                                   values("22.50", "1.86"));
    w.MadeFrom(invoiceCommon);
    const Variant returnCommon = w.LastCommon();
    // Returns 1 of the 2 boxes invoiced at the invoice's price: 22.50, which with 1.86 tax makes
    // the document's 24.36.
    const Variant returnPaper =
        w.Insert(QStringLiteral("DE_RETURN_SO_LINES"),
                 {QStringLiteral("RETURN_SOID"), QStringLiteral("INVOICE_LINE_ITEM_ID"), QStringLiteral("UOM_ID"), QStringLiteral("RATIO"),
                  QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TAX_CODE_ID"), QStringLiteral("AMOUNT")},
                 {ret, invoicePaper, box, 5, Money("1"), Money("22.50"), taxable, Money("22.50")});

    const Variant memo = w.Document("CDECreditMemo", "DE_CREDIT_MEMOS", "CM-1001", w.Day(2, 12), customer, Money("24.36"), header,
                                    values("22.50", "1.86"));
    w.MadeFrom(returnCommon);
    // The quantity column is called QTY in this table, unlike QUANTITY in the other line tables of
    // the chain.
    w.Insert(QStringLiteral("DE_CREDIT_MEMO_LINES"),
             {QStringLiteral("CREDIT_MEMO_ID"), QStringLiteral("RETURN_SO_LINE_ITEM_ID"), QStringLiteral("QTY"), QStringLiteral("PRICE"),
              QStringLiteral("TAX_CODE_ID"), QStringLiteral("AMOUNT")},
             {memo, returnPaper, Money("1"), Money("22.50"), taxable, Money("22.50")});

    // An invoice the demo approves (through the posting procedure, so it is on the
    // books): the lists do not offer to delete it.
    const Variant approved =
        w.Insert(QStringLiteral("DE_DOCUMENTS"),
                 {QStringLiteral("CLASS_NAME"), QStringLiteral("NUMBER"), QStringLiteral("DOC_DATE"), QStringLiteral("PERSON_ID"),
                  QStringLiteral("COMPANY_ID"), QStringLiteral("TOTAL_AMOUNT"), QStringLiteral("DOC_STATUS_ID")},
                 {QStringLiteral("CDEInvoice"), QStringLiteral("IN-1002"), w.Day(2, 14), customer, w.Company, Money("120.00"), 1});
    // Written without Document, which has no place for DOC_STATUS_ID in the common record. The
    // header row is built the same way, DOCUMENT_ID first, but LastCommon still names the credit
    // memo afterwards.
    w.Insert(QStringLiteral("DE_INVOICES"), QStringList{QStringLiteral("DOCUMENT_ID")} + header,
             QVector<Variant>{approved} + values("120.00", "0.00"));
}

// These two stand outside the chains: their lines name ledger accounts instead of items, and no
// relation is written for them.
void AddBillAndJournalEntry(DemoWriter& w)
{
    // The total must equal the sum of the lines, here the single rent line of 1800.00.
    const Variant bill = w.Document("CDEBill", "DE_BILLS", "BL-1001", w.Day(3, 1), w.Person("V-LANDLD"), Money("1800.00"),
                                    {QStringLiteral("MEMO"), QStringLiteral("TERMS_ID")}, {QStringLiteral("Office rent, March"), 2});
    w.Insert(QStringLiteral("DE_BILL_LINES"), {QStringLiteral("BILL_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("AMOUNT")},
             {bill, w.Account("5100"), Money("1800.00")});

    // A consulting fee billed to a customer's account: its lines are the transactions of the entry's own operation.
    const Variant operation = w.Insert(QStringLiteral("DE_JOURNAL_OPERATIONS"), {QStringLiteral("DESCRIPTION")},
                                       {QStringLiteral("Consulting fee, Birch Hill Dental")});
    // The document itself has no person; the customer stands on the receivable line instead.
    // Header and lines meet through the operation's key, which is why the operation is inserted
    // first.
    w.Document("CDEJournalEntry", "DE_JOURNAL_ENTRIES", "JE-1001", w.Day(3, 4), Variant::Null(), Money("250.00"),
               {QStringLiteral("OPERATION_ID")}, {operation});
    const QStringList line = {QStringLiteral("OPERATION_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("DEBIT_AMOUNT"),
                              QStringLiteral("CREDIT_AMOUNT"), QStringLiteral("PERSON_ID")};
    // Debits and credits must balance: 250.00 to receivables 1200 here, 250.00 to income 4100
    // below. The unused side is Null, not zero.
    w.Insert(QStringLiteral("DE_JOURNAL_ENTRY_LINES"), line,
             {operation, w.Account("1200"), Money("250.00"), Variant::Null(), w.Person("C-BIRCH")});
    w.Insert(QStringLiteral("DE_JOURNAL_ENTRY_LINES"), line,
             {operation, w.Account("4100"), Variant::Null(), Money("250.00"), Variant::Null()});
}

}  // namespace

// Uses a writer of its own, so it does not depend on AddValidatorDemoData, but the customer,
// items, units and tax codes must be there. No document is made from this order, which is what
// keeps it open.
void AddOpenSalesOrder(db::Connection& connection)
{
    DemoWriter w(connection);
    const Variant customer = w.Person("C-ALDER");
    const Variant taxable = w.TaxCode("TAX");
    const Variant exempt = w.TaxCode("NON");
    const QString address = QLatin1String(AlderAddress);
    // 4 boxes of paper and 2 consulting hours, nothing invoiced yet: 90.00 + 7.42 tax (half to even) + 240.00.
    const Variant so = w.Document("CDESO", "DE_SOS", "SO-1000", w.Day(2, 20), customer, Money("337.42"), SalesHeaderColumns(),
                                  {address, address, 2, 3, 1, Money("330.00"), Money("7.42")});
    const QStringList soLine = SalesOrderLineColumns();
    // 4 x 22.50 = 90.00, and with the 240.00 of consulting below the subtotal is 330.00; adding
    // the tax of 7.42 gives the total of 337.42.
    w.Insert(QStringLiteral("DE_SO_LINES"), soLine,
             {so, w.Item("PAPER-A4"), w.Uom("Box"), 5, Money("4"), Money("22.50"), taxable, Money("90.00")});
    w.Insert(QStringLiteral("DE_SO_LINES"), soLine,
             {so, w.Item("CONSULT"), w.Uom("Hour"), 1, Money("2"), Money("120.00"), exempt, Money("240.00")});
}

// One writer serves the four steps. The purchases come before the sales, as their dates do, and
// the persons, items, units, tax codes and accounts looked up must have been added earlier.
void AddValidatorDemoData(db::Connection& connection)
{
    DemoWriter w(connection);
    AddFiscalYear(w);
    AddPurchaseChain(w);
    AddSalesChain(w);
    AddBillAndJournalEntry(w);
}

}  // namespace lw::schema
