// The ledger: chart of accounts, persons, journal entries and their lines,
// adjustments, clearing marks, the check register, bills with their expense items,
// scheduled tasks and the change log. Balances, statuses and aging are computed from
// the journal when read; nothing here stores a total twice.
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/core/Exception.h"
#include "platform/db/Command.h"

#include <QStringList>

namespace lw::schema {

namespace {

const char* const LedgerTables[] = {
    // Account types (LedgerCodes.h): a one-character code, the class of account it
    // belongs to (1 asset, 2 liability, 3 equity, 4 income, 5 expense) and the side
    // that increases it.
    "CREATE TABLE ACCOUNT_TYPE (TYPE CHAR(1) NOT NULL PRIMARY KEY, DESCRIPTION VARCHAR(60) NOT NULL,"
    " CATEGORY INT NOT NULL CHECK (CATEGORY BETWEEN 1 AND 5), PLUS_SIDE CHAR(1) NOT NULL CHECK (PLUS_SIDE IN ('D', 'C')))",
    "CREATE TABLE CHART_OF_ACCOUNTS (ACCOUNT_ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " PARENT_ACCOUNT_ID INT NULL REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID),"
    " ACCOUNT VARCHAR(20) NOT NULL UNIQUE, DESCRIPTION VARCHAR(100) NOT NULL,"
    " TYPE CHAR(1) NOT NULL REFERENCES ACCOUNT_TYPE(TYPE), PLUS_SIDE CHAR(1) NOT NULL CHECK (PLUS_SIDE IN ('D', 'C')),"
    " SYSTEM_ACCOUNT VARCHAR(1) NULL, OPEN_BALANCE_REQUIRED BIT NOT NULL DEFAULT 0, STATUS INT NOT NULL DEFAULT 1,"
    // SYS_PLUS_SIDE: 1 for a debit plus side, -1 for a credit one.
    " SYS_PLUS_SIDE INT NULL, COMPANY_ID INT NULL REFERENCES COMPANY(ID))",
    "CREATE INDEX CHART_OF_ACCOUNTS_PARENT ON CHART_OF_ACCOUNTS (PARENT_ACCOUNT_ID)",
    // A bank account's bank data, one row keyed by the account.
    "CREATE TABLE AE_BANK_MASTERS (ACCOUNT_ID INTEGER PRIMARY KEY REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID) ON DELETE CASCADE,"
    " BANK_NAME VARCHAR(100), ADDRESS VARCHAR(200), ROUTING_NUMBER VARCHAR(20), BANK_ACCOUNT_NUMBER VARCHAR(40),"
    " FEDERAL_TAX VARCHAR(20), PHONE VARCHAR(30))",

