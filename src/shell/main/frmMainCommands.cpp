// The main window's commands: the actions of its three action managers, the menus and
// tool bars that show them, the report menu, and what each command does.
#include "shell/main/frmMain.h"

#include "shell/main/ClientActionManager.h"
#include "shell/manage/Manage.h"
#include "shell/main/ReportCatalogue.h"

#include "controls/bars/ActionBarEx.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Url.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/HelpHook.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ShellOpen.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QLayout>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUrl>

// Turns static tables into the main window's actions, hangs those actions on menus and tool bars,
// and gives them handlers that mostly hand over to TManage. The action name ties it all together:
// the tables refer to actions by name and FindAction resolves them, so CreateActions has to run
// before CreateMenus, CreateToolBars and BindCommands. A command then travels from a menu item or
// button through its action's execute handler to a page URL, a document class, a dialog or the MDI
// area. FMenuContext is the state shared along the way: opening a top-level menu sets it, and the
// commands in ContextCommands read it when they run. BuildReportMenu comes after CreateMenus,
// because it extends the Reports menu with packages and reports read through the manager's data
// provider.
Q_LOGGING_CATEGORY(lcMain, "lw.main")

using lw::controls::WindowFactoryRegistry;
using lw::ui::Action;
using lw::ui::ActionBar;
using lw::ui::ActionBarItem;

