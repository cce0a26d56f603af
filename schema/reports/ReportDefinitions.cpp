// The report definitions: their classes and tables, and the program's reports.
#include "schema/reports/ReportDefinitions.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

namespace lw::schema {

namespace {

// Shared by AgingDetail and the A/R summary by sales person, so a parameter added here reaches all
// of those sources. The plain de_ar_aging_summary spells out its own list, which has no
// show_group.
QStringList AgingParams()
{
    // RPT_SOURCE_PARAMS has no number column, so InsertReportDefinitions keeps this order only
    // through the ascending IDs of the rows it adds.
    return {"company_id", "show_group", "current_date", "sales_person", "customers"};
}

// The output fields of the plain A/R aging summary. Each entry gives the field's name, its caption
// and whether it may be used for ordering, which ends up in IS_ORDER_USED.
QVector<ReportFieldSpec> AgingSummaryFields()
{
    // The place in the list becomes the field's NUMBER: PERSON_NAME is stored as 1 and
    // UNAPPLIED_PAYMENTS as 7. Moving an entry therefore renumbers those after it.
    return {{"PERSON_NAME", "Customer", true},
            {"PERSON_CODE", "Code", true},
            {"P0_30_ARREARS", "0 - 30", true},
            {"P31_60_ARREARS", "31 - 60", true},
            {"P61_90_ARREARS", "61 - 90", true},
            {"PGREATER_90_ARREARS", "Over 90", true},
            {"UNAPPLIED_PAYMENTS", "Unapplied", true}};
}

// An aging report of detail rows, grouped as its layout says.
ReportDefinitionSpec AgingDetail(const char* name, const char* caption)
{
    // "name + 3" skips the leading "de_", so de_ar_aging_detail gets the source
    // de_report_ar_aging_detail. The name must start with those three characters, as nothing
    // checks it. The empty last list means that no field rows are written for the source, so it
    // offers nothing to sort by.
    return {"Customers and Receivables", name, caption, {{"current_date", "As of", 1}},
            {{QStringLiteral("de_report_") + QLatin1String(name + 3), AgingParams(), {}}}};
}

// A list of "Lists" without parameters: its source answers the company set's rows,
// ordered by the fields marked (name or number first); it prints the object list
// named by its constraint.
ReportDefinitionSpec List(const char* name, const char* caption, QVector<ReportFieldSpec> fields, const char* constraint,
                          QStringList otherPackages = {})
{
    // The source name is built by dropping "de_", as in AgingDetail: de_terms_list reads
    // de_report_terms_list. The empty fourth value leaves the report without parameters of its
    // own; company_id and show_group are listed on the source alone. An empty constraint, as
    // de_item_catalog_list passes, is stored as NULL by TextOrNull. The other packages are those
    // that show the report besides "Lists".
    return {"Lists", name, caption, {},
            {{QStringLiteral("de_report_") + QLatin1String(name + 3), {"company_id", "show_group"}, std::move(fields)}},
            false, constraint, std::move(otherPackages)};
}

// A report over a period, its source named after it.
ReportDefinitionSpec Period(const char* package, const char* name, const char* caption)
{
    // The numbers 1 and 2 put "From" before "To" in RPT_REPORT_PARAMS. The source lists the same
    // two names again, and both lists lead to the same RPT_PARAMS rows because Named looks them up
    // by name. No fields are given, so a period report that needs sorting is written out in full
    // in ReportDefinitions, as de_transaction_list_by_vendor is.
    return {package, name, caption, {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
            {{QStringLiteral("de_report_") + QLatin1String(name + 3), {"company_id", "show_group", "dt_from", "dt_to"}, {}}}};
}

// Builds one check style. It declares no report parameters; everything its source takes is listed
// on the source, first the three names common to the styles and then the style's own. For
// de_wallet that gives company_id, show_group, checks, print_date, first_check_count.
ReportDefinitionSpec Check(const char* name, const char* caption, const QStringList& params)
{
    // The common names are spelled as a QStringList because a bare braced list has no "+" to
    // append params with.
    ReportDefinitionSpec check{"Checks", name, caption, {},
                               {{QStringLiteral("de_report_") + QLatin1String(name + 3),
                                 QStringList{"company_id", "show_group", "checks"} + params, {}}}};
    // Makes InsertReportDefinitions set IS_INTERNAL_UPDATED on the definition and also on its
    // whole package, "Checks". An ordinary report put into that package would thus sit in a
    // package marked internal.
    check.IsInternal = true;
    return check;
}

// A banking report over a period, its source named after it.
ReportDefinitionSpec Banking(const char* name, const char* caption, const char* list)
{
    // "list" is itself the name of the last source parameter, "checks" or "deposits", not a value
    // for it. Both fields are marked for ordering, which is why the check register is not built by
    // this helper.
    return {"Banking", name, caption, {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
            {{QStringLiteral("de_report_") + QLatin1String(name + 3), {"company_id", "show_group", "dt_from", "dt_to", list},
              {{"NUMBER", "Number", true}, {"DATE", "Date", true}}}}};
}

// A printed document: its header (table 1) and its lines (table 2), with the company's
// logo; it prints the document window and the list of the class its constraint names.
ReportDefinitionSpec Document(const char* name, const char* caption, const char* constraint)
{
    // Kept in a variable because both sources are named from it: de_invoice gives
    // de_report_invoice for the header and de_report_invoice_lines for the lines.
    const QString source = QStringLiteral("de_report_") + QLatin1String(name + 3);
    // The order of the two sources matters: InsertReportDefinitions numbers them as they stand, so
    // the header must stay first to be table 1. Only the header takes show_logo, and only the
    // header offers fields to order by; the lines have an empty field list.
    ReportDefinitionSpec document{"Documents", name, caption, {},
                                  {{source, {"company_id", "show_group", "show_logo", "document_id"},
                                    {{"NUMBER", "Number", true}, {"DATE", "Date", true}}},
                                   {source + QStringLiteral("_lines"), {"company_id", "show_group", "document_id"}, {}}}};
    // Stored as 1 in IS_LOGOTYPE, which tells the documents apart from the reports made by the
    // other helpers here.
    document.IsLogotype = true;
    // An empty constraint, as de_delivery_slip passes, stays an empty string here and becomes NULL
    // when the definition is written.
    document.Constraint = QString::fromLatin1(constraint);
    return document;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing. Renaming a report made by one of the helpers also
// renames the source it reads, since that name is derived from the report's; entries written out
// in full carry both names and need both changed.
const QVector<ReportDefinitionSpec>& ReportDefinitions()
{
    // The order of the entries has an effect on empty tables, because packages and parameters are
    // made at their first mention. de_master_transaction_ledger, for instance, lists dt_from on
    // its source only, without a caption; it finds the row that de_transaction_list_by_customer
    // made with "From". Placed before the reports that declare dt_from, it would create the row
    // with the bare name as its caption.
    static const QVector<ReportDefinitionSpec> reports = {
        {"Lists", "de_customers_list", "Customer List", {},
         {{"de_report_customers_list",
           {"company_id", "show_group"},
           {{"NAME", "Name", true}, {"CITY", "City", true}, {"CREDIT_LIMIT", "Credit Limit", true}, {"PHONE", "Phone", false}}}},
         false, "CDECustomer.lst", {"Customers and Receivables"}},

        {"Customers and Receivables", "de_ar_aging_summary", "A/R Aging Summary", {{"current_date", "As of", 1}},
         {{"de_report_ar_aging_summary", {"current_date", "sales_person", "customers", "company_id"}, AgingSummaryFields()}}},
        {"Customers and Receivables", "de_ar_aging_summary_by_sales_person", "A/R Aging Summary by Sales Person",
         {{"current_date", "As of", 1}}, {{"de_report_ar_aging_summary_by_sales_person", AgingParams(), {}}}},
        AgingDetail("de_ar_aging_detail", "A/R Aging Detail"),
        AgingDetail("de_ar_aging_detail_by_customer", "A/R Aging Detail by Customer"),
        AgingDetail("de_ar_aging_detail_by_sales_person", "A/R Aging Detail by Sales Person"),
        AgingDetail("de_ar_aging_united_by_customer", "A/R Aging Summary and Detail by Customer"),
        AgingDetail("de_ar_aging_united_by_sales_person", "A/R Aging Summary and Detail by Sales Person"),
        {"Customers and Receivables", "de_customer_balance_summary", "Customer Balance Summary", {{"dt_to", "As of", 1}},
         {{"de_report_customer_balance_summary", {"company_id", "show_group", "dt_to", "person"},
           {{"PERSON_NAME", "Customer", true}, {"PERSON_CODE", "Code", true}, {"BALANCE", "Balance", true}}}}},
        {"Customers and Receivables", "de_customer_balance_detail", "Customer Balance Detail", {{"dt_to", "As of", 1}},
         {{"de_report_customer_balance_detail", {"company_id", "show_group", "dt_to", "person"}, {}}}},
        {"Customers and Receivables", "de_open_invoices", "Open Invoices", {{"current_date", "As of", 1}},
         {{"de_report_open_invoices", {"company_id", "show_group", "current_date", "customers"},
           {{"PERSON_NAME", "Customer", true}, {"INVOICE_NUMBER", "Invoice", true}, {"DATE", "Date", true},
            {"DUE_DATE", "Due date", true}, {"INVOICE_ARREARS", "Open", true}}}}},
        {"Customers and Receivables", "de_statement_of_account", "Statement of Account", {{"dt_to", "As of", 1}},
         {{"de_report_statement_of_account", {"company_id", "show_group", "dt_to", "customers", "sales_person"}, {}}}},
        Period("Customers and Receivables", "de_transaction_list_by_customer", "Transaction List by Customer"),
        Period("Customers and Receivables", "de_non_receivable_report", "Sales Paid at Once"),
        {"Customers and Receivables", "de_credit_limit", "Customer Credit Limits", {{"current_date", "As of", 1}},
         {{"de_report_credit_limit", {"company_id", "show_group", "current_date", "sales_person", "customers", "over_credit"},
           {{"PERSON_NAME", "Customer", true}, {"CREDIT_LIMIT", "Credit limit", true}, {"BALANCE", "Balance", true},
            {"AVAILABLE", "Available", true}}}}},

        {"Others", "de_master_transaction_ledger", "Master Transaction Ledger", {},
         {{"de_report_master_transaction_ledger",
           {"company_id", "show_group", "dt_from", "dt_to", "show_posted", "account_id", "check_number", "ref_number", "person_id",
            "person_type", "entry_no", "show_grouped", "debit", "credit", "operation_type", "account_type", "custom_filter", "show_void"},
           {{"ENTRY_DATE", "Date", true}, {"OPERATION_ID", "Entry", true}, {"ACCOUNT_NAME", "Account", true}}}}},

        Period("Sales", "de_sales_tax_report", "Sales Tax"),
        Period("Sales", "de_non_sales_report", "Money Received Not from Sales"),
        Period("Sales", "de_non_sales_tax_report", "Non-Taxable Sales"),

        // The check styles the print settings print, each with the values its filler sets.
        Check("de_simple_check", "Check", {"printed_check_id", "print_check_number"}),
        Check("de_check", "Standard Checks", {"print_date", "first_check_count", "print_company"}),
        Check("de_voucher", "Voucher Checks", {"print_date", "print_company"}),
        Check("de_wallet", "Wallet Checks", {"print_date", "first_check_count"}),
        List("de_terms_list", "Terms List", {{"NAME", "Name", true}, {"DAYS_TO_PAY", "Days to pay", true}}, "CDETerms.lst"),
        List("de_inventory_list", "Inventory List",
             {{"ITEM_NUMBER", "Item", true}, {"DESCRIPTION", "Description", true}, {"VALUE", "Value", true}},
             "BranchInventory.lst", {"Items"}),
        List("de_item_catalog_list", "Item Catalog",
             {{"ITEM_NUMBER", "Item", true}, {"DESCRIPTION", "Description", true}, {"ITEM_TYPE", "Type", true}}, "", {"Items"}),
        List("de_states_provinces_list", "States and Provinces",
             {{"NAME", "Name", true}, {"LOCATION_CODE", "Code", true}, {"COUNTRY_NAME", "Country", true}}, "CDELocation.lst"),
        List("de_units_of_measure_list", "Units of Measure", {{"CODE", "Code", true}, {"NAME", "Name", true}}, "CDEUom.lst"),
        List("de_tax_jurisdictions_list", "Tax Jurisdictions",
             {{"DESCRIPTION", "Description", true}, {"PAYABLE_TO", "Payable to", true}}, "CDETaxJurisdiction.lst"),
        List("de_inventory_control_journal_list", "Inventory Control Journal",
             {{"ITEM_NUMBER", "Item", true}, {"TRANS_DATE", "Date", true}}, "CDEInventoryControlJournal.lst"),
        List("de_companies_list", "Companies", {{"NAME", "Name", true}, {"CITY", "City", true}}, "CDECompany.lst"),
        List("de_customer_class_list", "Customer Classes", {{"CODE", "Code", true}, {"DESCRIPTION", "Description", true}},
             "CDECustomerClass.lst"),
        List("de_employees_list", "Employees", {{"NAME", "Name", true}, {"LOGIN_NAME", "Login", true}}, "CDEEmployee.lst"),
        List("de_ship_via_list", "Ship Via", {{"CODE", "Code", true}, {"NAME", "Name", true}}, "CDEShipVia.lst"),
        List("de_countries_list", "Countries", {{"NAME", "Name", true}, {"STATUS", "Status", true}}, "CDECountry.lst"),
        List("de_vendors_list", "Vendor List",
             {{"NAME", "Name", true}, {"ACCOUNT", "Account", true}, {"CITY", "City", true}, {"BALANCE", "Balance", true}},
             "CDEVendor.lst", {"Vendors and Payables"}),
        List("de_payees_list", "Payee List",
             {{"NAME", "Name", true}, {"ACCOUNT", "Account", true}, {"BALANCE", "Balance", true}}, "CDEPayee.lst", {"Payees"}),
        // Vendors and Payables, Payees: the aging summary is the engine's procedure under its own names.
        {"Vendors and Payables", "de_ap_aging_summary", "A/P Aging Summary", {{"current_date", "As of", 1}},
         {{"de_report_ap_aging_summary", {"current_date", "persons", "person_type", "company_id"},
           {{"PERSON_NAME", "Name", true}, {"PERSON_CODE", "Code", true}, {"TOTAL_ARREARS", "Total", true}}}},
         false, QString(), {"Payees"}},
        {"Vendors and Payables", "de_ap_aging_detail", "A/P Aging Detail", {{"current_date", "As of", 1}},
         {{"de_report_ap_aging_detail", {"company_id", "show_group", "current_date", "vendors"},
           {{"PERSON_NAME", "Vendor", true}, {"DATE", "Date", true}, {"DUE_DATE", "Due date", true}}}}},
        {"Vendors and Payables", "de_vendor_balance_summary", "Vendor Balance Summary", {{"dt_to", "As of", 1}},
         {{"de_report_vendor_balance_summary", {"company_id", "show_group", "dt_to", "person"},
           {{"PERSON_NAME", "Vendor", true}, {"BALANCE", "Balance", true}}}}},
        {"Vendors and Payables", "de_vendor_balance_detail", "Vendor Balance Detail", {{"dt_to", "As of", 1}},
         {{"de_report_vendor_balance_detail", {"company_id", "show_group", "dt_to", "person"},
           {{"PERSON_NAME", "Vendor", true}, {"DATE", "Date", true}}}}},
        {"Vendors and Payables", "de_statement_of_account_for_vendor", "Vendor Statement", {{"dt_to", "As of", 1}},
         {{"de_report_statement_of_account_for_vendor", {"company_id", "show_group", "dt_to", "vendors"}, {}}}},
        {"Vendors and Payables", "de_transaction_list_by_vendor", "Transaction List by Vendor", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_transaction_list_by_vendor", {"company_id", "show_group", "dt_from", "dt_to"},
           {{"PERSON_NAME", "Vendor", true}, {"DATE", "Date", true}}}}},
        {"Vendors and Payables", "de_unpaid_bills_detail", "Unpaid Bills Detail", {{"current_date", "As of", 1}},
         {{"de_report_unpaid_bills_detail", {"company_id", "show_group", "current_date", "vendors"},
           {{"PERSON_NAME", "Vendor", true}, {"DATE", "Date", true}, {"DUE_DATE", "Due date", true},
            {"INVOICE_ARREARS", "Open", true}}}}},
        {"Vendors and Payables", "de_non_payable_report", "Expenses Paid at Once", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_non_payable_report", {"company_id", "show_group", "dt_from", "dt_to"},
           {{"DATE", "Date", true}, {"PAY_TO", "Pay to", true}, {"AMOUNT", "Amount", true}}}}},
        {"Payees", "de_payee_balance_summary", "Payee Balance Summary", {{"dt_to", "As of", 1}},
         {{"de_report_payee_balance_summary", {"company_id", "show_group", "dt_to", "person"},
           {{"PERSON_NAME", "Payee", true}, {"BALANCE", "Balance", true}}}}},
        {"Payees", "de_payee_balance_detail", "Payee Balance Detail", {{"dt_to", "As of", 1}},
         {{"de_report_payee_balance_detail", {"company_id", "show_group", "dt_to", "person"},
           {{"PERSON_NAME", "Payee", true}, {"DATE", "Date", true}}}}},
        // Company and Financial, Accountant and Taxes: a statement at one date lists no dt_from.
        {"Company and Financial", "de_balance_sheet_summary", "Balance Sheet Summary", {{"dt_to", "As of", 1}},
         {{"de_report_balance_sheet_summary", {"company_id", "show_group", "dt_to", "posted_date"}, {}}}},
        {"Company and Financial", "de_balance_sheet_standard", "Balance Sheet Standard", {{"dt_to", "As of", 1}},
         {{"de_report_balance_sheet_standard", {"company_id", "show_group", "dt_to", "posted_date"}, {}}}},
        {"Company and Financial", "de_balance_sheet_detail", "Balance Sheet Detail", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_balance_sheet_detail", {"company_id", "show_group", "dt_from", "dt_to", "posted_date"}, {}}}},
        {"Company and Financial", "de_cash_flow", "Statement of Cash Flows", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_cash_flow", {"company_id", "show_group", "dt_from", "dt_to", "posted_date"}, {}}}},
        {"Accountant and Taxes", "de_account_report", "Account Report", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_account_report", {"company_id", "show_group", "dt_from", "dt_to", "account_id"}, {}}}},
        {"Accountant and Taxes", "de_account_listing", "Account Listing", {{"current_date", "As of", 1}},
         {{"de_report_account_listing", {"company_id", "show_group", "current_date"},
           {{"ACCOUNT_NUMBER", "Account", true}, {"ACCOUNT_NAME", "Name", true}, {"ACCOUNT_TYPE", "Type", true},
            {"BALANCE", "Balance", true}}}}},
        Period("Accountant and Taxes", "de_general_ledger", "General Ledger"),
        Period("Accountant and Taxes", "de_journal", "Journal"),
        Period("Accountant and Taxes", "de_transaction_detail_by_account", "Transaction Detail by Account"),
        {"Accountant and Taxes", "de_transaction_list_by_date", "Transaction List by Date", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_transaction_list_by_date", {"company_id", "show_group", "dt_from", "dt_to"},
           {{"ENTRY_DATE", "Date", true}, {"OPERATION_ID", "Entry", true}, {"ACCOUNT_NUMBER", "Account", true},
            {"NAME", "Name", true}}}}},
        {"Accountant and Taxes", "de_trial_balance", "Trial Balance", {{"dt_to", "As of", 1}},
         {{"de_report_trial_balance", {"company_id", "show_group", "dt_to"}, {}}}},
        {"Accountant and Taxes", "de_income_statement_standard", "Income Statement", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_income_statement_standard", {"company_id", "show_group", "dt_from", "dt_to", "posted_date"}, {}}}},
        {"Accountant and Taxes", "de_income_statement_detail", "Income Statement Detail", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_income_statement_detail", {"company_id", "show_group", "dt_from", "dt_to", "posted_date"}, {}}}},
        // Banking. The check register's running balance holds only in its own order: it offers no sort.
        Banking("de_check_detail", "Check Detail", "checks"),
        Banking("de_deposit_statement", "Deposit Statement", "deposits"),
        Banking("de_deposit_detail", "Deposit Detail", "deposits"),
        {"Banking", "de_receipt_payment", "Received Payment", {},
         {{"de_report_receipt_payment", {"company_id", "show_group", "operation_id"},
           {{"NUMBER", "Number", true}, {"DATE", "Date", true}}}}},
        {"Banking", "de_check_register", "Check Register", {{"dt_from", "From", 1}, {"dt_to", "To", 2}},
         {{"de_report_check_register", {"company_id", "show_group", "dt_from", "dt_to", "account_id"}, {}}}},
        // Documents.
        Document("de_purchase_order", "Purchase Order", "CDEPO.lst"),
        Document("de_sales_order", "Sales Order", "CDESO.lst"),
        Document("de_invoice", "Invoice", "CDEInvoice.lst"),
        Document("de_delivery_slip", "Delivery Slip", ""),
        Document("de_receipt", "Receipt", "CDEPOReceipt.lst"),
        Document("de_return_po", "Return PO", "CDEReturnPO.lst"),
        Document("de_return_so", "Return SO", "CDEReturnSO.lst"),
        Document("de_credit_memo", "Credit Memo", "CDECreditMemo.lst"),
        Document("de_return_po_receipt", "Return PO Receipt", "CDEReturnPOReceipt.lst"),
    };
    return reports;
}

// Maps the report classes to the tables that CreateReportTables makes. The table and column names
// are repeated as text in both places, so a renamed or added column must be changed in both. After
// its columns, a class lists first its references, which lead from a foreign key here to the other
// class's ObjectID, and then its collections, which lead from its own ObjectID to the foreign key
// of the other class.
QVector<ClassSpec> ReportClasses()
{
    // Many-to-many links go through a class of their own, so a path takes two steps for each link.
    // The sort fields of a report are reached by Sources, Source, Fields, Field: from
    // CRPTDefinition over CRPTReportSource, CRPTSource and CRPTSourceField to CRPTField. The place
    // of a parameter or field is the Number of the link, not of the thing linked, so one parameter
    // can stand first in one report and second in another.
    return {
        {"CRPTPackage", "RPT_PACKAGES", "Report package", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"IsUsed", "IS_USED"}, {"IsInternalUpdated", "IS_INTERNAL_UPDATED"}},
         {},
         {{"Reports", "CRPTPackageReport", "ObjectID", "PackageID", "", "V", ""}}},
        {"CRPTPackageReport", "RPT_PACKAGE_REPORTS", "Report of a package", "B", "",
         {{"ObjectID", "ID", "", true}, {"PackageID", "PACKAGE_ID"}, {"ReportID", "REPORT_ID"}, {"IsUsed", "IS_USED"}},
         {{"Report", "CRPTDefinition", "ReportID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTDefinition", "RPT_DEFINITIONS", "Report", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Name", "NAME"},
          {"Caption", "CAPTION"},
          {"IsInternalUpdated", "IS_INTERNAL_UPDATED"},
          {"IsLogotype", "IS_LOGOTYPE"},
          {"Constraint", "CONSTRAINT_TEXT"}},
         {},
         {{"Params", "CRPTReportParam", "ObjectID", "ReportID", "", "V", ""},
          {"Sources", "CRPTReportSource", "ObjectID", "ReportID", "", "V", ""},
          {"Packages", "CRPTDefinitionPackage", "ObjectID", "ReportID", "", "V", ""}}},
        {"CRPTReportParam", "RPT_REPORT_PARAMS", "Report parameter", "B", "",
         {{"ObjectID", "ID", "", true}, {"ReportID", "REPORT_ID"}, {"Number", "NUMBER"}, {"ParamID", "PARAM_ID"}},
         {{"Param", "CRPTParam", "ParamID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTParam", "RPT_PARAMS", "Parameter", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"Caption", "CAPTION"}},
         {},
         {}},
        {"CRPTReportSource", "RPT_REPORT_SOURCES", "Report source", "B", "",
         {{"ObjectID", "ID", "", true}, {"ReportID", "REPORT_ID"}, {"Number", "NUMBER"}, {"SourceID", "SOURCE_ID"}},
         {{"Source", "CRPTSource", "SourceID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTSource", "RPT_SOURCES", "Source", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}},
         {},
         {{"Params", "CRPTSourceParam", "ObjectID", "SourceID", "", "V", ""},
          {"Fields", "CRPTSourceField", "ObjectID", "SourceID", "", "V", ""}}},
        {"CRPTSourceParam", "RPT_SOURCE_PARAMS", "Source parameter", "B", "",
         {{"ObjectID", "ID", "", true}, {"SourceID", "SOURCE_ID"}, {"ParamID", "PARAM_ID"}},
         {{"Param", "CRPTParam", "ParamID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTSourceField", "RPT_SOURCE_FIELDS", "Source field", "B", "",
         {{"ObjectID", "ID", "", true}, {"SourceID", "SOURCE_ID"}, {"Number", "NUMBER"}, {"FieldID", "FIELD_ID"}},
         {{"Field", "CRPTField", "FieldID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTField", "RPT_FIELDS", "Field", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"Caption", "CAPTION"}, {"IsOrderUsed", "IS_ORDER_USED"}},
         {},
         {}},
        {"CRPTDefinitionPackage", "RPT_DEFINITION_PACKAGES", "Package of a report", "B", "",
         {{"ObjectID", "ID", "", true}, {"ReportID", "REPORT_ID"}, {"PackageID", "PACKAGE_ID"}},
         {{"Package", "CRPTPackage", "PackageID", "ObjectID", "", "R", ""}},
         {}},
        {"CDECompanyLogo", "DE_COMPANY_LOGOS", "Company logo", "B", "",
         {{"ObjectID", "ID", "", true}, {"CompanyID", "COMPANY_ID"}, {"ReportID", "REPORT_ID"}, {"IsShowed", "IS_SHOWED"}},
         {{"Report", "CRPTDefinition", "ReportID", "ObjectID", "", "R", ""}},
         {}},
    };
}

// Must run before InsertReportDefinitions and after the COMPANY table exists, since
// DE_COMPANY_LOGOS refers to it. The statements have no "IF NOT EXISTS", so they are meant for a
// database that does not have these tables yet.
void CreateReportTables(db::Connection& connection)
{
    // The cascades decide the order of deletes where foreign keys are enforced. Deleting a
    // definition takes its parameter links, source links, package links and logo rows along, but
    // RPT_PACKAGE_REPORTS refers to it without a cascade, so those rows have to go first. A
    // package is held in the same way by RPT_DEFINITION_PACKAGES. The rows of RPT_SOURCES,
    // RPT_PARAMS and RPT_FIELDS are not removed with the links that point to them.
    const char* const tables[] = {
        "CREATE TABLE RPT_PACKAGES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL,"
        " IS_USED BIT NOT NULL DEFAULT 1, IS_INTERNAL_UPDATED BIT NOT NULL DEFAULT 0)",
        // "IsLogotype" is an INT holding 0 or 1: callers filter it with "=1".
        "CREATE TABLE RPT_DEFINITIONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL,"
        " CAPTION VARCHAR(200), IS_INTERNAL_UPDATED BIT NOT NULL DEFAULT 0, IS_LOGOTYPE INT NOT NULL DEFAULT 0,"
        " CONSTRAINT_TEXT VARCHAR(100) NULL)",
        "CREATE TABLE RPT_PACKAGE_REPORTS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " PACKAGE_ID INT NOT NULL REFERENCES RPT_PACKAGES(ID) ON DELETE CASCADE,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID), IS_USED BIT NOT NULL DEFAULT 1)",
        "CREATE TABLE RPT_DEFINITION_PACKAGES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE,"
        " PACKAGE_ID INT NOT NULL REFERENCES RPT_PACKAGES(ID))",
        "CREATE TABLE RPT_PARAMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL, CAPTION VARCHAR(200))",
        "CREATE TABLE RPT_REPORT_PARAMS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE,"
        " NUMBER INT NOT NULL CHECK (NUMBER >= 1), PARAM_ID INT NOT NULL REFERENCES RPT_PARAMS(ID))",
        "CREATE TABLE RPT_SOURCES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(128) NOT NULL)",
        "CREATE TABLE RPT_REPORT_SOURCES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE,"
        " NUMBER INT NOT NULL, SOURCE_ID INT NOT NULL REFERENCES RPT_SOURCES(ID))",
        "CREATE TABLE RPT_SOURCE_PARAMS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " SOURCE_ID INT NOT NULL REFERENCES RPT_SOURCES(ID) ON DELETE CASCADE, PARAM_ID INT NOT NULL REFERENCES RPT_PARAMS(ID))",
        "CREATE TABLE RPT_FIELDS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(128) NOT NULL, CAPTION VARCHAR(200),"
        " IS_ORDER_USED BIT NOT NULL DEFAULT 0)",
        "CREATE TABLE RPT_SOURCE_FIELDS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " SOURCE_ID INT NOT NULL REFERENCES RPT_SOURCES(ID) ON DELETE CASCADE,"
        " NUMBER INT NOT NULL, FIELD_ID INT NOT NULL REFERENCES RPT_FIELDS(ID))",
        // "IsShowed" is an INT holding 0 or 1, like "IsLogotype".
        "CREATE TABLE DE_COMPANY_LOGOS (ID INTEGER PRIMARY KEY AUTOINCREMENT, COMPANY_ID INT NOT NULL REFERENCES COMPANY(ID),"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE, IS_SHOWED INT NOT NULL DEFAULT 0)",
        "CREATE INDEX DE_COMPANY_LOGOS_COMPANY ON DE_COMPANY_LOGOS (COMPANY_ID)",
    };
    // In the array each table stands after the tables it refers to, and the index after its table.
    // A new table should keep to this order.
    RunAll(connection, tables);
}

namespace {

// Runs the statements of InsertReportDefinitions through one reused command. Insert and Named are
// both built on Scalar, which sets the text and values anew on each call, so a call leaves nothing
// behind that the next one relies on.
class DefinitionWriter {
public:
    explicit DefinitionWriter(db::Connection& connection) : FCommand(connection) {}