    // Persons: one row per customer, vendor, employee, payee or ship-to record
    // (PERSON_TYPE C, V, E, O, S) with the columns all kinds share; each kind adds its
    // own table with the same key. ACCOUNT_ID is the person's receivable or payable
    // account; the postal address is an address row (ADDRESS_ID).
    "CREATE TABLE AE_PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PERSON_TYPE VARCHAR(2),"
    " CODE VARCHAR(64), NAME VARCHAR(128) NOT NULL, FIRST_NAME VARCHAR(128), LAST_NAME VARCHAR(128),"
    " PHONE VARCHAR(40), FAX VARCHAR(40), EMAIL VARCHAR(255), URL VARCHAR(255), DESCRIPTION VARCHAR(255),"
    " ADDRESS_ID INT NULL REFERENCES DE_ADDRESSES(ID), COMPANY_ID INT REFERENCES COMPANY(ID),"
    " ACCOUNT_ID INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID), TERMS_ID INT REFERENCES DE_TERMS(ID),"
    " ACTIVE BIT NOT NULL DEFAULT 1, PARENT_PERSON_ID INT NULL REFERENCES AE_PERSONS(ID),"
    // The object model's class of the person, as documents and their checks read it.
    " CLASS_NAME VARCHAR(40) GENERATED ALWAYS AS (CASE PERSON_TYPE WHEN 'C' THEN 'CDECustomer' WHEN 'V' THEN 'CDEVendor'"
    " WHEN 'E' THEN 'CDEEmployee' WHEN 'O' THEN 'CDEPayee' WHEN 'S' THEN 'CDEShipTo' ELSE 'CDEPerson' END) VIRTUAL,"
    // The active flag as the lookups' filters compare it ("Status=1"): 1 or 0, never a Boolean.
    " PERSON_STATUS INT GENERATED ALWAYS AS (CASE WHEN ACTIVE <> 0 THEN 1 ELSE 0 END) VIRTUAL)",
    "CREATE UNIQUE INDEX AE_PERSONS_CODE ON AE_PERSONS (PERSON_TYPE, CODE)",
    "CREATE TABLE AE_CUSTOMERS (ID INTEGER PRIMARY KEY REFERENCES AE_PERSONS(ID) ON UPDATE CASCADE ON DELETE CASCADE,"
    " CREDIT_LIMIT MONEY, SALES_PERSON_ID INT REFERENCES AE_PERSONS(ID),"
    // The view's triggers pass NULL for a flag not given: the default replaces it.
    " USE_CREDIT_LOCK BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0, USE_CREDIT_LIMIT BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0,"
    " SHIP_VIA_ID INT NULL REFERENCES DE_SHIP_VIA(ID), SIC VARCHAR(4), EIN VARCHAR(11),"
    " PO_REQUIRED BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0, USE_AREA_CODE BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0,"
    " TAX_CODE_ID INT NULL REFERENCES DE_TAX_CODES(ID), TAX_JURISDICTION_ID INT NULL REFERENCES DE_TAX_JURISDICTIONS(ID),"
    " CUSTOMER_CLASS_ID INT NULL REFERENCES DE_CUSTOMER_CLASSES(ID),"
    // A deleted ship-to is no customer's default any more.
    " SHIP_TO_DEFAULT_ID INT NULL REFERENCES AE_PERSONS(ID) ON DELETE SET NULL)",
    "CREATE TABLE AE_VENDORS (ID INTEGER PRIMARY KEY REFERENCES AE_PERSONS(ID) ON UPDATE CASCADE ON DELETE CASCADE,"
    " PAYABLE_TO VARCHAR(100), FEDERAL_TAX_ID VARCHAR(20), SHIP_VIA_ID INT NULL REFERENCES DE_SHIP_VIA(ID),"
    " SEND_PAYMENT_TO_ADDRESS_ID INT NULL REFERENCES DE_ADDRESSES(ID))",
    "CREATE TABLE AE_EMPLOYEES (ID INTEGER PRIMARY KEY REFERENCES AE_PERSONS(ID) ON UPDATE CASCADE ON DELETE CASCADE,"
    " LOGIN_NAME VARCHAR(128) UNIQUE, IS_ADMIN BIT NOT NULL DEFAULT 0,"
    " HIRE_DATE DATETIME, SALARY MONEY,"
    " BRANCH_ID INT NULL REFERENCES COMPANY(ID), SHOW_GROUPED BIT NULL, STATUS INT NULL,"
    " COMPANY_LEVEL_ID INT NULL REFERENCES COMPANY(ID), ENABLED BIT NOT NULL ON CONFLICT REPLACE DEFAULT 1)",
    "CREATE TABLE AE_PAYEES (ID INTEGER PRIMARY KEY REFERENCES AE_PERSONS(ID) ON UPDATE CASCADE ON DELETE CASCADE)",
    // A customer's ship-to record: a person with its own tax code and jurisdiction,
    // deleted with its customer (ShipToTriggers).
    "CREATE TABLE AE_SHIP_TOS (ID INTEGER PRIMARY KEY REFERENCES AE_PERSONS(ID) ON UPDATE CASCADE ON DELETE CASCADE,"
    " CUSTOMER_ID INT NOT NULL REFERENCES AE_PERSONS(ID), TAX_CODE_ID INT NULL REFERENCES DE_TAX_CODES(ID),"
    " TAX_JURISDICTION_ID INT NULL REFERENCES DE_TAX_JURISDICTIONS(ID))",
    "CREATE INDEX AE_SHIP_TOS_CUSTOMER ON AE_SHIP_TOS (CUSTOMER_ID)",