namespace {

// CreateActions copies this into the Tag of the rows that name it; rows that don't get 0. Report
// actions use the same property differently, as an index into FReportURLs.
constexpr int KeepTag = 128;
// This and ReportImage are indexes into FNavigatorImages, the image list CreateActions gives to
// the action manager.
constexpr int PackageMenuImage = 80;
constexpr int ReportImage = 43;
// After opening the help file, F1 asks the help for its contents page.
constexpr int HelpFinder = 11;

// One row becomes one action in CreateActions. The default values at the end let a row stop after
// Category, which gives it no shortcut and a Tag of 0.
struct TActionDef {
    // The key by which the menu and command tables find the action. In the "New Object" rows it
    // also carries data: NewObjectExecute cuts the class name out of it and puts the whole name
    // into a page URL, so renaming such a row changes what it opens.
    const char* Name;
    const char* Caption;
    int Image;
    // More than a label: BindCommands gives NewObjectExecute to the actions whose category is
    // exactly "New Object", so a row moved out of that category loses its handler.
    const char* Category;
    // Text for QKeySequence, such as "Ctrl+E"; nullptr leaves the action without a shortcut.
    const char* ShortCut = nullptr;
    int Tag = 0;
};

// In list order: aNewNavigatorWindow comes before aAdd, so Ctrl+N is its.
const TActionDef ActionDefs[] = {
    // Pages in a new navigator window.
    {"aCompaniesList", "Co&mpanies List", 65, "Lists"},
    {"aChartofAccounts", "Chart of &Accounts", 73, "Lists"},
    {"aMTL", "&Master Transaction Ledger", 72, "Lists"},
    {"aInventoryControlJournal", "&Inventory Control Journal", 69, "Lists"},
    {"aItemsList", "&Items List", 68, "Lists"},
    {"aSalesTaxCodeList", "Sales Ta&x Code List", 44, "Lists"},
    {"aUnitsofMeasureList", "&Units of Measure List", 74, "Lists"},
    {"aCustomersList", "&Customers List", 52, "Lists"},
    {"aVendorsList", "&Vendors List", 55, "Lists"},
    {"aPayeesList", "&Payees List", 53, "Lists"},
    {"aEmployeesList", "&Employees List", 54, "Lists"},
    {"aContactsList", "C&ontacts List", 28, "Lists"},
    {"aCustomerClassesList", "Customer &Classes List", 30, "Lists"},
    {"aTermsList", "&Terms List", 50, "Lists"},
    {"aTaxJurisdictionsList", "Tax &Jurisdictions List", 49, "Lists"},
    {"aShipViaList", "S&hip Via List", 46, "Lists"},
    {"aCountriesList", "Co&untries List", 29, "Lists"},
    {"aStatesProvincesList", "&States/Provinces List", 48, "Lists"},
    {"aJournalEntriesList", "&Journal Entries List", 82, "Lists"},
    {"aBankReconciliation", "&Bank Reconciliation", 77, "Banking"},
    {"aCheckRegister", "&Check Register", 76, "Banking"},
    {"aDepositFunds", "&Deposit Funds", 79, "Banking"},
    {"aPrintChecks", "&Print Checks", 78, "Banking"},
    {"aAPAgingSummary", "&A/P Aging Summary", 70, "Vendors"},
    {"aVPCH", "P&ayments and Charges History", 67, "Vendors"},
    {"aPayBillAllinOne", "&Pay Bill", 88, "Vendors"},
    {"aPhysicalAdjustment", "Physical &Adjustment", 75, "Vendors"},
    {"aARAgingSummary", "&A/R Aging Summary", 70, "Customers"},
    {"aPaymentsandChargesHistory", "&Payments and Charges History", 66, "Customers"},
    {"aPCRecAllinOne", "&Invoice Reconciliation", 89, "Customers"},
    // Pages chosen by the menu context.
    {"aPurchaseOrderList", "P&urchase Order List", 60, "Lists"},
    {"aPOReceiptList", "PO &Receipt List", 58, "Lists"},
    {"aReturnPOList", "Return PO List", 84, "Lists"},
    {"aReturnPOReseiptList", "Return PO Receipt List", 85, "Lists"},
    {"aSalesOrdersList", "Sales &Orders List", 57, "Lists"},
    {"aInvoiceList", "In&voice List", 59, "Lists"},
    {"aReturnSOList", "Return SO List", 86, "Lists"},
    {"aCreditMemoList", "Credit Memo List", 87, "Lists"},
    {"aRecordOpeningBalance", "Record Opening Balance", 64, "Lists"},
    {"aBillLists", "Bill List", 94, "Lists"},
    // New documents.
    {"aCreatePurchaseOrder", "Create &Purchase Order", 60, "Documents"},
    {"aCreatePOReceipt", "Create PO &Receipt", 58, "Documents"},
    {"aCreateSalesOrder", "Create Sa&les Order", 57, "Documents"},
    {"aCreateInvoice", "Create &Invoice", 59, "Documents"},
    {"aCreateReturnSO", "Create Return SO", 86, "Documents"},
    {"aCreateCreditMemo", "Create Credit Memo", 87, "Documents"},
    {"aCreateReturnPO", "Create Return PO", 84, "Documents"},
    {"aCreateReturnPOReceipt", "Create Return PO Receipt", 85, "Documents"},
    {"aCreateBill", "Create Bill", 94, "Documents"},
    // New objects.
    {"aNew_CDEPO_doc", "Purchase Order", 60, "New Object", nullptr, KeepTag},
    {"aNew_CDESO_doc", "Sales Order", 57, "New Object", nullptr, KeepTag},
    {"aNew_CDEInvoice_doc", "Invoice", 59, "New Object", nullptr, KeepTag},
    {"aNew_CDEPOReceipt_doc", "Receipt", 58, "New Object", nullptr, KeepTag},
    {"aNew_frmWriteCheck", "Check", 76, "New Object", nullptr, KeepTag},
    {"aNew_frmReceivePaymentsFromCustomer", "Customer Payment", 66, "New Object", nullptr, KeepTag},
    {"aNew_CDEJournalEntry_doc", "Journal Entry", 82, "New Object", nullptr, KeepTag},
    {"aNew_CDEEmployee", "Employee", 54, "New Object", nullptr, KeepTag},
    {"aNew_CDEPayee", "Payee", 53, "New Object", nullptr, KeepTag},
    {"aNew_CDECustomer", "Customer", 33, "New Object", nullptr, KeepTag},
    {"aNew_CDEVendor", "Vendor", 32, "New Object", nullptr, KeepTag},
    {"aNew_CDECompany", "Company", 27, "New Object", nullptr, KeepTag},
    {"aNew_CDETaxJurisdiction", "Tax Jurisdiction", 49, "New Object", nullptr, KeepTag},
    {"aNew_CAEAccount", "Account", 73, "New Object", nullptr, KeepTag},
    {"aNew_CDEItem", "Item", 9, "New Object", nullptr, KeepTag},
    {"aNew_CDECustomerClass", "Customer Class", 30, "New Object", nullptr, KeepTag},
    {"aNew_CDETerms", "Term", 50, "New Object", nullptr, KeepTag},
    {"aNew_CDEShipVia", "Ship Via", 46, "New Object", nullptr, KeepTag},
    {"aNew_CDELocation", "State Province", 48, "New Object", nullptr, KeepTag},
    {"aNew_CDECountry", "Country", 29, "New Object", nullptr, KeepTag},
    {"aNew_CDETaxCode", "Sales Tax Code", 44, "New Object", nullptr, KeepTag},
    {"aNew_CDEUom", "Unit Of Measure", 74, "New Object", nullptr, KeepTag},
    // Commands with their own behaviour.
    {"aReceivePayments", "&Receive Payments...", 66, "Banking"},
    {"aWriteCheck", "&Write Check...", 76, "Banking"},
    {"aPostEntries", "&Post Entries", -1, "Company"},
    {"aFiscalPeriod", "Fiscal Period", -1, "Company"},
    {"aBackupRestore", "&Backup / Restore Database...", 1, "File"},
    {"aLogOff", "Log off", -1, "File"},
    {"aLogOn", "Log on", -1, "File"},
    {"aExit", "E&xit", -1, "File", nullptr, KeepTag},
    {"aOptions", "&Options...", -1, "Tools"},
    {"aColorLegend", "Color &Legend", -1, "Tools"},
    {"aAbout", "&About...", -1, "Help"},
    {"aContents", "&Contents", 38, "Help", "F1"},
    {"aLedgerwickHomePage", "Ledgerwick &Home Page", -1, "Help"},
    {"aOnlineSupportForums", "Online Support &Forums", -1, "Help"},
    {"aNewNavigatorWindow", "New &Navigator Window", 11, "Window", "Ctrl+N", KeepTag},
    {"aTile", "&Tile", -1, "Window"},
    {"aCascade", "&Cascade", -1, "Window"},
    {"aClose2", "C&lose", -1, "Window"},
    {"aCloseAll", "Close &All", -1, "Window"},
    {"aCloseCurrentWindow", "Close", -1, "Window"},
    {"aNew", "&New", -1, "File", nullptr, KeepTag},
    {"aNavigationStart", "aNavigationStart", -1, "Navigation"},
    {"aNavigationEnd", "aNavigationEnd", -1, "Navigation"},
    // Bound by the content tree.
    {"aHome", "&Home", 12, "Navigation"},
    {"aBack", "&Back", 17, "Navigation"},
    {"aForward", "&Forward", 16, "Navigation"},
    {"aLevelUp", "Up Level", 13, "Navigation"},
    {"aNavigationPane", "Navigation Pane", 10, "View"},
    {"aStop", "&Stop", 15, "Navigation"},
    {"aNewCurrent", "&Current", -1, "Window"},
    {"aNewHome", "&Home", 12, "Window"},
    // Bound by the report page.
    {"aRefresh", "&Refresh", 14, "View"},
    {"aSearch", "&Search", 7, "Tools"},
    {"aExport", "&Export Data", 19, "File", nullptr, KeepTag},
    {"aPrint", "&Print", 42, "File"},
    {"aSortAsc", "Sort &Ascending", 24, "Report"},
    {"aSortDesc", "Sort &Descending", 25, "Report"},
    {"aZoom", "Zoom", -1, "Report", nullptr, KeepTag},
    {"aPageChange", "Page Change", -1, "Report", nullptr, KeepTag},
    {"aFirstPage", "First Page", 90, "Report"},
    {"aPrevPage", "Previous Page", 91, "Report"},
    {"aNextPage", "Next Page", 92, "Report"},
    {"aLastPage", "Last Page", 93, "Report"},
    // Bound by the object list.
    {"aShowDependencies", "Show &Dependencies", 35, "Tools"},
    {"aSearchBar", "Search &Bar", 45, "View"},
    {"aShowInactive", "Show &Inactive", 47, "View"},
    {"aEdit", "&Edit...", -1, "Edit", "Ctrl+E"},
    {"aAdd", "&Add", -1, "Edit", "Ctrl+N"},
    {"aDelete", "&Delete", 34, "Edit", "Ctrl+D"},
    // Bound by the folder page.
    {"aLargeIcons", "Lar&ge Icons", 39, "View"},
    {"aSmallIcons", "S&mall Icons", 40, "View"},
    {"aList", "&List", 41, "View"},
};

// A command that opens the same page whatever menu it was chosen from. Its Name must also be in
// ActionDefs, because BindCommands uses the action it finds without a null test.
struct TPageCommand {
    const char* Name;
    const char* URL;
};

// Anything after "?" is part of the address and is passed on untouched, as "tree=true" is for the
// chart of accounts.
const TPageCommand PageCommands[] = {
    {"aCompaniesList", "acc://ledgerwick/company/companies_list/CDECompany.lst"},
    {"aChartofAccounts", "acc://ledgerwick/company/chart_of_accounts/CAEAccount.lst?tree=true"},
    {"aMTL", "acc://ledgerwick/company/mtl/MTLedger.frm"},
    {"aInventoryControlJournal", "acc://ledgerwick/company/inventory/icj/CDEInventoryControlJournal.lst"},
    {"aItemsList", "acc://ledgerwick/company/inventory/items/BranchInventory.lst?tree=true"},
    {"aSalesTaxCodeList", "acc://ledgerwick/customers/customer_profile/sales_tax_code/CDETaxCode.lst"},
    {"aUnitsofMeasureList", "acc://ledgerwick/items/uom/CDEUom.lst"},
    {"aCustomersList", "acc://ledgerwick/company/contacts/customers/CDECustomer.lst"},
    {"aVendorsList", "acc://ledgerwick/company/contacts/vendors/CDEVendor.lst"},
    {"aPayeesList", "acc://ledgerwick/company/contacts/payees/CDEPayee.lst"},
    {"aEmployeesList", "acc://ledgerwick/company/contacts/employees/CDEEmployee.lst"},
    {"aContactsList", "acc://ledgerwick/company/contacts/persons/CDEPerson.lst"},
    {"aCustomerClassesList", "acc://ledgerwick/customers/customer_profile/customer_classes/CDECustomerClass.lst"},
    {"aTermsList", "acc://ledgerwick/customers/customer_profile/terms/CDETerms.lst"},
    {"aTaxJurisdictionsList", "acc://ledgerwick/customers/customer_profile/tax_jurisdiction/CDETaxJurisdiction.lst"},
    {"aShipViaList", "acc://ledgerwick/customers/customer_profile/ship_via/CDEShipVia.lst"},
    {"aCountriesList", "acc://ledgerwick/customers/customer_profile/address_info/countries/CDECountry.lst"},
    {"aStatesProvincesList", "acc://ledgerwick/customers/customer_profile/address_info/state_provinces/CDELocation.lst"},
    {"aJournalEntriesList", "acc://ledgerwick/company/je_list/CDEJournalEntry.lst?needinactive=false"},
    {"aBankReconciliation", "acc://ledgerwick/banking/bank_reconciliation/BankReconcilation.frm"},
    {"aCheckRegister", "acc://ledgerwick/banking/check_register/CheckRegister.frm"},
    {"aDepositFunds", "acc://ledgerwick/banking/deposit_funds/DepositFunds.frm"},
    {"aPrintChecks", "acc://ledgerwick/banking/print_checks/PrintChecks.frm"},
    {"aAPAgingSummary", "acc://ledgerwick/vendors/a_p_aging_summary/APAgingSummary.frm"},
    {"aVPCH", "acc://ledgerwick/vendors/payment_charges_history/PaymentChargesAdjustments.frm"},
    {"aPayBillAllinOne", "acc://ledgerwick/vendors/pay_bill/PayBillAll.frm"},
    {"aPhysicalAdjustment", "acc://ledgerwick/items/Physical_Adjustment/PhysicalAdjustment.frm"},
    {"aARAgingSummary", "acc://ledgerwick/customers/a_r_aging_summary/ARAgingSummary.frm"},
    {"aPaymentsandChargesHistory", "acc://ledgerwick/customers/payment_charges_history/CustomerPaymentsAdjustments.frm"},
    {"aPCRecAllinOne", "acc://ledgerwick/customers/invoice_reconciliation/InvRecAll.frm"},
};

// Context 1 (Vendors), context 2 (Customers), otherwise; nullptr: as otherwise, or
// nothing when otherwise is nullptr too.
struct TContextCommand {
    const char* Name;
    // Used while FMenuContext is mcVendors; Customers is its counterpart for mcCustomers.
    const char* Vendors;
    const char* Customers;
    const char* Otherwise;
};

// The same action sits in several menus and leads to a different branch from each.
// aPurchaseOrderList opens the "vendors/purchase_orders" page from the Vendors menu and the
// "company/documents" one from the Company menu, where the context is mcNone.
const TContextCommand ContextCommands[] = {
    {"aPurchaseOrderList", "acc://ledgerwick/vendors/purchase_orders/CDEPO.lst?needinactive=false", nullptr,
     "acc://ledgerwick/company/documents/purchase_documents/purchase_orders_List/CDEPO.lst?needinactive=false"},
    {"aPOReceiptList", "acc://ledgerwick/vendors/receipts/CDEPOReceipt.lst?needinactive=false", nullptr,
     "acc://ledgerwick/company/documents/purchase_documents/po_receipts_list/CDEPOReceipt.lst?needinactive=false"},
    {"aReturnPOList", "acc://ledgerwick/vendors/return_po/CDEReturnPO.lst?needinactive=false", nullptr,
     "acc://ledgerwick/company/documents/purchase_documents/ReturnPO_list/CDEReturnPO.lst?needinactive=false"},
    {"aReturnPOReseiptList", "acc://ledgerwick/vendors/return_po_receipt/CDEReturnPOReceipt.lst?needinactive=false",
     nullptr,
     "acc://ledgerwick/company/documents/purchase_documents/ReturnPOReceipt_list/CDEReturnPOReceipt.lst?needinactive=false"},
    {"aSalesOrdersList", nullptr, "acc://ledgerwick/customers/sales_orders/CDESO.lst?needinactive=false",
     "acc://ledgerwick/company/documents/sale_documents/sales_orders_List/CDESO.lst?needinactive=false"},
    {"aInvoiceList", nullptr, "acc://ledgerwick/customers/invoices/CDEInvoice.lst?needinactive=false",
     "acc://ledgerwick/company/documents/sale_documents/invoice_list/CDEInvoice.lst?needinactive=false"},
    {"aReturnSOList", nullptr, "acc://ledgerwick/customers/return_so/CDEReturnSO.lst?needinactive=false",
     "acc://ledgerwick/company/documents/sale_documents/ReturnPO_list/CDEReturnSO.lst?needinactive=false"},
    {"aCreditMemoList", nullptr, "acc://ledgerwick/customers/credit_memo/CDECreditMemo.lst?needinactive=false",
     "acc://ledgerwick/company/documents/sale_documents/CreditMemo_list/CDECreditMemo.lst?needinactive=false"},
    {"aRecordOpeningBalance", "acc://ledgerwick/vendors/opening_balance/OpeningBalance.frm",
     "acc://ledgerwick/customers/opening_balance/OpeningBalance.frm?PersonType=Customer", "acc://ledgerwick/company/OpeningBalance.frm"},
    {"aBillLists", "acc://ledgerwick/vendors/bills_list/CDEBill.lst", nullptr, nullptr},
};

// A command that opens a document through TManage::OpenDocument. ClassName is the class passed
// there, without the "_doc" ending that some "aNew_" action names have.
struct TCreateCommand {
    const char* Name;
    const char* ClassName;
};

const TCreateCommand CreateCommands[] = {
    {"aCreatePurchaseOrder", "CDEPO"},        {"aCreatePOReceipt", "CDEPOReceipt"},
    {"aCreateSalesOrder", "CDESO"},           {"aCreateInvoice", "CDEInvoice"},
    {"aCreateReturnSO", "CDEReturnSO"},       {"aCreateCreditMemo", "CDECreditMemo"},
    {"aCreateReturnPO", "CDEReturnPO"},       {"aCreateReturnPOReceipt", "CDEReturnPOReceipt"},
    {"aCreateBill", "CDEBill"},
};

// A menu or bar entry: an action ("|" a separator), or a submenu with its own caption.
struct TMenuDef {
    // nullptr marks a submenu, which has a caption and children but runs nothing itself.
    const char* Action = nullptr;
    // Overrides the text for this one entry and leaves the action's own caption alone. That is how
    // aCreateReturnPO reads "Create Return PO" in the Vendors menu but "Return PO" under New. With
    // nullptr, no caption is set on the item.
    const char* Caption = nullptr;
    // The element type is still incomplete here; std::vector allows that since C++17, and it is
    // what lets a definition hold definitions of its own kind.
    std::vector<TMenuDef> Items = {};
};

// Makes an entry for an action; the short name keeps the menu tables readable.
TMenuDef A(const char* action, const char* caption = nullptr)
{
    return {action, caption, {}};
}

TMenuDef Sub(const char* caption, std::vector<TMenuDef> items)
{
    return {nullptr, caption, std::move(items)};
}

// AddItems recognises the "|" before it looks up any action, so this text never has to exist in
// ActionDefs.
const TMenuDef Sep{"|"};

// Builds the tree afresh for each caller. The File menu and the "&New" button of the standard tool
// bar both use it, so a change here shows in both, as separate items over the same actions.
std::vector<TMenuDef> NewMenuItems()
{
    // The Document submenu mixes two routes: the "aNew_" entries open a page through
    // NewObjectExecute, while the "aCreate" entries call OpenDocument and get shorter captions
    // here.
    return {
        Sub("&Document", {A("aNew_CDEPO_doc"), A("aNew_CDESO_doc"), A("aNew_CDEInvoice_doc"),
                          A("aNew_CDEPOReceipt_doc"), A("aCreateReturnPO", "Return PO"),
                          A("aCreateReturnPOReceipt", "Return PO Receipt"), A("aCreateReturnSO", "Return SO"),
                          A("aCreateCreditMemo", "Credit Memo"), Sep, A("aNew_frmReceivePaymentsFromCustomer"),
                          A("aNew_frmWriteCheck"), A("aNew_CDEJournalEntry_doc")}),
        Sep, A("aNew_CDEEmployee"), A("aNew_CDEPayee"), A("aNew_CDECustomer"), A("aNew_CDEVendor"),
        A("aNew_CDECompany"), A("aNew_CDETaxJurisdiction"), A("aNew_CAEAccount"), A("aNew_CDEItem"), Sep,
        Sub("&Misc. Object", {A("aNew_CDECustomerClass"), A("aNew_CDETerms"), A("aNew_CDEShipVia"),
                              A("aNew_CDELocation"), A("aNew_CDECountry"), A("aNew_CDETaxCode"), A("aNew_CDEUom")}),
    };
}

// The top-level captions double as identifiers, because CreateMenus derives the "mnu" names from
// them; changing a word here breaks the TopMenu lookups for that menu. "&New" must also stay the
// first entry of File, since CreateMenus tags the front item. "&Reports" is left empty for
// BuildReportMenu to fill.
std::vector<TMenuDef> MainMenus()
{
    return {
        Sub("&File", {Sub("&New", NewMenuItems()), Sep, A("aExport"), A("aPrint"), Sep, A("aBackupRestore"), Sep,
                      A("aLogOff", "&Log off"), A("aLogOn", "Lo&g on"), Sep, A("aExit")}),
        Sub("&Edit", {A("aAdd"), A("aEdit"), A("aDelete")}),
        Sub("&Lists", {A("aCompaniesList"), Sep, A("aChartofAccounts"), A("aMTL"), Sep, A("aItemsList"),
                       A("aInventoryControlJournal"), A("aSalesTaxCodeList"), A("aUnitsofMeasureList"),
                       Sub("Pe&rson Profile Lists", {A("aCustomerClassesList"), A("aTermsList"),
                                                     A("aTaxJurisdictionsList"), A("aShipViaList"), Sep,
                                                     A("aCountriesList"), A("aStatesProvincesList")}),
                       Sep, A("aCustomersList"), A("aVendorsList"), A("aPayeesList"), A("aEmployeesList"),
                       A("aContactsList")}),
        Sub("C&ompany", {A("aCompaniesList"), A("aChartofAccounts"), A("aMTL"), A("aJournalEntriesList"),
                         A("aFiscalPeriod"), Sep,
                         Sub("&Contacts", {A("aContactsList"), A("aCustomersList"), A("aVendorsList"),
                                           A("aPayeesList"), A("aEmployeesList")}),
                         Sub("&Inventory", {A("aItemsList"), A("aInventoryControlJournal")}),
                         Sub("&Documents", {A("aPurchaseOrderList"), A("aSalesOrdersList"), A("aPOReceiptList"),
                                            A("aInvoiceList"), A("aReturnPOList"), A("aReturnPOReseiptList"),
                                            A("aReturnSOList"), A("aCreditMemoList")}),
                         Sub("Ac&tions", {A("aPostEntries")})}),
        Sub("&Bank and Checks", {A("aBankReconciliation"), A("aCheckRegister"), A("aDepositFunds"),
                                 A("aPrintChecks"), A("aReceivePayments"), A("aWriteCheck")}),
        Sub("Ve&ndors", {A("aNew_CDEVendor", "New &Vendor"), Sep, A("aVendorsList"), A("aPurchaseOrderList"),
                         A("aPOReceiptList"), A("aReturnPOList"), A("aReturnPOReseiptList"), A("aBillLists"), Sep,
                         A("aWriteCheck"), A("aPayBillAllinOne"), A("aVPCH"), A("aAPAgingSummary"), Sep,
                         A("aPhysicalAdjustment"), Sep, A("aCreatePurchaseOrder"), A("aCreatePOReceipt"),
                         A("aCreateReturnPO"), A("aCreateReturnPOReceipt"), A("aCreateBill"), Sep,
                         A("aRecordOpeningBalance")}),
        Sub("&Customers", {A("aNew_CDECustomer", "New &Customer"), Sep, A("aCustomersList"), A("aSalesOrdersList"),
                           A("aInvoiceList"), A("aReturnSOList"), A("aCreditMemoList"), Sep, A("aReceivePayments"),
                           A("aPCRecAllinOne"), A("aPaymentsandChargesHistory"), A("aARAgingSummary"), Sep,
                           A("aCreateSalesOrder"), A("aCreateInvoice"), A("aCreateReturnSO"),
                           A("aCreateCreditMemo"), Sep, A("aRecordOpeningBalance")}),
        Sub("&View", {A("aNavigationPane"), Sep, A("aLargeIcons"), A("aSmallIcons"), A("aList"), Sep,
                      A("aSearchBar"), A("aShowInactive"), Sep, Sub("Lan&guage", {})}),
        Sub("&Reports", {}),
        Sub("&Tools", {A("aSearch"), A("aShowDependencies"), A("aColorLegend"), Sep, A("aOptions")}),
        Sub("&Window", {A("aTile"), A("aCascade"), A("aClose2"), A("aCloseAll"), Sep}),
        Sub("&Help", {A("aContents"), A("aLedgerwickHomePage"), A("aOnlineSupportForums"), Sep, A("aAbout")}),
    };
}

// Walks the definitions depth first and creates an item for each. With a null parent the items go
// straight onto the bar, otherwise under the parent, so one function serves the bar's top level
// and the menus below it. The actions must already exist.
void AddItems(TfrmMain& main, ActionBarItem* parent, ActionBar* bar, const std::vector<TMenuDef>& items)
{
    for (const TMenuDef& def : items) {
        if (def.Action && qstrcmp(def.Action, "|") == 0) {
            parent ? parent->AddSeparator() : bar->AddSeparator();
            continue;
        }
        // Stays nullptr for a submenu, which is then added as an item without an action.
        Action* action = def.Action ? main.FindAction(QLatin1String(def.Action)) : nullptr;
        // A name missing from ActionDefs stops a debug build here. With Qt's asserts compiled out,
        // the entry is added without an action instead.
        Q_ASSERT(!def.Action || action);
        ActionBarItem* item = parent ? parent->AddItem(action) : bar->AddItem(action);
        if (def.Caption)
            item->SetCaption(QString::fromUtf8(def.Caption));
        // The new item is now the parent, so deeper levels no longer touch the bar. An entry
        // without children gives an empty loop, which ends the recursion.
        AddItems(main, item, bar, def.Items);
    }
}

}  // namespace

