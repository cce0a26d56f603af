#include "schema/tables/AdminClasses.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/ledger/Documents.h"
#include "schema/admin/EventLog.h"
#include "schema/ledger/Items.h"
#include "schema/ledger/Ledger.h"
#include "schema/reports/ReportDefinitions.h"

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
          {"Description", "DESCRIPTION"}, {"Type", "TYPE"}, {"ParentClassID", "PARENT_CLASS_ID"}, {"PackageID", "PACKAGE_ID"}},
         {},
         {{"Fields", "CAEClassField", "ObjectID", "ClassID", "Class", "R", ""},
          {"MasterLinks", "CAEClassMasterLink", "ObjectID", "ClassID", "Class", "R", ""},
          {"DetailLinks", "CAEClassDetailLink", "ObjectID", "ClassID", "Class", "R", ""},
          // The user's own fields of the class's objects.
          {"CustomFields", "CDECustomFieldDefinition", "ObjectID", "ClassID", "", "V", ""}}},
        {"CAEClassField", "V_AE_BS_CLASS_FIELDS", "Class field", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "CLASS_ID", "", true}, {"FieldName", "NAME"}, {"DbName", "DB_NAME"},
          {"Description", "DESCRIPTION"}, {"Type", "TYPE"}, {"System", "SYSTEM"}},
         {},
         {}},
        {"CAEClassMasterLink", "V_AE_BS_MASTER_LINKS", "Class master link", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "MASTER_CLASS_ID", "", true}, {"LinkName", "LINK_NAME"},
          {"EndClassName", "END_CLASS_NAME", "T"}, {"Containment", "CONTAINMENT"},
          {"Description", "DESCRIPTION"}},
         {},
         {}},
        {"CAEClassDetailLink", "V_AE_BS_DETAIL_LINKS", "Class detail link", "S", "",
         {{"ObjectID", "ID", "", true}, {"ClassID", "MASTER_CLASS_ID", "", true}, {"LinkName", "LINK_NAME"},
          {"EndClassName", "END_CLASS_NAME", "T"}, {"Containment", "CONTAINMENT"},
          {"Description", "DESCRIPTION"}},
         {},
         {}},

        {"CDECompany", "COMPANY", "Company", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Name", "NAME"},
          {"Description", "DESCRIPTION"},
          {"Phone", "PHONE"},
          {"Fax", "FAX"},
          {"URL", "URL"},
          {"Email", "EMAIL"},
          {"ParentCompanyID", "PARENT_COMPANY_ID"},
          {"Logotype", "LOGOTYPE"},
          {"BillAddressID", "BILL_ADDRESS_ID"},
          {"ShipAddressID", "SHIP_ADDRESS_ID"},
          {"Summary", "SUMMARY", "T"},
          {"Status", "STATUS"}},
         {{"ParentCompany", "CDECompany", "ParentCompanyID", "ObjectID", "ChildCompanies", "R", ""},
          {"BillAddress", "CDEAddress", "BillAddressID", "ObjectID", "", "V", ""},
          {"ShipAddress", "CDEAddress", "ShipAddressID", "ObjectID", "", "V", ""}},
         {{"Persons", "CDEPerson", "ObjectID", "CompanyID", "Company", "R", ""},
          {"CompanyLogotypes", "CDECompanyLogo", "ObjectID", "CompanyID", "", "V", ""},
          {"ChildCompanies", "CDECompany", "ObjectID", "ParentCompanyID", "ParentCompany", "R", ""},
          // The company's two root items: its branch inventory and its approved inventory.
          {"BranchItems", "CDEBranchItem", "ObjectID", "CompanyID", "Company", "V", ""},
          {"FiscalYears", "CAEFiscalYear", "ObjectID", "CompanyID", "", "V", ""}}},

    } + LedgerClasses() + ReportLookupClasses() + DocumentClasses() + ItemViewClasses() + EventLogClasses() + ReportClasses() + AdminClasses());
    return classes;
}

}  // namespace lw::schema