    // The operation types an entry may carry (LedgerCodes.h); an unknown one is refused.
    "CREATE TABLE AE_OPERATION_TYPES (CODE VARCHAR(4) NOT NULL PRIMARY KEY, DESCRIPTION VARCHAR(60) NOT NULL)",

    // Journal entries. STATUS 1 is a live entry, 0 a voided one; REVERSED_BY names
    // the entry that reversed this one. The amount of an entry is the sum of its debit
    // lines, computed when read.
    "CREATE TABLE AE_GJ_HEADERS (ID INTEGER PRIMARY KEY AUTOINCREMENT, BRANCH_ID INT REFERENCES COMPANY(ID),"
    " ENTRY_DATE DATETIME NOT NULL, POSTED_DATE DATETIME NULL, DESCRIPTION VARCHAR(255),"
    " AUTOMATIC BIT NOT NULL DEFAULT 1, SOURCE_ID INT NULL, SOURCE_TYPE VARCHAR(4) NULL, SOURCE_NUMBER VARCHAR(40) NULL,"
    " OPERATION_TYPE VARCHAR(4) REFERENCES AE_OPERATION_TYPES(CODE), SUBACCOUNT_ID INT NULL REFERENCES AE_PERSONS(ID), SUBACCOUNT_TYPE VARCHAR(2) NULL,"
    " STATUS INT NOT NULL DEFAULT 1 CHECK (STATUS IN (0, 1)),"
    " REVERSED_BY INT NULL REFERENCES AE_GJ_HEADERS(ID), REVERSAL_OF INT NULL REFERENCES AE_GJ_HEADERS(ID))",
    "CREATE INDEX AE_GJ_HEADERS_DATE ON AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE)",
    "CREATE INDEX AE_GJ_HEADERS_SOURCE ON AE_GJ_HEADERS (SOURCE_ID, SOURCE_TYPE)",
    // The deposit entries alone (the check register's deposits). Partial, so that no other
    // reading of the entries picks it and changes the order it reads them in.
    "CREATE INDEX AE_GJ_HEADERS_DEPOSITS ON AE_GJ_HEADERS (ID) WHERE OPERATION_TYPE = 'DT'",
    // A line debits or credits one account: exactly one of DEBIT and CREDIT is set.
    "CREATE TABLE AE_GJ_LINES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " OPERATION_ID INT NOT NULL REFERENCES AE_GJ_HEADERS(ID) ON DELETE CASCADE,"
    " ACCOUNT_ID INT NOT NULL REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID), DESCRIPTION VARCHAR(255),"
    " DEBIT MONEY NULL, CREDIT MONEY NULL, SUBACCOUNT_ID INT NULL REFERENCES AE_PERSONS(ID), SUBACCOUNT_TYPE VARCHAR(2) NULL,"
    " EFFECTING_ACCOUNT_ID INT NULL REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID),"
    " CHECK ((DEBIT IS NULL) <> (CREDIT IS NULL)))",
    "CREATE INDEX AE_GJ_LINES_OPERATION ON AE_GJ_LINES (OPERATION_ID)",
    // An entry's line on one account (its side on the person's account) without a scan of the
    // account, and an entry's total, from the index alone: lists of entries ask both per row.
    "CREATE INDEX AE_GJ_LINES_OPERATION_ACCOUNT ON AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, ID, DEBIT)",
    "CREATE INDEX AE_GJ_LINES_ACCOUNT ON AE_GJ_LINES (ACCOUNT_ID)",
    "CREATE INDEX AE_GJ_LINES_PERSON ON AE_GJ_LINES (SUBACCOUNT_ID)",