// Fills three separate action managers: the commands, the minimize, restore and close buttons for
// MDI children, and the window list. FNavigatorImages, FWindowListBar and FPnlMDIButtons with its
// layout are used here, so they must be set up beforehand.
void TfrmMain::CreateActions()
{
    FActionManager = std::make_unique<lw::ui::ActionManager>(this);
    FActionManager->setObjectName(QStringLiteral("ActionManager"));
    FActionManager->SetImages(FNavigatorImages);
    for (const TActionDef& def : ActionDefs) {
        Action* action = FActionManager->AddAction(QLatin1String(def.Name), QString::fromUtf8(def.Caption));
        action->SetImageIndex(def.Image);
        action->SetCategory(QLatin1String(def.Category));
        action->SetTag(def.Tag);
        // The test is needed because most rows have no shortcut and leave a null pointer here.
        if (def.ShortCut)
            action->SetShortCut(QKeySequence(QLatin1String(def.ShortCut)));
    }
    FindAction(QStringLiteral("aNavigationPane"))->SetAutoCheck(true);
    FindAction(QStringLiteral("aNavigationPane"))->SetChecked(true);
    // The three icon views share group 1. The sort directions below use group 10, so choosing a
    // view and choosing a sort order stay independent of each other.
    for (const char* name : {"aLargeIcons", "aSmallIcons", "aList"}) {
        FindAction(QLatin1String(name))->SetAutoCheck(true);
        FindAction(QLatin1String(name))->SetGroupIndex(1);
    }
    for (const char* name : {"aSortAsc", "aSortDesc"}) {
        FindAction(QLatin1String(name))->SetAutoCheck(true);
        FindAction(QLatin1String(name))->SetGroupIndex(10);
    }
    FindAction(QStringLiteral("aSearchBar"))->SetAutoCheck(true);
    FindAction(QStringLiteral("aSearchBar"))->SetChecked(true);
    FindAction(QStringLiteral("aShowInactive"))->SetAutoCheck(true);
    // Nothing binds them: shown under the new-navigator button, but never offered as if they ran.
    for (const char* name : {"aNewCurrent", "aNewHome"})
        FindAction(QLatin1String(name))->SetEnabled(false);

    // A manager of its own lets these buttons have their own small image list; in it, indexes
    // start again at 0 and have nothing to do with FNavigatorImages.
    FActionManagerSys = std::make_unique<lw::ui::ActionManager>(this);
    FActionManagerSys->setObjectName(QStringLiteral("ActionManagerSys"));
    // The order counts: the loop further down uses the position in sysActions as the image index,
    // so 0 is minimize, 1 restore and 2 close in both lists.
    QList<QIcon> sysImages;
    for (QStyle::StandardPixmap pixmap :
         {QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarCloseButton})
        sysImages.append(style()->standardIcon(pixmap));
    FActionManagerSys->SetImages(sysImages);
    auto* sysBar = new TActionToolBarEx(FPnlMDIButtons);
    sysBar->setObjectName(QStringLiteral("ActionToolBar1"));
    sysBar->setIconSize(QSize(9, 9));
    sysBar->setMovable(false);
    sysBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Adding the bar to the panel's layout also makes the panel its Qt parent, so the panel
    // deletes it and no member needs to keep the pointer.
    FPnlMDIButtons->layout()->addWidget(sysBar);
    ActionBar* sys = FActionManagerSys->AddBar(sysBar);
    const char* sysActions[][2] = {{"aMinimize", "Minimize"}, {"aRestore", "Restore"}, {"aClose", "Close"}};
    for (int i = 0; i < 3; ++i) {
        Action* action = FActionManagerSys->AddAction(QLatin1String(sysActions[i][0]), QLatin1String(sysActions[i][1]));
        action->SetImageIndex(i);
        sys->AddItem(action);
    }
    // QMdiArea has no active subwindow while the main window itself is inactive, but it still
    // knows the current one, hence the second choice. The result is nullptr when there is no child
    // at all, so the handlers test it.
    const auto active = [this] {
        return FMdiArea->activeSubWindow() ? FMdiArea->activeSubWindow() : FMdiArea->currentSubWindow();
    };
    // The handler keeps its own copy of the lambda, because the local one is gone when
    // CreateActions returns. Capturing it by reference would leave it dangling.
    FActionManagerSys->FindAction(QStringLiteral("aMinimize"))->SetOnExecute({this, [active](QObject*) {
        if (QMdiSubWindow* sub = active())
            sub->showMinimized();
    }});
    FActionManagerSys->FindAction(QStringLiteral("aRestore"))->SetOnExecute({this, [active](QObject*) {
        if (QMdiSubWindow* sub = active())
            sub->showNormal();
    }});
    FActionManagerSys->FindAction(QStringLiteral("aClose"))->SetOnExecute({this, [this](QObject*) { CloseMDIWindows(false); }});

    FActiveWindows = std::make_unique<lw::ui::ActionManager>(nullptr);
    FActiveWindows->setObjectName(QStringLiteral("amActiveWindows"));
    FActiveWindows->SetImages(FNavigatorImages);
    // No action is added to this manager here. It starts with an empty bar, and
    // FWindowListActionBar keeps the pointer for later use.
    FWindowListActionBar = FActiveWindows->AddBar(FWindowListBar);
}

