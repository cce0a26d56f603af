// Application security: logins map to employees, employees belong to groups, groups
// grant rights. Rights form a tree (a name under an optional parent right); the
// program asks them by name and parent name. Only the built-in administrator login
// maps to employee 1, who holds every right.
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

namespace lw::schema {

namespace {

const char* const SecurityTables[] = {
    // One employee per login and one login per employee; employee 1 is the built-in
    // administrator's alone (the trigger below, with the login name filled in).
    // A login added before its employee reserves the employee's key (EMPLOYEE_ID) from
    // the persons' key sequence; the employee saved later takes it. USER_NAME is the
    // login's name in this database (the login's own when empty).
    "CREATE TABLE AE_SE_LOGINS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " LOGIN_NAME VARCHAR(128) NOT NULL UNIQUE COLLATE NOCASE, EMPLOYEE_ID INT NOT NULL UNIQUE,"
    " USER_NAME VARCHAR(128) NULL, IS_NT_USER BIT NOT NULL ON CONFLICT REPLACE DEFAULT 0)",
    "CREATE TABLE AE_SE_GROUPS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL UNIQUE COLLATE NOCASE)",
    "CREATE TABLE AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID INT NOT NULL,"
    " GROUP_ID INT NOT NULL REFERENCES AE_SE_GROUPS(ID) ON DELETE CASCADE, PRIMARY KEY (EMPLOYEE_ID, GROUP_ID))",
    "CREATE TABLE AE_SE_RIGHTS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " PARENT_ID INT NULL REFERENCES AE_SE_RIGHTS(ID), NAME VARCHAR(100) NOT NULL COLLATE NOCASE)",
    "CREATE UNIQUE INDEX AE_SE_RIGHTS_NAME ON AE_SE_RIGHTS (COALESCE(PARENT_ID, 0), NAME)",
    "CREATE TABLE AE_SE_GROUP_RIGHTS (GROUP_ID INT NOT NULL REFERENCES AE_SE_GROUPS(ID) ON DELETE CASCADE,"
    " RIGHT_ID INT NOT NULL REFERENCES AE_SE_RIGHTS(ID) ON DELETE CASCADE, ALLOWED BIT NOT NULL DEFAULT 1,"
    " PRIMARY KEY (GROUP_ID, RIGHT_ID))",
    // The employee's IS_ADMIN follows its membership of the administrators' group.
    "CREATE TRIGGER AE_SE_EMPLOYEE_GROUPS_ADMIN_IN AFTER INSERT ON AE_SE_EMPLOYEE_GROUPS"
    " WHEN NEW.GROUP_ID = (SELECT ID FROM AE_SE_GROUPS WHERE NAME = 'Accounting Admins') BEGIN"
    " UPDATE AE_EMPLOYEES SET IS_ADMIN = 1 WHERE ID = NEW.EMPLOYEE_ID; END",
    "CREATE TRIGGER AE_SE_EMPLOYEE_GROUPS_ADMIN_OUT AFTER DELETE ON AE_SE_EMPLOYEE_GROUPS"
    " WHEN OLD.GROUP_ID = (SELECT ID FROM AE_SE_GROUPS WHERE NAME = 'Accounting Admins') BEGIN"
    " UPDATE AE_EMPLOYEES SET IS_ADMIN = 0 WHERE ID = OLD.EMPLOYEE_ID; END",
    // An employee saved after its login was made an administrator.
    "CREATE TRIGGER AE_EMPLOYEES_ADMIN AFTER INSERT ON AE_EMPLOYEES WHEN EXISTS (SELECT 1 FROM AE_SE_EMPLOYEE_GROUPS eg"
    " JOIN AE_SE_GROUPS g ON g.ID = eg.GROUP_ID WHERE eg.EMPLOYEE_ID = NEW.ID AND g.NAME = 'Accounting Admins') BEGIN"
    " UPDATE AE_EMPLOYEES SET IS_ADMIN = 1 WHERE ID = NEW.ID; END",
    // The logins as the object model reads them ("CDEUser", read only: the login
    // procedures write them). The user id is the employee's key; the group shown is the
    // administrators' when the employee is one, else its first group.
    "CREATE VIEW V_USERS AS SELECT l.EMPLOYEE_ID AS USER_ID, l.LOGIN_NAME AS LOGIN_NAME,"
    " COALESCE(NULLIF(l.USER_NAME, ''), l.LOGIN_NAME) AS USER_NAME, l.IS_NT_USER AS IS_NT_USER,"
    " (SELECT g.ID FROM AE_SE_EMPLOYEE_GROUPS eg JOIN AE_SE_GROUPS g ON g.ID = eg.GROUP_ID WHERE eg.EMPLOYEE_ID = l.EMPLOYEE_ID"
    " ORDER BY g.NAME <> 'Accounting Admins', g.ID LIMIT 1) AS GROUP_ID FROM AE_SE_LOGINS l",
};

// The rights the program asks, as (name, parent name).
const std::pair<const char*, const char*> Rights[] = {
    {"Accounting", nullptr},
    {"Bank and Checks", "Accounting"},
    {"Bank reconciliation", "Bank and Checks"},
    {"Change account post difference to", "Bank reconciliation"},
    {"View deposit details", "Bank reconciliation"},
    {"View check details", "Bank reconciliation"},
    {"Reconcile now", "Bank reconciliation"},
    {"Security management", nullptr},
    {"Company Management", nullptr},
    {"Access to Employees List", nullptr},
    {"Backup / Restore Database", nullptr},
    {"Access to Accounting Options", nullptr},
    {"Change default account settings", "Access to Accounting Options"},
    {"Payment and Charges Adjustment", nullptr},
    {"Unapply Adjustment", "Payment and Charges Adjustment"},
    {"View check details", "Payment and Charges Adjustment"},
    {"View Purchase Order Details", "Payment and Charges Adjustment"},
    {"View Payment Adjustments", "Payment and Charges Adjustment"},
    {"View Charges Adjustments", "Payment and Charges Adjustment"},
    {"Consolidated view", "Payment and Charges Adjustment"},
    {"Check Register", nullptr},
    {"Undeposit Check(s)", "Check Register"},
    {"Master Transaction Ledger", nullptr},
    {"View Operation Log", "Master Transaction Ledger"},
};

// The demo's bookkeepers: the daily work, without company, employee and security management.
const std::pair<const char*, const char*> BookkeeperRights[] = {
    {"Accounting", nullptr},
    {"Bank and Checks", "Accounting"},
    {"Bank reconciliation", "Bank and Checks"},
    {"View deposit details", "Bank reconciliation"},
    {"View check details", "Bank reconciliation"},
    {"Reconcile now", "Bank reconciliation"},
    {"Check Register", nullptr},
    {"Master Transaction Ledger", nullptr},
    {"View Operation Log", "Master Transaction Ledger"},
};

const char* const RightIdOf = "(SELECT r.ID FROM AE_SE_RIGHTS r LEFT JOIN AE_SE_RIGHTS p ON p.ID = r.PARENT_ID"
                              " WHERE r.NAME = :Name AND ((:Parent IS NULL AND p.ID IS NULL) OR p.NAME = :Parent2))";

}  // namespace