    // An amount of one entry applied to another: the settled entry (a bill, an invoice,
    // an interest charge, a received check being deposited) is the source, the one that
    // settles it (a payment, credit, discount entry, deposit) the destination.
    // ADJUSTMENT_TYPE 1 customer payment, 3 deposit, 4 vendor payment, 5 interest
    // (settles nothing); STATUS 1 live, 0 unapplied.
    "CREATE TABLE AE_ADJUSTMENTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, BRANCH_ID INT REFERENCES COMPANY(ID),"
    " ADJUSTMENT_TYPE INT NOT NULL, AMOUNT MONEY NOT NULL,"
    " SOURCE_ENTRY_ID INT NOT NULL REFERENCES AE_GJ_HEADERS(ID), DEST_ENTRY_ID INT NOT NULL REFERENCES AE_GJ_HEADERS(ID),"
    " SOURCE_ID INT, SOURCE_TYPE VARCHAR(4), DEST_ID INT, DEST_TYPE VARCHAR(4), ENTRY_DATE DATETIME,"
    " STATUS INT NOT NULL DEFAULT 1, LOGIN_ID INT)",
    "CREATE INDEX AE_ADJUSTMENTS_SOURCE ON AE_ADJUSTMENTS (SOURCE_ENTRY_ID)",
    "CREATE INDEX AE_ADJUSTMENTS_DEST ON AE_ADJUSTMENTS (DEST_ENTRY_ID)",

    // Clearing marks: the entry was cleared by a bank reconciliation's entry.
    "CREATE TABLE AE_CLEARINGS (OPERATION_ID INT NOT NULL PRIMARY KEY REFERENCES AE_GJ_HEADERS(ID),"
    " RECONCILIATION_ID INT NOT NULL REFERENCES AE_GJ_HEADERS(ID), CLEARED_DATE DATETIME)",

    // The check register: written checks (KIND 'P'), received payments ('R').
    // TO_PRINT: 0 not to print, 1 to print, 2 printed.
    "CREATE TABLE AE_CHECK_REGISTER (ID INTEGER PRIMARY KEY AUTOINCREMENT, BRANCH_ID INT REFERENCES COMPANY(ID),"
    " KIND CHAR(1) NOT NULL CHECK (KIND IN ('P', 'R')), CHECK_NUMBER VARCHAR(20), REFERENCE_NO VARCHAR(40),"
    " TYPE VARCHAR(2), SUBACCOUNT_ID INT REFERENCES AE_PERSONS(ID),"
    " BANK_ACCOUNT INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID),"
    " EFFECTING_ACCOUNT INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID),"
    " ENTRY_DATE DATETIME NOT NULL, DEPOSITED_DATE DATETIME NULL, AMOUNT MONEY NOT NULL, DESCRIPTION VARCHAR(255),"
    " TO_PRINT INT NOT NULL DEFAULT 0 CHECK (TO_PRINT IN (0, 1, 2)),"
    " OPERATION_ID INT REFERENCES AE_GJ_HEADERS(ID))",
    "CREATE INDEX AE_CHECK_REGISTER_OPERATION ON AE_CHECK_REGISTER (OPERATION_ID)",

    // Recurrence of a bill; PERIOD_TYPE, PERIOD_NUMBERS and PERIOD_EVERY as the bill
    // window sets them.
    "CREATE TABLE AE_SCHEDULED_TASKS (ID INTEGER PRIMARY KEY AUTOINCREMENT, DESCRIPTION VARCHAR(255),"
    " START_DATE DATETIME, END_DATE DATETIME, PERIOD_TYPE CHAR(1), PERIOD_NUMBERS VARCHAR(100), PERIOD_EVERY INT,"
    " WRITE_CHECK BIT NOT NULL DEFAULT 0, BANK_ACCOUNT_ID INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID))",
    "CREATE TABLE AE_BILLS (ID INTEGER PRIMARY KEY AUTOINCREMENT, BRANCH_ID INT REFERENCES COMPANY(ID), NUMBER VARCHAR(40),"
    " ENTRY_DATE DATETIME NOT NULL, PERSON_ID INT REFERENCES AE_PERSONS(ID), PERSON_TYPE VARCHAR(2),"
    " PERSON_ACCOUNT_ID INT REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID), TERM_ID INT REFERENCES DE_TERMS(ID), REFERENCE_NO VARCHAR(40),"
    " AMOUNT MONEY NOT NULL DEFAULT 0, DESCRIPTION VARCHAR(255),"
    " TASK_ID INT NULL REFERENCES AE_SCHEDULED_TASKS(ID) ON DELETE SET NULL,"
    " OPERATION_ID INT NULL REFERENCES AE_GJ_HEADERS(ID))",
    "CREATE TABLE AE_BILL_EXPENSE_ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " BILL_ID INT NOT NULL REFERENCES AE_BILLS(ID) ON DELETE CASCADE,"
    " ACCOUNT_ID INT NOT NULL REFERENCES CHART_OF_ACCOUNTS(ACCOUNT_ID), AMOUNT MONEY NOT NULL, DESCRIPTION VARCHAR(255))",
    "CREATE INDEX AE_BILL_EXPENSE_ITEMS_BILL ON AE_BILL_EXPENSE_ITEMS (BILL_ID)",