// The order of steps matters: the items are created, then named in FTopMenus, and only then can
// TopMenu find File to tag "&New" and hide "Log on". The controls are rebuilt after that, and the
// menus are connected last.
void TfrmMain::CreateMenus()
{
    FMenuBar = FActionManager->AddBar(FMainMenuBar);
    AddItems(*this, nullptr, FMenuBar, MainMenus());
    // The language renames the items: they are found by names made once from their
    // English captions ("C&ompany" is "mnuCompany"), never by what they show.
    for (const auto& item : FMenuBar->Items()) {
        // Keeps letters and digits and drops the rest: "&Bank and Checks" loses its ampersand and
        // both spaces and becomes "mnuBankandChecks". The case is kept, so lookups have to match
        // it exactly.
        QString name = QStringLiteral("mnu");
        for (const QChar c : item->Caption())
            if (c.isLetterOrNumber())
                name += c;
        // The hash only borrows the pointer; the item stays with the bar. Two captions with the
        // same letters would share a key, and the later one would replace the earlier.
        FTopMenus.insert(name, item.get());
    }
    // "&New" of the File menu only opens its submenu; an object list rebinds it.
    TopMenu(QStringLiteral("mnuFile"))->Items().front()->SetTag(TClientActionManager::NewItemTag);
    // "Log on" starts out hidden, while "Log off" is left showing. Only the item is hidden, not
    // the action. The test for an action is needed because the "&New" submenu in this same list
    // has none.
    for (const auto& item : TopMenu(QStringLiteral("mnuFile"))->Items()) {
        if (item->GetAction() && item->GetAction()->Name() == QLatin1String("aLogOn"))
            item->SetVisible(false);
    }
    // ConnectMenus works on the items' QMenu objects, so it follows the rebuild. BuildReportMenu
    // repeats the same pair of calls after adding entries.
    FMenuBar->RebuildControls();
    ConnectMenus();
}

