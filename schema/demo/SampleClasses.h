#pragma once

namespace lw::db {
class Connection;
}

namespace lw::schema {

// A small invoice with lines and a note ("CTestInvoice", "CTestInvoiceLine",
// "CTestInvoiceNote" on TEST_INVOICES, TEST_INVOICE_LINES, TEST_INVOICE_NOTES)
// that the object model's tests and benchmarks exercise the generic machinery
// on; not part of the accounting database. Call after CreateTables.
void AddSampleInvoiceClasses(db::Connection& connection);

}  // namespace lw::schema