    // What was done to an entry, by whom and through which procedure.
    "CREATE TABLE AE_CHANGE_LOG (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " OPERATION_ID INT NOT NULL REFERENCES AE_GJ_HEADERS(ID), ACTION VARCHAR(20) NOT NULL,"
    " LOGIN_ID INT, DESCRIPTION VARCHAR(255), INSERTED_WITH VARCHAR(128), LOGGED_AT DATETIME)",
    "CREATE INDEX AE_CHANGE_LOG_OPERATION ON AE_CHANGE_LOG (OPERATION_ID)",
};

// A kind of person (Ledger.h: PersonViewKind) is stored through a view over AE_PERSONS
// and its own table whose INSTEAD OF triggers write both (the generated INSERT of the
// object model still answers the new key). A kind saved through its "Person" part
// finds that row already written: the insert then completes it under the same key.
// The view keeps the address's columns of the first tables (ADDRESS, CITY,
// POSTAL_CODE, LOCATION_ID) over the person's address row, written there.
using PersonKind = PersonViewKind;

const QStringList PersonColumns = {"NAME", "CODE", "FIRST_NAME", "LAST_NAME", "PHONE", "FAX", "EMAIL", "URL", "DESCRIPTION",
                                   "ADDRESS_ID", "COMPANY_ID", "ACCOUNT_ID", "TERMS_ID", "PARENT_PERSON_ID"};
const QStringList AddressColumns = {"ADDRESS", "CITY", "POSTAL_CODE", "LOCATION_ID"};
const QStringList AddressRowColumns = {"ADDRESS_LINE", "CITY", "POSTAL_CODE", "LOCATION_ID"};

// NEW.<column>, or its default where the column has one (a NOT NULL flag).
QString NewValue(const QString& column)
{
    if (column == QLatin1String("IS_ADMIN"))
        return QStringLiteral("COALESCE(NEW.IS_ADMIN, 0)");
    return QStringLiteral("NEW.") + column;
}

QString NewValues(const QStringList& columns)
{
    QStringList values;
    for (const QString& c : columns)
        values.append(NewValue(c));
    return values.join(QStringLiteral(", "));
}

QString Assignments(const QStringList& columns)
{
    QStringList sets;
    for (const QString& c : columns)
        sets.append(c + QStringLiteral(" = ") + NewValue(c));
    return sets.join(QStringLiteral(", "));
}

// An address column given (insert) or changed (update).
QString AddressGiven()
{
    return QStringLiteral("COALESCE(NEW.ADDRESS, NEW.CITY, NEW.POSTAL_CODE, NEW.LOCATION_ID) IS NOT NULL");
}

QString AddressChanged()
{
    QStringList changed;
    for (const QString& c : AddressColumns)
        changed.append(QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(c));
    return QStringLiteral("(") + changed.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QStringList PersonKindStatements(const PersonKind& kind)
{
    const QString view = QString::fromLatin1(kind.view);
    const QString table = QString::fromLatin1(kind.table);
    const QString type = QString::fromLatin1(kind.type);
    QStringList select = {QStringLiteral("p.ID AS ID"), QStringLiteral("p.PERSON_TYPE AS PERSON_TYPE")};
    for (const QString& c : PersonColumns)
        select.append(QStringLiteral("p.%1 AS %1").arg(c));
    select.append(QStringLiteral("p.ACTIVE AS ACTIVE"));
    for (int i = 0; i < AddressColumns.size(); ++i)
        select.append(QStringLiteral("a.%1 AS %2").arg(AddressRowColumns[i], AddressColumns[i]));
    // Read only: the triggers below never write them. The object reader reads the class
    // name of the person ("$ClassName") from the kind's view.
    select.append(QStringLiteral("p.PERSON_STATUS AS PERSON_STATUS"));
    select.append(QStringLiteral("p.CLASS_NAME AS CLASS_NAME"));
    if (kind.statusIsActive)
        select.append(QStringLiteral("p.PERSON_STATUS AS STATUS"));
    for (const QString& c : kind.columns)
        select.append(QStringLiteral("k.%1 AS %1").arg(c));
    // The active flag: the kind's Status when it is the one given or changed.
    const QString insertActive = kind.statusIsActive ? QStringLiteral("COALESCE(NEW.STATUS <> 0, NEW.ACTIVE, 1)")
                                                     : QStringLiteral("COALESCE(NEW.ACTIVE, 1)");
    const QString updateActive =
        kind.statusIsActive
            ? QStringLiteral("CASE WHEN NEW.STATUS IS NOT OLD.STATUS THEN COALESCE(NEW.STATUS <> 0, 1) ELSE COALESCE(NEW.ACTIVE, 1) END")
            : QStringLiteral("COALESCE(NEW.ACTIVE, 1)");
    const QString personId = QStringLiteral("COALESCE(NEW.ID, last_insert_rowid())");
    const QString kindInsert =
        kind.columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 (ID) VALUES (%2);").arg(table, personId)
            : QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3, %4);")
                  .arg(table, kind.columns.join(QStringLiteral(", ")), personId, NewValues(kind.columns));
    const QString kindUpdate =
        kind.columns.isEmpty() ? QString()
                               : QStringLiteral(" UPDATE %1 SET %2 WHERE ID = NEW.ID;").arg(table, Assignments(kind.columns));
    QStringList excluded;
    for (const QString& c : PersonColumns)
        excluded.append(QStringLiteral("%1 = COALESCE(excluded.%1, %1)").arg(c));
    const QString rowColumns = AddressRowColumns.join(QStringLiteral(", "));
    const QString addressValues = QStringLiteral("NEW.ADDRESS, NEW.CITY, NEW.POSTAL_CODE, NEW.LOCATION_ID");
    QStringList addressSets;
    for (int i = 0; i < AddressColumns.size(); ++i)
        addressSets.append(QStringLiteral("%1 = NEW.%2").arg(AddressRowColumns[i], AddressColumns[i]));
    return {
        QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM AE_PERSONS p JOIN %3 k ON k.ID = p.ID"
                       " LEFT JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID")
            .arg(view, select.join(QStringLiteral(", ")), table),
        // The address row first, so that the person's key stays the last one inserted.
        QStringLiteral("CREATE TRIGGER %1_INSERT INSTEAD OF INSERT ON %1 BEGIN"
                       " INSERT INTO DE_ADDRESSES (%2) SELECT %3 WHERE NEW.ADDRESS_ID IS NULL AND %4;"
                       " INSERT INTO AE_PERSONS (ID, PERSON_TYPE, %5, ACTIVE) VALUES (NEW.ID, COALESCE(NEW.PERSON_TYPE, '%6'), %7, %8)"
                       " ON CONFLICT (ID) DO UPDATE SET PERSON_TYPE = excluded.PERSON_TYPE, %9, ACTIVE = excluded.ACTIVE;"
                       " UPDATE AE_PERSONS SET ADDRESS_ID = (SELECT MAX(ID) FROM DE_ADDRESSES) WHERE ID = %10"
                       " AND NEW.ADDRESS_ID IS NULL AND %4;"
                       " %11 END")
            .arg(view, rowColumns, addressValues, AddressGiven(), PersonColumns.join(QStringLiteral(", ")), type,
                 NewValues(PersonColumns), insertActive, excluded.join(QStringLiteral(", ")), personId)
            .arg(kindInsert),
        QStringLiteral("CREATE TRIGGER %1_UPDATE INSTEAD OF UPDATE ON %1 BEGIN"
                       " UPDATE AE_PERSONS SET ID = NEW.ID, PERSON_TYPE = NEW.PERSON_TYPE, %2, ACTIVE = %3 WHERE ID = OLD.ID;"
                       " INSERT INTO DE_ADDRESSES (%4) SELECT %5 WHERE %6 AND %7"
                       " AND (SELECT ADDRESS_ID FROM AE_PERSONS WHERE ID = NEW.ID) IS NULL;"
                       " UPDATE AE_PERSONS SET ADDRESS_ID = (SELECT MAX(ID) FROM DE_ADDRESSES) WHERE ID = NEW.ID"
                       " AND ADDRESS_ID IS NULL AND %6 AND %7;"
                       " UPDATE DE_ADDRESSES SET %8 WHERE %6 AND ID = (SELECT ADDRESS_ID FROM AE_PERSONS WHERE ID = NEW.ID);"
                       "%9 END")
            .arg(view, Assignments(PersonColumns), updateActive, rowColumns, addressValues, AddressChanged(), AddressGiven(),
                 addressSets.join(QStringLiteral(", ")))
            .arg(kindUpdate),
        QStringLiteral("CREATE TRIGGER %1_DELETE INSTEAD OF DELETE ON %1 BEGIN"
                       " DELETE FROM %2 WHERE ID = OLD.ID; DELETE FROM AE_PERSONS WHERE ID = OLD.ID;"
                       " DELETE FROM DE_ADDRESSES WHERE ID = OLD.ADDRESS_ID; END")
            .arg(view, table),
    };
}