void AddUserMethods(db::Connection& connection);

void CreateSecurityTables(db::Connection& connection)
{
    RunAll(connection, SecurityTables);
    db::Command command(connection);
    // The administrator's login name is a constant of the schema, never outside input.
    const QString admin = QString::fromLatin1(DemoLogin);
    for (const char* when : {"INSERT", "UPDATE"}) {
        Run(connection, QStringLiteral("CREATE TRIGGER AE_SE_LOGINS_ADMIN_%1 BEFORE %1 ON AE_SE_LOGINS"
                                       " WHEN (NEW.EMPLOYEE_ID = 1) <> (NEW.LOGIN_NAME = '%2' COLLATE NOCASE)"
                                       " BEGIN SELECT RAISE(ABORT, '%3'); END")
                            .arg(QLatin1String(when), admin, QLatin1String(AdminLoginOnlyForEmployee1)));
    }
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_RIGHTS (PARENT_ID, NAME) VALUES ("
                                          "(SELECT ID FROM AE_SE_RIGHTS WHERE NAME = :Parent AND PARENT_ID IS NULL"
                                          " UNION ALL SELECT r.ID FROM AE_SE_RIGHTS r JOIN AE_SE_RIGHTS p ON p.ID = r.PARENT_ID"
                                          " WHERE r.NAME = :Parent2 LIMIT 1), :Name)"));
    for (const auto& [name, parent] : Rights) {
        command.Params(0).Value = TextOrNull(parent);
        command.Params(1).Value = TextOrNull(parent);
        command.Params(2).Value = TextOrNull(name);
        command.Execute();
    }
    // The administrators' group grants every right; the built-in administrator login is employee 1.
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Accounting Admins')"));
    command.Execute();
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT 1, ID FROM AE_SE_RIGHTS"));
    command.Execute();
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES (:Login, 1)"));
    command.Params(0).Value = admin;
    command.Execute();
    AddUserMethods(connection);
}

void AddSecurityDemoData(db::Connection& connection)
{
    Run(connection, QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Bookkeepers')"), {});
    for (const auto& [name, parent] : BookkeeperRights)
        Run(connection,
            QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT g.ID, ") + QLatin1String(RightIdOf)
                + QStringLiteral(" FROM AE_SE_GROUPS g WHERE g.NAME = 'Bookkeepers'"),
            {TextOrNull(name), TextOrNull(parent), TextOrNull(parent)});
    // The administrator is an administrator; the demo's next employee keeps the books.
    Run(connection,
        QStringLiteral(
            "INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT 1, ID FROM AE_SE_GROUPS WHERE NAME = 'Accounting Admins'"),
        {});
    Run(connection,
        QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT (SELECT MIN(ID) FROM EMPLOYEE WHERE ID <> 1), ID"
                       " FROM AE_SE_GROUPS WHERE NAME = 'Bookkeepers' AND EXISTS (SELECT 1 FROM EMPLOYEE WHERE ID <> 1)"),
        {});
    // Priya keeps a login of her own too, with no server account yet: an employee's editor
    // saves none without a login.
    Run(connection,
        QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) SELECT LOGIN_NAME, ID FROM V_EMPLOYEES"
                       " WHERE LOGIN_NAME IN (:Login, 'priya') ORDER BY ID"),
        {TextOrNull(DemoBookkeeperLogin)});
}

}  // namespace lw::schema
