#include "schema/ClassMetadata.h"
#include "schema/Documents.h"
#include "schema/EventLog.h"
#include "schema/Ledger.h"
#include "schema/ReportDefinitions.h"

// The class metadata of the object model. Each class names its table (or, for a
// class whose parent class has a table, the view over both), its fields with
// their columns, and its links. Add a class here and its tables in
// ClassMetadata.cpp.

namespace lw::schema {

const QVector<ClassSpec>& ClassCatalogue()
{
    static const QVector<ClassSpec> classes = WithLogEntries(QVector<ClassSpec>{
        // The metadata read as objects (cascading deletes and deep copies use it);
        // a class's fields and links include those of its parent classes.
        {"CAEClassDispatch", "AE_BS_CLASSES", "Class", "S", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"ClassName", "NAME", "T"}, {"DbName", "DB_NAME"},
          {"Description", "DESCRIPTION"}, {"Type", "TYPE"}, {"ParentClassID", "PARENT_CLASS_ID"}},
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
          {"EndClassName", "END_CLASS_NAME", "T"}, {"Containment", "CONTAINMENT"}},
         {},
         {}},
        {"CAEClassDetailLink", "V_AE_BS_DETAIL_LINKS", "Class detail link", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "MASTER_CLASS_ID", "", true}, {"LinkName", "LINK_NAME"},
          {"EndClassName", "END_CLASS_NAME", "T"}, {"Containment", "CONTAINMENT"}},
         {},
         {}},

        {"CAECompany", "COMPANY", "Company", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Name", "NAME"},
          {"Address", "ADDRESS"},
          {"Phone", "PHONE"},
          {"Summary", "SUMMARY", "T"},
          {"Status", "STATUS"}},
         {},
         {{"Persons", "CDEPerson", "ObjectID", "CompanyID", "Company", "R", ""},
          {"CompanyLogotypes", "CDECompanyLogo", "ObjectID", "CompanyID", "", "V", ""}}},

    } + LedgerClasses() + ReportLookupClasses() + DocumentClasses() + EventLogClasses() + ReportClasses());
    return classes;
}

}  // namespace lw::schema