const PersonKind PersonKinds[] = {
    {"V_CUSTOMERS", "AE_CUSTOMERS", "C",
     {"CREDIT_LIMIT", "SALES_PERSON_ID", "USE_CREDIT_LOCK", "USE_CREDIT_LIMIT", "SHIP_VIA_ID", "SIC", "EIN", "PO_REQUIRED",
      "USE_AREA_CODE", "TAX_CODE_ID", "TAX_JURISDICTION_ID", "CUSTOMER_CLASS_ID", "SHIP_TO_DEFAULT_ID"},
     true},
    {"V_VENDORS", "AE_VENDORS", "V", {"PAYABLE_TO", "FEDERAL_TAX_ID", "SHIP_VIA_ID", "SEND_PAYMENT_TO_ADDRESS_ID"}, true},
    {"V_EMPLOYEES", "AE_EMPLOYEES", "E",
     {"LOGIN_NAME", "IS_ADMIN", "HIRE_DATE", "SALARY", "BRANCH_ID", "SHOW_GROUPED", "STATUS", "COMPANY_LEVEL_ID", "ENABLED"}, false},
    {"V_PAYEES", "AE_PAYEES", "O", {}, true},
    {"V_SHIP_TOS", "AE_SHIP_TOS", codes::ShipTo, {"CUSTOMER_ID", "TAX_CODE_ID", "TAX_JURISDICTION_ID"}, true},
};