// Prepares every top-level menu for display and for tracking the menu context. It may be called
// again whenever the menus have grown, and items without a menu are passed over.
void TfrmMain::ConnectMenus()
{
    // A lambda that calls itself needs a named type, so this is a std::function and not auto.
    // Capturing it by reference is enough because it is used only while ConnectMenus runs.
    const std::function<void(QMenu*)> noCollapse = [&noCollapse](QMenu* menu) {
        // By default QMenu hides separators that are doubled or stand at either end. Turning that
        // off makes each one show as placed, such as the one that ends the Window menu's table.
        // The setting belongs to a single menu, hence the walk into the submenus.
        menu->setSeparatorsCollapsible(false);
        for (QAction* action : menu->actions()) {
            if (action->menu())
                noCollapse(action->menu());
        }
    };
    for (const auto& item : FMenuBar->Items()) {
        if (QMenu* menu = item->Menu()) {
            noCollapse(menu);
            // CreateMenus and BuildReportMenu both come through here. The unique connection makes
            // the second pass harmless for menus already connected; otherwise the slot would run
            // twice per opening. Qt can detect such duplicates only for member functions, so a
            // lambda would not do here.
            connect(menu, &QMenu::aboutToShow, this, &TfrmMain::TopMenuAboutToShow, Qt::UniqueConnection);
        }
    }
}

