#include "schema/ClassMetadata.h"
#include "schema/Ledger.h"

// The class metadata of the object model. Each class names its table (or, for a
// class whose parent class has a table, the view over both), its fields with
// their columns, and its links. Add a class here and its tables in
// ClassMetadata.cpp.

namespace lw::schema {

const QVector<ClassSpec>& ClassCatalogue()
{
    static const QVector<ClassSpec> classes = QVector<ClassSpec>{
        // The metadata read as objects (cascading deletes and deep copies use it);
        // a class's fields and links include those of its parent classes.
        {"CAEClassDispatch", "AE_BS_CLASSES", "Class", "S", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"DbName", "DB_NAME"}, {"Description", "DESCRIPTION"},
          {"Type", "TYPE"}, {"ParentClassID", "PARENT_CLASS_ID"}},
         {},
         {{"Fields", "CAEClassField", "ObjectID", "ClassID", "Class", "R", ""},
          {"MasterLinks", "CAEClassMasterLink", "ObjectID", "ClassID", "Class", "R", ""},
          {"DetailLinks", "CAEClassDetailLink", "ObjectID", "ClassID", "Class", "R", ""}}},
        {"CAEClassField", "V_AE_BS_CLASS_FIELDS", "Class field", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "CLASS_ID", "", true}, {"FieldName", "NAME"}, {"DbName", "DB_NAME"},
          {"Description", "DESCRIPTION"}, {"Type", "TYPE"}, {"System", "SYSTEM"}},
         {},
         {}},
        {"CAEClassMasterLink", "V_AE_BS_MASTER_LINKS", "Class master link", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "MASTER_CLASS_ID", "", true}, {"LinkName", "LINK_NAME"},
          {"Containment", "CONTAINMENT"}},
         {},
         {}},
        {"CAEClassDetailLink", "V_AE_BS_DETAIL_LINKS", "Class detail link", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "MASTER_CLASS_ID", "", true}, {"LinkName", "LINK_NAME"},
          {"Containment", "CONTAINMENT"}},
         {},
         {}},

        {"CAECompany", "COMPANY", "Company", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Name", "NAME"},
          {"Address", "ADDRESS"},
          {"Phone", "PHONE"},
          {"Summary", "SUMMARY", "T"}},
         {},
         {{"Persons", "CDEPerson", "ObjectID", "CompanyID", "Company", "R", ""},
          {"Invoices", "CDEInvoice", "ObjectID", "CompanyID", "Company", "R", ""}}},

        // An invoice owns its lines and its note ("V"); customer and company are shared ("R").
        {"CDEInvoice", "AE_INVOICES", "Invoice", "D", "",
         {{"ObjectID", "ID", "", true},
          {"Number", "NUMBER"},
          {"EntryDate", "ENTRY_DATE"},
          {"CustomerID", "CUSTOMER_ID"},
          {"CompanyID", "COMPANY_ID"},
          {"NoteID", "NOTE_ID"},
          {"Amount", "AMOUNT"},
          {"Memo", "MEMO"}},
         {{"Customer", "CDECustomer", "CustomerID", "ObjectID", "$Parent", "R", ""},
          {"Company", "CAECompany", "CompanyID", "ObjectID", "$Parent", "R", ""},
          {"Note", "CDEInvoiceNote", "NoteID", "ObjectID", "Invoice", "V", ""}},
         {{"Lines", "CDEInvoiceLine", "ObjectID", "InvoiceID", "Invoice", "V", ""}}},
        {"CDEInvoiceLine", "AE_INVOICE_LINES", "Invoice line", "D", "",
         {{"ObjectID", "ID", "", true},
          {"InvoiceID", "INVOICE_ID", "", true},
          {"LineNo", "LINE_NO"},
          {"Description", "DESCRIPTION"},
          {"Quantity", "QUANTITY"},
          {"Price", "PRICE"},
          {"Amount", "AMOUNT"}},
         {{"Invoice", "CDEInvoice", "InvoiceID", "ObjectID", "$Parent", "R", ""}},
         {}},
        {"CDEInvoiceNote", "AE_INVOICE_NOTES", "Invoice note", "D", "",
         {{"ObjectID", "ID", "", true}, {"Text", "NOTE_TEXT"}},
         {},
         {}},
    } + LedgerClasses();
    return classes;
}

}  // namespace lw::schema