// A customer's ship-to records go with it, whoever deletes it: the customer's own row
// is gone by then (the view deletes it first), so nothing points at them any more.
const char* const ShipToTriggers[] = {
    "CREATE TRIGGER AE_PERSONS_SHIP_TOS BEFORE DELETE ON AE_PERSONS WHEN OLD.PERSON_TYPE = 'C' BEGIN"
    " DELETE FROM V_SHIP_TOS WHERE CUSTOMER_ID = OLD.ID; END",
};

// Read-only views in the shape of the first demo tables, for the procedures and
// reports written against them.
const char* const CompatibilityViews[] = {
    "CREATE VIEW CUSTOMER AS SELECT ID, COMPANY_ID, CODE AS ACCOUNT, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, EMAIL,"
    " CREDIT_LIMIT, ACTIVE FROM V_CUSTOMERS",
    "CREATE VIEW VENDOR AS SELECT ID, COMPANY_ID, CODE AS ACCOUNT, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, EMAIL, ACTIVE"
    " FROM V_VENDORS",
    "CREATE VIEW EMPLOYEE AS SELECT ID, COMPANY_ID, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN, ACTIVE FROM V_EMPLOYEES",
};

// The read-only rows of "CAEAccountInfo": no trigger, so the database refuses a write.
const char* const AccountInfoView =
    "CREATE VIEW V_ACCOUNT_INFO AS SELECT ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, STATUS FROM CHART_OF_ACCOUNTS";

}  // namespace