// Records which top-level menu is opening, for the commands in ContextCommands. Closing a menu
// does not reset the value here, so it still holds when the chosen command runs, and it stays
// until another top-level menu opens or SetMenuContext changes it.
void TfrmMain::TopMenuAboutToShow()
{
    for (const auto& item : FMenuBar->Items()) {
        // The slot is shared by all the top-level menus and relies on sender() to tell them apart,
        // so it has to be reached through the signal and not by a direct call.
        if (item->Menu() != sender())
            continue;
        // Compares the items themselves and not their captions, so the result is the same in any
        // language. Menus other than Vendors and Customers set mcNone, which also clears an
        // earlier context.
        FMenuContext = item.get() == TopMenu(QStringLiteral("mnuVendors"))     ? mcVendors
                       : item.get() == TopMenu(QStringLiteral("mnuCustomers")) ? mcCustomers
                                                                               : mcNone;
    }
}

// Fills four tool bars over the same actions the menus use. The bars are looked up by name, so
// they must already exist under these names, and CreateActions must have run.
void TfrmMain::CreateToolBars()
{
    const auto bar = [this](const char* name) { return FActionManager->AddBar(ToolBar(QLatin1String(name))); };
    ActionBar* standart = bar("tbStandart");
    // The button needs some action of its own, and this one supplies it: until the button is
    // rebound, pressing it runs the customer payment command although it is captioned "&New".
    // NewItemTag marks it in the same way as "&New" in the File menu.
    ActionBarItem* newItem = standart->AddItem(FindAction(QStringLiteral("aNew_frmReceivePaymentsFromCustomer")));
    newItem->SetCaption(QStringLiteral("&New"));
    newItem->SetTag(TClientActionManager::NewItemTag);
    AddItems(*this, newItem, standart, NewMenuItems());
    AddItems(*this, nullptr, standart,
             {Sep, A("aPrint"), A("aSearch"), A("aDelete"), Sep, A("aRefresh"), A("aStop"), Sep,
              A("aNewNavigatorWindow"), Sep, A("aHome"), A("aBack"), A("aForward"), Sep, A("aLevelUp")});
    for (const auto& item : standart->Items()) {
        // An item without an action gets an empty name here, which matches none of the comparisons
        // below.
        Action* action = item->GetAction();
        const QString name = action ? action->Name() : QString();
        // The two entries go under this item and not onto the bar, so the list being walked does
        // not change during the loop.
        if (name == QLatin1String("aNewNavigatorWindow"))
            AddItems(*this, item.get(), standart, {A("aNewCurrent"), A("aNewHome")});
        // These buttons show just their icon. Search, Back, the new-navigator button and "&New"
        // are not in the list and keep their captions.
        for (const char* bare : {"aPrint", "aDelete", "aRefresh", "aStop", "aHome", "aForward", "aLevelUp"}) {
            if (name == QLatin1String(bare))
                item->SetShowCaption(false);
        }
    }
    ActionBar* view = bar("tbView");
    AddItems(*this, nullptr, view,
             {A("aNavigationPane"), Sep, A("aLargeIcons"), A("aSmallIcons"), A("aList"), Sep, A("aSearchBar"),
              A("aShowInactive"), A("aShowDependencies"), A("aDelete"), A("aAdd"), A("aEdit")});
    // Delete, Add and Edit are put on this bar but start hidden. Visibility is set per item, so
    // the same actions still show in the Edit menu, and Delete on the standard bar.
    for (const auto& item : view->Items()) {
        const QString name = item->GetAction() ? item->GetAction()->Name() : QString();
        if (name == QLatin1String("aDelete") || name == QLatin1String("aAdd") || name == QLatin1String("aEdit"))
            item->SetVisible(false);
    }
    ActionBar* sort = bar("tbSort");
    AddItems(*this, nullptr, sort,
             {A("aFirstPage"), A("aPrevPage"), A("aNextPage"), A("aLastPage"), Sep, A("aSortAsc"), A("aSortDesc"),
              A("aExport")});
    // Zoom and page change get items on a bar, but those items are hidden at once, so neither
    // appears as a button here.
    ActionBar* dummy = bar("tbDummy");
    AddItems(*this, nullptr, dummy, {A("aZoom"), A("aPageChange")});
    for (const auto& item : dummy->Items())
        item->SetVisible(false);
}

