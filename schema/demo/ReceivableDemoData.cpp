// What the receivable and sales reports show in the demo: sales persons and credit
// limits on the customers, open invoices of a customer aged about 10, 45 and 120
// days (one of them in Washington), and a cash sale that never reached receivables.
#include "schema/demo/DemoLedgerWriter.h"
#include "schema/ledger/DocumentActions.h"
#include "codes/LedgerCodes.h"

#include "platform/core/DateTime.h"

#include <cmath>

namespace lw::schema {

namespace {

class Writer : public DemoLedgerWriter {
public:
    explicit Writer(db::Connection& connection) : DemoLedgerWriter(connection, QStringLiteral("The demo's %1 was refused.")) {}

    // Inserts one row of the comma-separated columns and answers its key.
    Variant Insert(const QString& table, const QString& columns, const QVector<Variant>& values)
    {
        QStringList names;
        for (const QString& c : columns.split(QLatin1Char(',')))
            names << c.trimmed();
        return DemoLedgerWriter::Insert(table, names, values);
    }
    Variant Id(const char* table, const char* column, const char* value)
    {
        return Scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2 = :V").arg(QLatin1String(table), QLatin1String(column)),
                      {QString::fromLatin1(value)});
    }
};

struct DemoLine {
    const char* Item;
    int Quantity;
    const char* Price;
    const char* TaxCode;
};

// An invoice of the customer dated days ago, with its lines; its tax as given.
void Invoice(Writer& w, const char* number, int daysAgo, const char* customer, int jurisdiction, const char* tax,
             std::initializer_list<DemoLine> lines)
{
    Currency subtotal;
    for (const DemoLine& l : lines)
        subtotal += Currency::FromString(QLatin1String(l.Price)) * Currency::FromInt(l.Quantity);
    const Currency taxAmount = Currency::FromString(QLatin1String(tax));
    const Variant person = w.Id("AE_PERSONS", "CODE", customer);
    const QString address = w.Scalar(QStringLiteral("SELECT ADDRESS || ', ' || CITY || ' ' || POSTAL_CODE FROM V_CUSTOMERS WHERE ID = :P"),
                                     {person})
                                .ToString();
    const Variant common = w.Insert(QStringLiteral("DE_DOCUMENTS"), QStringLiteral("CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT"),
                                    {QStringLiteral("CDEInvoice"), QString::fromLatin1(number), Variant::FromDate(std::floor(Today()) - daysAgo),
                                     person, 1, subtotal + taxAmount});
    const Variant invoice = w.Insert(QStringLiteral("DE_INVOICES"),
                                     QStringLiteral("DOCUMENT_ID, CUSTOMER_ADDRESS, SHIP_TO_ADDRESS, SHIP_VIA_ID, TERMS_ID,"
                                                    " TAX_JURISDICTION_ID, SUBTOTAL, TAX_AMOUNT"),
                                     {common, address, address, 2, 3, jurisdiction, subtotal, taxAmount});
    for (const DemoLine& l : lines) {
        const Currency price = Currency::FromString(QLatin1String(l.Price));
        w.Insert(QStringLiteral("DE_INVOICE_LINES"), QStringLiteral("INVOICE_ID, QUANTITY, PRICE, TAX_CODE_ID, AMOUNT"),
                 {invoice, Currency::FromInt(l.Quantity), price, w.Id("DE_TAX_CODES", "CODE", l.TaxCode), price * Currency::FromInt(l.Quantity)});
    }
}

}  // namespace

void AddReceivableDemoData(db::Connection& connection)
{
    Writer w(connection);
    // Marcus serves Alder Street and Birch Hill, Priya Dogwood; Cedar & Sons has no sales person.
    const Variant marcus = w.Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Oyelaran'"));
    const Variant priya = w.Scalar(QStringLiteral("SELECT ID FROM V_EMPLOYEES WHERE LAST_NAME = 'Raman'"));
    for (const auto& [code, salesPerson] : {std::pair{"C-ALDER", marcus}, std::pair{"C-BIRCH", marcus}, std::pair{"C-DOGWD", priya}})
        w.Run(QStringLiteral("UPDATE AE_CUSTOMERS SET SALES_PERSON_ID = :S WHERE ID = (SELECT ID FROM AE_PERSONS WHERE CODE = :C)"),
              {salesPerson, QString::fromLatin1(code)});
    // Dogwood's invoices below take it over this limit.
    w.Run(QStringLiteral("UPDATE AE_CUSTOMERS SET CREDIT_LIMIT = :L WHERE ID = (SELECT ID FROM AE_PERSONS WHERE CODE = 'C-DOGWD')"),
          {Currency::FromInt(1000)});

    Invoice(w, "IN-0901", 120, "C-DOGWD", 1, "0", {{"CONSULT", 5, "120.00", "NON"}});
    Invoice(w, "IN-0902", 45, "C-DOGWD", 1, "7.43", {{"PAPER-A4", 4, "22.50", "TAX"}});
    Invoice(w, "IN-0903", 10, "C-DOGWD", 2, "14.85", {{"TONER-K", 2, "89.99", "TAX"}, {"CONSULT", 2, "120.00", "NON"}});
    ApproveDemoDocuments(connection, {QStringLiteral("IN-0901"), QStringLiteral("IN-0902"), QStringLiteral("IN-0903")});

    // A workshop paid in cash on the spot: income without a receivable.
    w.Post(w.JournalEntry(std::floor(Today()) - 6, codes::JournalEntry, "Cash sale, bookkeeping workshop", "1010", "4100",
                          Currency::FromInt(350), Variant::Null(), nullptr, "Workshop fee"));
}

}  // namespace lw::schema
