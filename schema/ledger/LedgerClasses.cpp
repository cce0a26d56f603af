// The object model's classes of the chart of accounts and of persons.
#include "schema/ledger/Ledger.h"

namespace lw::schema {

QVector<ClassSpec> LedgerClasses()
{
    // The person's values of the user's custom fields (the values of several classes share a table).
    const LinkSpec CustomFieldValues{"CustomFieldValues", "CDECustomFieldValue", "ObjectID", "OwnerID", "", "V", "ClassName"};
    // A kind's person record: the row of the same key.
    const LinkSpec Person{"Person", "CDEPerson", "ObjectID", "ObjectID", "", "R", ""};
    return {
        {"CAEAccountType", "ACCOUNT_TYPE", "Account type", "B", "",
         {{"ObjectID", "TYPE", "", true}, {"Description", "DESCRIPTION"}, {"Category", "CATEGORY"}, {"PlusSide", "PLUS_SIDE"}},
         {},
         {{"Accounts", "CAEAccount", "ObjectID", "AccountType", "Type", "R", ""}}},
        // The operation types of journal entries; the code is the key.
        {"CAEOperationType", "AE_OPERATION_TYPES", "Operation type", "B", "",
         {{"ObjectID", "CODE", "", true}, {"Description", "DESCRIPTION"}},
         {},
         {}},
        // An account's parent is another account: the chart is a tree.
        {"CAEAccount", "CHART_OF_ACCOUNTS", "Account", "B", "",
         {{"ObjectID", "ACCOUNT_ID", "", true},
          {"ParentAccountID", "PARENT_ACCOUNT_ID"},
          {"AccountNumber", "ACCOUNT"},
          {"Description", "DESCRIPTION"},
          {"AccountType", "TYPE"},
          {"PlusSide", "PLUS_SIDE"},
          {"SystemAccount", "SYSTEM_ACCOUNT"},
          {"OpenBalanceRequired", "OPEN_BALANCE_REQUIRED"},
          {"Status", "STATUS"},
          {"SysPlusSide", "SYS_PLUS_SIDE"},
          {"CompanyID", "COMPANY_ID"}},
         {{"ParentAccount", "CAEAccount", "ParentAccountID", "ObjectID", "SubAccounts", "R", ""},
          {"Type", "CAEAccountType", "AccountType", "ObjectID", "Accounts", "R", ""},
          {"OwnerCompany", "CDECompany", "CompanyID", "ObjectID", "", "R", ""}},
         {{"SubAccounts", "CAEAccount", "ObjectID", "ParentAccountID", "ParentAccount", "R", ""},
          // At most one row, keyed by the account itself.
          {"BankMaster", "CAEBankMaster", "ObjectID", "ObjectID", "", "V", ""},
          // The account itself as the lists show it: never in the way of its deletion.
          {"AccountInfo", "CAEAccountInfo", "ObjectID", "ObjectID", "", "R", ""}}},
        {"CAEBankMaster", "AE_BANK_MASTERS", "Bank data", "B", "",
         {{"ObjectID", "ACCOUNT_ID", "", true},
          {"BankName", "BANK_NAME"},
          {"Address", "ADDRESS"},
          {"RoutingNumber", "ROUTING_NUMBER"},
          {"BankAccountNumber", "BANK_ACCOUNT_NUMBER"},
          {"FederalTax", "FEDERAL_TAX"},
          {"Phone", "PHONE"}},
         {},
         {}},

        // Persons: the parent class has its own table; each kind adds a table and
        // is stored through a view over both. Each kind also answers "Person": the
        // person record of the same key, which the editors write through.
        {"CDEPerson", "AE_PERSONS", "Person", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Name", "NAME"},
          {"FirstName", "FIRST_NAME"},
          {"LastName", "LAST_NAME"},
          {"Phone", "PHONE"},
          {"Fax", "FAX"},
          {"EMail", "EMAIL"},
          {"URL", "URL"},
          {"Description", "DESCRIPTION"},
          {"AddressID", "ADDRESS_ID"},
          {"CompanyID", "COMPANY_ID"},
          {"PersonType", "PERSON_TYPE"},
          {"Number", "CODE"},
          {"AccountID", "ACCOUNT_ID"},
          {"TermsID", "TERMS_ID"},
          {"Active", "ACTIVE"},
          // 1 active, 0 not, as the lookups filter; Active (and a kind's Status) writes it.
          {"Status", "PERSON_STATUS", "T"},
          // The landed spelling of the code, read only. (The e-mail's "Email" cannot be a
          // second field: column names compare without regard to case.)
          {"Code", "CODE", "T"},
          // The id as the report lookups select persons by it.
          {"PersonID", "ID", "T"},
          {"ParentPersonID", "PARENT_PERSON_ID"},
          {"$ClassName", "CLASS_NAME", "T"}},
         {{"Company", "CDECompany", "CompanyID", "ObjectID", "$Parent", "R", ""},
          {"Account", "CAEAccount", "AccountID", "ObjectID", "", "R", ""},
          {"Terms", "CDETerms", "TermsID", "ObjectID", "", "R", ""},
          {"Address", "CDEAddress", "AddressID", "ObjectID", "", "V", ""},
          {"OwnerCompany", "CDECompany", "CompanyID", "ObjectID", "", "R", ""},
          // A customer person's customer record (none for other kinds).
          {"Customer", "CDECustomer", "ObjectID", "ObjectID", "", "R", ""},
          {"ParentPerson", "CDEPerson", "ParentPersonID", "ObjectID", "SubPersons", "R", ""}},
         {{"SubPersons", "CDEPerson", "ObjectID", "ParentPersonID", "ParentPerson", "R", ""},
          // The documents made out to the person.
          {"Documents", "CDEDocument", "ObjectID", "PersonID", "", "R", ""},
          // The bills entered for the person.
          {"Bills", "CAEBill", "ObjectID", "PersonID", "Person", "R", ""}}},
        {"CDECustomer", "V_CUSTOMERS", "Customer", "B", "CDEPerson",
         {{"ObjectID", "ID", "", true}, {"CreditLimit", "CREDIT_LIMIT"}, {"SalesPersonID", "SALES_PERSON_ID"},
          {"UseCreditLock", "USE_CREDIT_LOCK"}, {"UseCreditLimit", "USE_CREDIT_LIMIT"}, {"Status", "STATUS"},
          {"ShipViaID", "SHIP_VIA_ID"}, {"SIC", "SIC"}, {"EIN", "EIN"}, {"PORequired", "PO_REQUIRED"},
          {"UseAreaCode", "USE_AREA_CODE"}, {"TaxCodeID", "TAX_CODE_ID"}, {"TaxJurisdictionID", "TAX_JURISDICTION_ID"},
          {"CustomerClassID", "CUSTOMER_CLASS_ID"}, {"ShipToDefaultID", "SHIP_TO_DEFAULT_ID"}},
         {Person,
          {"SalesPerson", "CDEEmployee", "SalesPersonID", "ObjectID", "", "R", ""},
          {"ShipVia", "CDEShipVia", "ShipViaID", "ObjectID", "", "R", ""},
          {"TaxCode", "CDETaxCode", "TaxCodeID", "ObjectID", "", "R", ""},
          {"TaxJurisdiction", "CDETaxJurisdiction", "TaxJurisdictionID", "ObjectID", "", "R", ""},
          {"CustomerClass", "CDECustomerClass", "CustomerClassID", "ObjectID", "", "R", ""},
          {"DefaultShipTo", "CDEShipTo", "ShipToDefaultID", "ObjectID", "", "R", ""}},
         {CustomFieldValues,
          // Saved and deleted with the customer.
          {"ShipTos", "CDEShipTo", "ObjectID", "CustomerID", "Customer", "V", ""}}},
        {"CDEVendor", "V_VENDORS", "Vendor", "B", "CDEPerson",
         {{"ObjectID", "ID", "", true}, {"PayableTo", "PAYABLE_TO"}, {"EIN", "FEDERAL_TAX_ID"}, {"FederalTaxID", "FEDERAL_TAX_ID", "T"},
          {"ShipViaID", "SHIP_VIA_ID"}, {"SendPaymentToAddressID", "SEND_PAYMENT_TO_ADDRESS_ID"}, {"Status", "STATUS"}},
         {Person,
          {"ShipVia", "CDEShipVia", "ShipViaID", "ObjectID", "", "R", ""},
          {"SendPaymentToAddress", "CDEAddress", "SendPaymentToAddressID", "ObjectID", "", "V", ""}},
         {CustomFieldValues,
          // Items naming the vendor as preferred; they lose the vendor when it is deleted.
          {"PerformerInfos", "CDEPerformerInfo", "ObjectID", "PreferredVendorID", "", "R", ""}}},
        {"CDEEmployee", "V_EMPLOYEES", "Employee", "B", "CDEPerson",
         {{"ObjectID", "ID", "", true},
          {"HireDate", "HIRE_DATE"},
          {"Salary", "SALARY"},
          {"LoginName", "LOGIN_NAME"},
          {"IsAdmin", "IS_ADMIN"},
          // The company the employee works in, its grouping choice, and 1 enabled / 0 disabled.
          {"BranchID", "BRANCH_ID"},
          {"ShowGrouped", "SHOW_GROUPED"},
          // The top of the company tree the employee works in.
          {"CompanyLevelID", "COMPANY_LEVEL_ID"},
          {"Status", "STATUS"},
          {"Enabled", "ENABLED"}},
         {Person, {"CompanyLevel", "CDECompany", "CompanyLevelID", "ObjectID", "", "R", ""},
          // The employee's login: its user id is the employee's key.
          {"User", "CDEUser", "ObjectID", "ObjectID", "", "R", ""}},
         {}},
        // A login of the database (read only: the login procedures write it); UserID is
        // the key of the employee that uses it, or reserved for one.
        {"CDEUser", "V_USERS", "Login", "B", "",
         {{"ObjectID", "USER_ID", "", true},
          {"UserID", "USER_ID", "T"},
          {"LoginName", "LOGIN_NAME"},
          {"UserName", "USER_NAME"},
          {"IsLoginNTUser", "IS_NT_USER"},
          {"GroupID", "GROUP_ID"}},
         {{"Group", "CSEGroup", "GroupID", "ObjectID", "", "R", ""}},
         {}},
        {"CSEGroup", "AE_SE_GROUPS", "Security group", "B", "", {{"ObjectID", "ID", "", true}, {"Name", "NAME"}}, {}, {}},
        {"CDEPayee", "V_PAYEES", "Payee", "B", "CDEPerson", {{"ObjectID", "ID", "", true}, {"Status", "STATUS"}}, {Person},
         {CustomFieldValues}},
        // A customer's ship-to record: a person of its own with its tax code and jurisdiction.
        {"CDEShipTo", "V_SHIP_TOS", "Ship to", "B", "CDEPerson",
         {{"ObjectID", "ID", "", true}, {"CustomerID", "CUSTOMER_ID"}, {"TaxCodeID", "TAX_CODE_ID"},
          {"TaxJurisdictionID", "TAX_JURISDICTION_ID"}, {"Status", "STATUS"}},
         {Person,
          {"Customer", "CDECustomer", "CustomerID", "ObjectID", "ShipTos", "R", ""},
          {"TaxCode", "CDETaxCode", "TaxCodeID", "ObjectID", "", "R", ""},
          {"TaxJurisdiction", "CDETaxJurisdiction", "TaxJurisdictionID", "ObjectID", "", "R", ""}},
         {}},

        // An account as the lists show it, read-only; it is edited and deleted as its "Account".
        {"CAEAccountInfo", "V_ACCOUNT_INFO", "Account information", "B", "",
         {{"ObjectID", "ACCOUNT_ID", "", true},
          {"AccountNumber", "ACCOUNT"},
          {"Description", "DESCRIPTION"},
          {"AccountType", "TYPE"},
          {"Status", "STATUS"}},
         {{"Account", "CAEAccount", "ObjectID", "ObjectID", "", "R", ""}},
         {}},
        // A bill entered for a vendor (or another person); written by the bill procedures.
        {"CAEBill", "AE_BILLS", "Bill", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Number", "NUMBER"},
          {"EntryDate", "ENTRY_DATE"},
          {"PersonID", "PERSON_ID"},
          {"PersonAccountID", "PERSON_ACCOUNT_ID"},
          {"ReferenceNo", "REFERENCE_NO"},
          {"Amount", "AMOUNT"},
          {"Description", "DESCRIPTION"},
          {"OperationID", "OPERATION_ID"},
          {"BranchID", "BRANCH_ID"},
          {"TermsID", "TERM_ID"},
          {"TaskID", "TASK_ID"}},
         {{"Person", "CDEPerson", "PersonID", "ObjectID", "Bills", "R", ""},
          {"PersonAccount", "CAEAccount", "PersonAccountID", "ObjectID", "", "R", ""}},
         {{"ExpenseItems", "CAEBillExpenseItem", "ObjectID", "BillID", "Bill", "V", ""}}},
        {"CAEBillExpenseItem", "AE_BILL_EXPENSE_ITEMS", "Bill expense", "B", "",
         {{"ObjectID", "ID", "", true}, {"BillID", "BILL_ID"}, {"AccountID", "ACCOUNT_ID"}, {"Amount", "AMOUNT"},
          {"Description", "DESCRIPTION"}},
         {{"Bill", "CAEBill", "BillID", "ObjectID", "ExpenseItems", "R", ""}},
         {}},
        // The recurrence of a bill.
        {"CAEScheduledTask", "AE_SCHEDULED_TASKS", "Scheduled task", "B", "",
         {{"ObjectID", "ID", "", true}, {"Description", "DESCRIPTION"}, {"StartDate", "START_DATE"}, {"EndDate", "END_DATE"},
          {"BankAccountID", "BANK_ACCOUNT_ID"}},
         {},
         {}},
        // A journal entry's line, its adjustments, clearing marks and change log: read by the
        // dependency scan (entries are never deleted, so what they refer to stays).
        {"CAETransaction", "AE_GJ_LINES", "Journal entry line", "B", "",
         {{"ObjectID", "ID", "", true}, {"OperationID", "OPERATION_ID"}, {"AccountID", "ACCOUNT_ID"},
          {"Description", "DESCRIPTION"}, {"DebitAmount", "DEBIT"}, {"CreditAmount", "CREDIT"}, {"PersonID", "SUBACCOUNT_ID"},
          {"EffectingAccountID", "EFFECTING_ACCOUNT_ID"}},
         {},
         {}},
        {"CAEAdjustment", "AE_ADJUSTMENTS", "Adjustment", "B", "",
         {{"ObjectID", "ID", "", true}, {"BranchID", "BRANCH_ID"}, {"AdjustmentType", "ADJUSTMENT_TYPE"}, {"Amount", "AMOUNT"},
          {"SourceEntryID", "SOURCE_ENTRY_ID"}, {"DestEntryID", "DEST_ENTRY_ID"}, {"EntryDate", "ENTRY_DATE"}, {"Status", "STATUS"}},
         {},
         {}},
        {"CAEClearing", "AE_CLEARINGS", "Clearing", "B", "",
         {{"ObjectID", "OPERATION_ID", "", true}, {"ReconciliationID", "RECONCILIATION_ID"}, {"ClearedDate", "CLEARED_DATE"}},
         {},
         {}},
        {"CAEChangeLogEntry", "AE_CHANGE_LOG", "Entry change", "B", "",
         {{"ObjectID", "ID", "", true}, {"OperationID", "OPERATION_ID"}, {"Action", "ACTION"}, {"Description", "DESCRIPTION"},
          {"LoggedAt", "LOGGED_AT"}},
         {},
         {}},
    };
}

}  // namespace lw::schema