// The common path for page, context and report commands. Without a manager the command does
// nothing.
void TfrmMain::OpenNewPage(const QString& url)
{
    if (TManage* manage = Manager())
        manage->OpenPage(url, true);
}

// Gives the actions their handlers, from the tables first and then one by one. Actions that
// ActionDefs marks as bound by the content tree, the report page, the object list or the folder
// page are left alone, and report actions get theirs in BuildReportMenu.
void TfrmMain::BindCommands()
{
    // Adapts a plain function to the handler's signature, which also receives the sender. The name
    // must exist, since the found action is used without a test.
    const auto on = [this](const char* name, std::function<void()> run) {
        FindAction(QLatin1String(name))->SetOnExecute({this, [run = std::move(run)](QObject*) { run(); }});
    };
    for (const TPageCommand& command : PageCommands) {
        const QString url = QLatin1String(command.URL);
        on(command.Name, [this, url] { OpenNewPage(url); });
    }
    for (const TContextCommand& command : ContextCommands) {
        // A pointer to the row is enough because the table has static storage and outlives the
        // window. The context itself is not captured: it is read when the command runs.
        const TContextCommand* found = &command;
        on(command.Name, [this, found] {
            // Starts from the neutral page and lets the context replace it. aInvoiceList opens
            // "customers/invoices" in the Customers context, but in the Vendors context, where it
            // has no page, it falls back to "company/documents". aBillLists has only a Vendors
            // page, so in any other context the URL is null and nothing opens.
            const char* url = found->Otherwise;
            if (FMenuContext == mcVendors && found->Vendors)
                url = found->Vendors;
            else if (FMenuContext == mcCustomers && found->Customers)
                url = found->Customers;
            else if (FMenuContext != mcNone && !found->Otherwise)
                url = nullptr;
            if (url)
                OpenNewPage(QLatin1String(url));
        });
    }
    for (const TCreateCommand& command : CreateCommands) {
        const QString className = QLatin1String(command.ClassName);
        on(command.Name, [this, className] {
            // OpenDocument requires somewhere to put its result; this command has no use for it
            // and drops it.
            Variant result;
            if (TManage* manage = Manager())
                manage->OpenDocument(nullptr, className, result);
        });
    }
    // Picks the actions by category and not from a table, so a new row in ActionDefs with that
    // category works without a change here. The action itself is captured because its name says
    // what to create.
    for (Action* action : FActionManager->Actions()) {
        if (action->Category() == QLatin1String("New Object"))
            action->SetOnExecute({this, [this, action](QObject*) { NewObjectExecute(action); }});
    }
    // Here and in the commands below, the manager is asked for on each run and not captured when
    // binding, so a command chosen while there is none simply does nothing.
    on("aReceivePayments", [this] {
        if (TManage* manage = Manager())
            manage->ShowReceivePaymentsForCheck(nullptr);
    });
    on("aWriteCheck", [this] {
        if (TManage* manage = Manager())
            manage->ShowWriteCheckForCheck(nullptr);
    });
    on("aPostEntries", [this] {
        if (TManage* manage = Manager())
            manage->ShowPostEntries();
    });
    on("aColorLegend", [this] {
        if (TManage* manage = Manager())
            manage->ShowColorLegend();
    });
    on("aAbout", [this] {
        if (TManage* manage = Manager())
            manage->ShowAbout();
    });
    on("aContents", [] {
        lw::ui::CallApplicationHelp(lw::ui::HELP_FORCEFILE);
        lw::ui::CallApplicationHelp(HelpFinder);
    });
    on("aFiscalPeriod", [this] { FiscalPeriodExecute(); });
    on("aBackupRestore", [this] { BackupRestoreExecute(); });
    on("aLogOff", [this] { LogOff(); });
    on("aLogOn", [this] { LogOn(); });
    // close() sends the window a close event, so exiting takes the same path through closeEvent as
    // the window's own close button and can still be refused there.
    on("aExit", [this] { close(); });
    on("aOptions", [this] { OptionsExecute(); });
    on("aLedgerwickHomePage", [this] { OpenWebPage(QStringLiteral("/LW/")); });
    on("aOnlineSupportForums", [this] { OpenWebPage(QStringLiteral("/forums.aspx")); });
    // Posted to the window itself, so the new navigator is handled from the event queue after this
    // command has returned, and not in the middle of the click.
    on("aNewNavigatorWindow", [this] { lw::ui::PostMessage(this, WM_NEW_NAVIGATOR); });
    on("aTile", [this] { FMdiArea->tileSubWindows(); });
    on("aCascade", [this] { FMdiArea->cascadeSubWindows(); });
    on("aClose2", [this] { CloseMDIWindows(false); });
    // The answer is ignored on purpose: if a document window refuses to close, CloseAll stops
    // there and nothing further depends on it.
    on("aCloseAll", [this] { CloseAll(); });
    on("aCloseCurrentWindow", [this] { CloseMDIWindows(false); });
}