    // Runs a statement and returns the last identity value, which callers store as the foreign key
    // of the rows that hang on the new one. InsertReportDefinitions also sends an UPDATE through
    // it and ignores the result.
    int64_t Insert(const QString& sql, const QVector<Variant>& values)
    {
        // The SELECT is sent in the same command as the insert, so that Scalar has a row to read
        // the new ID from.
        return Scalar(sql + QStringLiteral("; SELECT @@IDENTITY"), values).ToInt();
    }

    // Returns the first field of the first row, or null when the statement gives no rows. Values
    // are bound by position, so they must be listed in the order in which the placeholders appear
    // in the text; the placeholder names play no part here.
    Variant Scalar(const QString& sql, const QVector<Variant>& values)
    {
        // The text comes before the values because the parameters filled below belong to the
        // statement just set.
        FCommand.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            FCommand.Params(i).Value = values[i];
        const db::RecordSetPtr rows = FCommand.Open();
        // Named relies on the null for an empty result: it is how a missing name is told from a
        // found ID.
        return rows->IsEmpty() ? Variant::Null() : rows->Fields(0).Value();
    }

    // The row of that name, made when missing.
    Variant Named(const QString& table, const QString& name, const QString& caption)
    {
        // The table name is put into the text because a table cannot be a bound parameter; it
        // comes from literals in this file, while the name is bound. The NAME columns have no
        // unique constraint, so this lookup is what keeps one row for each package and parameter.
        const Variant id = Scalar(QStringLiteral("SELECT ID FROM %1 WHERE NAME = :Name").arg(table), {name});
        // A row that is found is returned as it stands. The caption passed in counts only when the
        // row is created.
        if (!id.IsEmptyOrNull())
            return id;
        // A null caption means that the table has no CAPTION column, as with RPT_PACKAGES, where
        // the second insert would fail. The test is isNull and not isEmpty, so an empty but
        // non-null caption is still written.
        if (caption.isNull())
            return int(Insert(QStringLiteral("INSERT INTO %1 (NAME) VALUES (:Name)").arg(table), {name}));
        return int(Insert(QStringLiteral("INSERT INTO %1 (NAME, CAPTION) VALUES (:Name, :Caption)").arg(table), {name, caption}));
    }

private:
    // There is one command for all statements. A nested call, such as a Named among the values of
    // an Insert, is finished before the outer call sets its own text, because arguments are
    // evaluated first.
    db::Command FCommand;
};

// Turns both a null and an empty string into a database null, so that a report without a
// constraint has a single form in CONSTRAINT_TEXT and readers need not test for two.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

}  // namespace

// Writes each definition from the top down, so that a row's foreign keys exist before the row
// does: package, definition, package links, parameters, then sources with their parameters and
// fields. Packages and parameters are reused by name, but definitions, sources and fields are
// inserted without a lookup, so a second call with the same list adds them again. No transaction
// is opened here; grouping the inserts is up to the caller.
void InsertReportDefinitions(db::Connection& connection, const QVector<ReportDefinitionSpec>& definitions)
{
    DefinitionWriter w(connection);
    for (const ReportDefinitionSpec& d : definitions) {
        // The null caption makes Named use the insert without a CAPTION column.
        const Variant package = w.Named(QStringLiteral("RPT_PACKAGES"), d.Package, QString());
        // The flag is only ever raised here: one internal report is enough to mark its package,
        // and later ordinary reports do not clear it. The four check styles set it four times on
        // "Checks", which changes nothing after the first.
        if (d.IsInternal)
            w.Insert(QStringLiteral("UPDATE RPT_PACKAGES SET IS_INTERNAL_UPDATED = 1 WHERE ID = :Package"), {package});
        // The ID is kept for the links, parameters and sources below. The flags are passed as the
        // numbers 1 and 0, the form in which IS_LOGOTYPE is filtered.
        const int report = int(w.Insert(QStringLiteral("INSERT INTO RPT_DEFINITIONS (NAME, CAPTION, IS_INTERNAL_UPDATED, IS_LOGOTYPE,"
                                                       " CONSTRAINT_TEXT) VALUES (:Name, :Caption, :Internal, :Logo, :Constraint)"),
                                        {d.Name, d.Caption, d.IsInternal ? 1 : 0, d.IsLogotype ? 1 : 0, TextOrNull(d.Constraint)}));
        // The main package comes first, followed by the others, and each gets a link in both
        // directions. de_customers_list is linked to "Lists" and to "Customers and Receivables",
        // which makes four rows.
        for (const QString& name : QStringList{d.Package} + d.OtherPackages) {
            // The main package's ID is already known from above, so only the other packages need a
            // lookup; they are created here when no earlier definition has named them.
            const Variant linked = name == d.Package ? package : w.Named(QStringLiteral("RPT_PACKAGES"), name, QString());
            w.Insert(QStringLiteral("INSERT INTO RPT_PACKAGE_REPORTS (PACKAGE_ID, REPORT_ID) VALUES (:Package, :Report)"),
                     {linked, report});
            // The same pair as in the row above, stored from the report's side: the Packages
            // collection of CRPTDefinition reads this table, while the Reports collection of
            // CRPTPackage reads the other. Code that changes one must change the other too.
            w.Insert(QStringLiteral("INSERT INTO RPT_DEFINITION_PACKAGES (REPORT_ID, PACKAGE_ID) VALUES (:Report, :Package)"),
                     {report, linked});
        }
        // Comes before the sources on purpose of the captions: a parameter made here gets its
        // readable one, such as "As of" for current_date, and the source loop then finds that row.
        // Unlike the numbers of sources and fields, this one is taken from the definition and must
        // be at least 1, or the CHECK on NUMBER rejects the row.
        for (const ReportParamSpec& p : d.Params)
            w.Insert(QStringLiteral("INSERT INTO RPT_REPORT_PARAMS (REPORT_ID, NUMBER, PARAM_ID) VALUES (:Report, :Number, :Param)"),
                     {report, p.Number, w.Named(QStringLiteral("RPT_PARAMS"), p.Name, p.Caption)});
        // Starts again for each report and is raised before use, so the first source is 1. A
        // document thus gets its header as 1 and its lines as 2.
        int number = 0;
        for (const ReportSourceSpec& s : d.Sources) {
            // Inserted directly and not through Named, so two reports that read the same procedure
            // get separate source rows, each with its own parameters and fields.
            const int source = int(w.Insert(QStringLiteral("INSERT INTO RPT_SOURCES (NAME) VALUES (:Name)"), {s.Procedure}));
            w.Insert(QStringLiteral("INSERT INTO RPT_REPORT_SOURCES (REPORT_ID, NUMBER, SOURCE_ID) VALUES (:Report, :Number, :Source)"),
                     {report, ++number, source});
            // A source parameter has no caption of its own, so the name stands in for it when the
            // row has to be made. This is what happens to company_id and show_group, which no
            // report declares as its own parameter.
            for (const QString& name : s.Params)
                w.Insert(QStringLiteral("INSERT INTO RPT_SOURCE_PARAMS (SOURCE_ID, PARAM_ID) VALUES (:Source, :Param)"),
                         {source, w.Named(QStringLiteral("RPT_PARAMS"), name, name)});
            // Counts within one source, starting from 1. For de_customers_list this gives NAME 1,
            // CITY 2, CREDIT_LIMIT 3 and PHONE 4.
            int fieldNumber = 0;
            for (const ReportFieldSpec& f : s.Fields) {
                // Fields get a row for each source and are not shared by name, because the caption
                // depends on the report: PERSON_NAME reads "Customer" in open invoices, "Vendor"
                // in the A/P detail and "Payee" in the payee balances. A shared row could hold
                // only one of them, and only one setting for ordering.
                const int field = int(w.Insert(QStringLiteral("INSERT INTO RPT_FIELDS (NAME, CAPTION, IS_ORDER_USED)"
                                                              " VALUES (:Name, :Caption, :Used)"),
                                               {f.Name, f.Caption, f.IsOrderUsed}));
                // The number is kept on the link, so the order of the fields belongs to the
                // source; a source with an empty field list gets no rows here at all.
                w.Insert(QStringLiteral("INSERT INTO RPT_SOURCE_FIELDS (SOURCE_ID, NUMBER, FIELD_ID) VALUES (:Source, :Number, :Field)"),
                         {source, ++fieldNumber, field});
            }
        }
    }
}

}  // namespace lw::schema