std::span<const PersonViewKind> PersonViewKinds()
{
    return PersonKinds;
}

const PersonViewColumns& PersonViewColumnNames()
{
    static const PersonViewColumns names{PersonColumns, AddressColumns, AddressRowColumns};
    return names;
}

QString PersonViewNewValues(const QStringList& columns)
{
    return NewValues(columns);
}

QString PersonViewAssignments(const QStringList& columns)
{
    return Assignments(columns);
}

void UpdatePersonViews(db::Connection& connection)
{
    QVector<const PersonKind*> outdated;
    for (const PersonKind& kind : PersonKinds) {
        try {
            Run(connection, QStringLiteral("SELECT CLASS_NAME FROM %1 WHERE 1 = 0").arg(QLatin1String(kind.view)));
        } catch (const Exception&) {
            outdated.append(&kind);
        }
    }
    if (outdated.isEmpty())
        return;
    // A view's triggers go with it: all are made anew, in one transaction.
    connection.BeginTrans();
    try {
        for (const PersonKind* kind : outdated) {
            Run(connection, QStringLiteral("DROP VIEW %1").arg(QLatin1String(kind->view)));
            for (const QString& sql : PersonKindStatements(*kind))
                Run(connection, sql);
        }
        connection.CommitTrans();
    } catch (...) {
        connection.RollbackTrans();
        throw;
    }
}

void CreateLedgerTables(db::Connection& connection)
{
    db::Command command(connection);
    RunAll(connection, LedgerTables);
    for (const PersonKind& kind : PersonKinds)
        for (const QString& sql : PersonKindStatements(kind))
            Run(connection, sql);
    RunAll(connection, ShipToTriggers);
    // A person that journal entries name keeps its kind's row as it keeps its own: the
    // same refusal as the person row's reference.
    for (const char* table : {"AE_CUSTOMERS", "AE_VENDORS", "AE_EMPLOYEES", "AE_PAYEES"})
        Run(connection, QStringLiteral("CREATE TRIGGER %1_IN_LEDGER BEFORE DELETE ON %1 WHEN"
                                       " EXISTS (SELECT 1 FROM AE_GJ_LINES WHERE SUBACCOUNT_ID = OLD.ID)"
                                       " OR EXISTS (SELECT 1 FROM AE_GJ_HEADERS WHERE SUBACCOUNT_ID = OLD.ID)"
                                       " BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END")
                            .arg(QLatin1String(table)));
    RunAll(connection, CompatibilityViews);
    RunAll(connection, {AccountInfoView});
    CreateReportLookupViews(connection);
    command.SetCommandText(QStringLiteral(
        "INSERT INTO ACCOUNT_TYPE (TYPE, DESCRIPTION, CATEGORY, PLUS_SIDE) VALUES (:Type, :Description, :Category, :PlusSide)"));
    for (const codes::AccountTypeRow& t : codes::AccountTypes()) {
        command.Params(0).Value = t.Code;
        command.Params(1).Value = t.Description;
        command.Params(2).Value = t.Category;
        command.Params(3).Value = t.PlusSide;
        command.Execute();
    }
    command.SetCommandText(QStringLiteral("INSERT INTO AE_OPERATION_TYPES (CODE, DESCRIPTION) VALUES (:Code, :Description)"));
    for (const codes::CodeRow& t : codes::OperationTypes()) {
        command.Params(0).Value = t.Code;
        command.Params(1).Value = t.Description;
        command.Execute();
    }
}

}  // namespace lw::schema
