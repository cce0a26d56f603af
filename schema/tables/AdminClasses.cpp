// Classes of the administration windows: a company's fiscal years with their
// periods (tables in ShellSchema.cpp), and the named packages of classes
// (AE_BS_PACKAGES; a class belongs to one package at most through PACKAGE_ID).
#include "schema/tables/AdminClasses.h"

#include "platform/db/Command.h"

namespace lw::schema {

// The periods are linked with "V", so they are deleted and copied together with their fiscal year.
// A package's classes are linked with "R" and stay when the package goes. CAEClassDispatch is not
// in this list, yet it needs its metadata row by the time InsertClasses resolves the links.
QVector<ClassSpec> AdminClasses()
{
    return {
        {"CAEFiscalYear", "AE_FISCAL_YEARS", "Fiscal year", "B", "",
         {{"ObjectID", "ID", "", true}, {"CompanyID", "COMPANY_ID"}, {"Status", "STATUS"}, {"StartDate", "START_DATE"},
          {"EndDate", "END_DATE"}},
         {},
         {{"Periods", "CAEFiscalPeriod", "ObjectID", "FiscalYearID", "", "V", ""}}},
        {"CAEFiscalPeriod", "AE_FISCAL_PERIODS", "Fiscal period", "B", "",
         {{"ObjectID", "ID", "", true}, {"FiscalYearID", "FISCAL_YEAR_ID"}, {"Status", "STATUS"}, {"StartDate", "START_DATE"},
          {"EndDate", "END_DATE"}},
         {},
         {}},
        {"CAEClassPackage", "AE_BS_PACKAGES", "Class package", "S", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}},
         {},
         {{"Classes", "CAEClassDispatch", "ObjectID", "PackageID", "", "R", ""}}},
    };
}

// Needs the metadata tables and the class rows in place. A second run is rejected at the first
// insert, because package names are unique.
void AddSearchPackageDemoData(db::Connection& connection)
{
    // The names must equal AE_BS_CLASSES.NAME; one that matches no row updates nothing and raises
    // no error.
    static const char* const classes[] = {
        "CDECompany",  "CAEAccount",  "CDECustomer",   "CDEVendor",    "CDEEmployee", "CDEPayee",      "CDEItem",
        "CDEInvoice",  "CDESO",       "CDEPO",         "CDEBill",      "CDECreditMemo", "CAECheck",    "CDEDeposit",
        "CDETerms",    "CDEShipVia",  "CDELocation",   "CDECountry",   "CDECustomerClass", "CDETaxCode", "CDETaxJurisdiction",
    };
    // The package goes in first: without its row the subselect below would yield NULL and clear
    // PACKAGE_ID.
    db::Command command(connection);
    command.SetCommandText(QStringLiteral("INSERT INTO AE_BS_PACKAGES (NAME) VALUES (:Name)"));
    command.Params(0).Value = QStringLiteral("Ledgerwick");
    command.Execute();
    command.SetCommandText(QStringLiteral("UPDATE AE_BS_CLASSES SET PACKAGE_ID = (SELECT ID FROM AE_BS_PACKAGES WHERE NAME = :Package)"
                                          " WHERE NAME = :Class"));
    // Parameters are set by position, 0 for :Package and 1 for :Class, following their order in
    // the text.
    for (const char* name : classes) {
        command.Params(0).Value = QStringLiteral("Ledgerwick");
        command.Params(1).Value = QString::fromLatin1(name);
        command.Execute();
    }
}

}  // namespace lw::schema
