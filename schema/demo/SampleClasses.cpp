/*
 * Builds a small invoice model in two layers: real tables first, then the class descriptions that
 * map property names to their columns and join the classes. An invoice reaches its note through
 * its own NoteID, while its lines are found the other way round, by the InvoiceID they carry. The
 * line class also points back to its invoice as a shared reference. Property, column and class
 * names are matched as text, so a renamed column has to be changed in both layers.
 */
#include "schema/demo/SampleClasses.h"

#include "schema/tables/ClassMetadata.h"
#include "schema/tables/SchemaHelpers.h"
#include "platform/db/Command.h"

namespace lw::schema {

void AddSampleInvoiceClasses(db::Connection& connection)
{
    // Listed so that a table follows the sample tables it references: notes, invoices, lines, then
    // the index on the lines. AE_PERSONS and COMPANY come from the main schema. QUANTITY may be
    // null or 0, but -1 is refused by the check. Nothing here says IF NOT EXISTS, so the set is
    // meant for a database that does not have these tables yet.
    const char* const tables[] = {
        "CREATE TABLE TEST_INVOICE_NOTES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NOTE_TEXT VARCHAR(2000))",
        "CREATE TABLE TEST_INVOICES ("
        " ID INTEGER PRIMARY KEY AUTOINCREMENT, NUMBER VARCHAR(20), ENTRY_DATE DATETIME,"
        " CUSTOMER_ID INT REFERENCES AE_PERSONS(ID), COMPANY_ID INT REFERENCES COMPANY(ID),"
        " NOTE_ID INT REFERENCES TEST_INVOICE_NOTES(ID), AMOUNT MONEY, MEMO VARCHAR(200))",
        "CREATE TABLE TEST_INVOICE_LINES ("
        " ID INTEGER PRIMARY KEY AUTOINCREMENT, INVOICE_ID INT NOT NULL REFERENCES TEST_INVOICES(ID),"
        " LINE_NO INT, DESCRIPTION VARCHAR(200), QUANTITY FLOAT CHECK (QUANTITY IS NULL OR QUANTITY >= 0),"
        " PRICE MONEY, AMOUNT MONEY)",
        "CREATE INDEX TEST_INVOICE_LINES_INVOICE ON TEST_INVOICE_LINES (INVOICE_ID)",
    };
    // The tables are made before the classes that name them are registered.
    RunAll(connection, tables);
    // An invoice owns its lines and its note ("V"); customer and company are shared ("R").
    InsertClasses(connection,
                  {{"CTestInvoice", "TEST_INVOICES", "Invoice", "D", "",
                    {{"ObjectID", "ID", "", true},
                     {"Number", "NUMBER"},
                     {"EntryDate", "ENTRY_DATE"},
                     {"CustomerID", "CUSTOMER_ID"},
                     {"CompanyID", "COMPANY_ID"},
                     {"NoteID", "NOTE_ID"},
                     {"Amount", "AMOUNT"},
                     {"Memo", "MEMO"}},
                    {{"Customer", "CDECustomer", "CustomerID", "ObjectID", "$Parent", "R", ""},
                     {"Company", "CDECompany", "CompanyID", "ObjectID", "$Parent", "R", ""},
                     {"Note", "CTestInvoiceNote", "NoteID", "ObjectID", "Invoice", "V", ""}},
                    {{"Lines", "CTestInvoiceLine", "ObjectID", "InvoiceID", "Invoice", "V", ""}}},
                   {"CTestInvoiceLine", "TEST_INVOICE_LINES", "Invoice line", "D", "",
                    {{"ObjectID", "ID", "", true},
                     {"InvoiceID", "INVOICE_ID", "", true},
                     {"LineNo", "LINE_NO"},
                     {"Description", "DESCRIPTION"},
                     {"Quantity", "QUANTITY"},
                     {"Price", "PRICE"},
                     {"Amount", "AMOUNT"}},
                    {{"Invoice", "CTestInvoice", "InvoiceID", "ObjectID", "$Parent", "R", ""}},
                    {}},
                   {"CTestInvoiceNote", "TEST_INVOICE_NOTES", "Invoice note", "D", "",
                    {{"ObjectID", "ID", "", true}, {"Text", "NOTE_TEXT"}},
                    {},
                    {}}});
}

}  // namespace lw::schema