// Serves all the "New Object" actions and works out what to create from the action's name. The
// manager is asked for permission first, and a refusal shows its explanation and opens nothing.
void TfrmMain::NewObjectExecute(Action* action)
{
    TManage* manage = Manager();
    if (!manage)
        return;
    // Drops the five characters of "aNew_": "aNew_CDEVendor" gives "CDEVendor". An ending stays
    // on, so "aNew_CDEPO_doc" is checked as "CDEPO_doc".
    const QString className = action->Name().mid(5);
    QString refusal;
    if (!manage->CanManage(className, refusal)) {
        lw::ui::MessageBox::Show(QString(), refusal, mtWarning, mbOK);
        return;
    }
    manage->OpenPage(QStringLiteral("acc://ledgerwick/") + action->Name() + QStringLiteral(".acn"), false);
}

void TfrmMain::BackupRestoreExecute()
{
    TManage* manage = Manager();
    // Only the user "sa" gets through, in upper or lower case. Having no manager counts as having
    // no access and shows the same warning; testing it first also keeps UserName from being called
    // on a null pointer.
    if (!manage || manage->UserName().toLower() != QLatin1String("sa")) {
        lw::ui::MessageBox::Show(
            QString(), QStringLiteral("You have no access to backup and restore functions! Contact your system administrator"),
            mtWarning, mbOK);
        return;
    }
    // The dialog is found by its registered name, so this code doesn't depend on its class. If
    // nothing is registered under that name, the command ends silently.
    if (const auto factory = WindowFactoryRegistry::Modal(QStringLiteral("TfrmBackup")))
        factory(this, nullptr, 0);
}

void TfrmMain::FiscalPeriodExecute()
{
    if (const auto factory = WindowFactoryRegistry::Modal(QStringLiteral("TfrmFiscalPeriod")))
        factory(this, nullptr, 0);
    // Runs after the dialog has returned, and also when no dialog was registered, so the status
    // bar is refreshed either way.
    UpdateStatusBar();
}

void TfrmMain::OptionsExecute()
{
    if (TManage* manage = Manager())
        manage->ShowOptions(0);
    UpdateStatusBar();
}

// Opens a page of the configured web site in the system's handler for URLs. Site and path are
// joined as they are and both callers pass a path that starts with "/", so a site ending in a
// slash would give two in a row.
void TfrmMain::OpenWebPage(const QString& path)
{
    const QString site = TManage::WebSite();
    if (site.isEmpty()) {
        // Without a site the command only leaves this line in the log; the user sees no message.
        qCInfo(lcMain).noquote() << "no web site set for" << path;
        return;
    }
    lw::ui::ShellOpen::Open(QUrl(site + path));
}

// Adds one submenu per report package and one command per report. It needs the finished main menu,
// and without a manager or data provider it returns early and leaves the Reports menu as it was.
// It only ever adds, so a second run would append the packages again.
void TfrmMain::BuildReportMenu()
{
    ActionBarItem* reports = TopMenu(QStringLiteral("mnuReports"));
    TManage* manage = Manager();
    if (!manage || !manage->DataProvider())
        return;
    int packages = 0;
    for (const TCatalogueReportPackage& package : LoadCatalogueReportPackages(*manage->DataProvider())) {
        // The counter is raised before use, so packages are numbered from aPackage1, whereas
        // reports start at aReport0. The package action gets no handler, since it only carries the
        // submenu.
        Action* packageAction =
            FActionManager->AddAction(QStringLiteral("aPackage%1").arg(++packages), package.Name);
        packageAction->SetImageIndex(PackageMenuImage);
        packageAction->SetCategory(QStringLiteral("Reports"));
        ActionBarItem* packageItem = reports->AddItem(packageAction);
        for (const TCatalogueReport& report : package.Reports) {
            const QString encoded = UrlEncode(package.Name);
            const QString url = QStringLiteral("acc://ledgerwick/reports/") + encoded + QLatin1Char('/') + report.Name +
                                QLatin1Char('/') + report.Name + QStringLiteral(".rpt?package=") + encoded;
            // The list's size before the append is the index the new URL will get. With three URLs
            // stored, the action becomes aReport3 with Tag 3 and its URL lands at index 3.
            // Appending any earlier would shift the Tag by one and make each command open the
            // wrong entry. The count runs on across packages, so the names stay distinct.
            Action* action = FActionManager->AddAction(QStringLiteral("aReport%1").arg(FReportURLs.size()),
                                                       report.Caption);
            action->SetImageIndex(ReportImage);
            action->SetCategory(QStringLiteral("Reports"));
            action->SetTag(int(FReportURLs.size()));
            FReportURLs.append(url);
            // One handler body serves every report: the Tag of the action that fired selects the
            // URL. QStringList::value returns an empty string for an index outside the list, where
            // operator[] would be out of bounds.
            action->SetOnExecute({this, [this](QObject* sender) {
                OpenNewPage(FReportURLs.value(static_cast<Action*>(sender)->Tag()));
            }});
            packageItem->AddItem(action);
        }
    }
    // Done once after all packages are in. The report submenus are new since CreateMenus ran, so
    // ConnectMenus has to visit the menus again to keep their separators from collapsing.
    FMenuBar->RebuildControls();
    ConnectMenus();
}
