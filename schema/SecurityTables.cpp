// Application security: logins map to employees, employees belong to groups, groups
// grant rights. Rights form a tree (a name under an optional parent right); the
// program asks them by name and parent name. Only the built-in administrator login
// maps to employee 1, who holds every right.
#include "schema/Schema.h"

#include "platform/db/Command.h"

namespace lw::schema {

namespace {

// Run in this order, as the index needs its table first. The index uses COALESCE(PARENT_ID, 0)
// because SQLite treats nulls in a unique index as distinct, which would let two top-level rights
// share a name. The same name under different parents is allowed, as "View check details" is.
const char* const SecurityTables[] = {
    // One employee per login and one login per employee; employee 1 is the built-in
    // administrator's alone (the trigger below, with the login name filled in).
    "CREATE TABLE AE_SE_LOGINS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " LOGIN_NAME VARCHAR(128) NOT NULL UNIQUE COLLATE NOCASE, EMPLOYEE_ID INT NOT NULL UNIQUE)",
    "CREATE TABLE AE_SE_GROUPS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL UNIQUE COLLATE NOCASE)",
    "CREATE TABLE AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID INT NOT NULL,"
    " GROUP_ID INT NOT NULL REFERENCES AE_SE_GROUPS(ID) ON DELETE CASCADE, PRIMARY KEY (EMPLOYEE_ID, GROUP_ID))",
    "CREATE TABLE AE_SE_RIGHTS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " PARENT_ID INT NULL REFERENCES AE_SE_RIGHTS(ID), NAME VARCHAR(100) NOT NULL COLLATE NOCASE)",
    "CREATE UNIQUE INDEX AE_SE_RIGHTS_NAME ON AE_SE_RIGHTS (COALESCE(PARENT_ID, 0), NAME)",
    "CREATE TABLE AE_SE_GROUP_RIGHTS (GROUP_ID INT NOT NULL REFERENCES AE_SE_GROUPS(ID) ON DELETE CASCADE,"
    " RIGHT_ID INT NOT NULL REFERENCES AE_SE_RIGHTS(ID) ON DELETE CASCADE, ALLOWED BIT NOT NULL DEFAULT 1,"
    " PRIMARY KEY (GROUP_ID, RIGHT_ID))",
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

// A null pointer becomes SQL NULL, not an empty string; the IS NULL test in RightIdOf and the
// PARENT_ID of top-level rights depend on that.
Variant Text(const char* text) { return text ? Variant(QString::fromUtf8(text)) : Variant::Null(); }

// Finds a right by its own name and its parent's, since a name alone can be ambiguous: "View check
// details" stands under both "Bank reconciliation" and "Payment and Charges Adjustment". With a
// null parent only rights without a parent row match. The placeholders are filled by position:
// name, parent, parent.
const char* const RightIdOf = "(SELECT r.ID FROM AE_SE_RIGHTS r LEFT JOIN AE_SE_RIGHTS p ON p.ID = r.PARENT_ID"
                              " WHERE r.NAME = :Name AND ((:Parent IS NULL AND p.ID IS NULL) OR p.NAME = :Parent2))";

}  // namespace

// Expects a database without these tables, as a second run would fail at the first CREATE TABLE.
// The triggers come before the administrator's login, so that row is checked by them too.
void CreateSecurityTables(db::Connection& connection)
{
    db::Command command(connection);
    for (const char* sql : SecurityTables) {
        command.SetCommandText(QString::fromLatin1(sql));
        command.Execute();
    }
    // The administrator's login name is a constant of the schema, never outside input.
    const QString admin = QString::fromLatin1(DemoLogin);
    // A SQLite trigger covers a single kind of event, so the rule is created once for inserts and
    // once for updates.
    for (const char* when : {"INSERT", "UPDATE"}) {
        // Both comparisons give 0 or 1 and must agree. Employee 5 with the administrator's login
        // gives 0 <> 1 and aborts, employee 1 with another login gives 1 <> 0 and aborts, employee
        // 5 with another login gives 0 <> 0 and passes. SQLite allows no bound parameters in a
        // trigger, so the name is written into the text.
        command.SetCommandText(QStringLiteral("CREATE TRIGGER AE_SE_LOGINS_ADMIN_%1 BEFORE %1 ON AE_SE_LOGINS"
                                              " WHEN (NEW.EMPLOYEE_ID = 1) <> (NEW.LOGIN_NAME = '%2' COLLATE NOCASE)"
                                              " BEGIN SELECT RAISE(ABORT, 'Only the administrator login maps to employee 1.'); END")
                                   .arg(QLatin1String(when), admin));
        command.Execute();
    }
    // The parent is looked up by name among the top-level rights and the nested ones. For a null
    // parent both halves find nothing, and PARENT_ID becomes NULL.
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_RIGHTS (PARENT_ID, NAME) VALUES ("
                                          "(SELECT ID FROM AE_SE_RIGHTS WHERE NAME = :Parent AND PARENT_ID IS NULL"
                                          " UNION ALL SELECT r.ID FROM AE_SE_RIGHTS r JOIN AE_SE_RIGHTS p ON p.ID = r.PARENT_ID"
                                          " WHERE r.NAME = :Parent2 LIMIT 1), :Name)"));
    // A parent has to stand before its children in Rights. If "Bank and Checks" came before
    // "Accounting", the lookup would find no row and the right would end up at the top level
    // without an error.
    for (const auto& [name, parent] : Rights) {
        command.Params(0).Value = Text(parent);
        command.Params(1).Value = Text(parent);
        command.Params(2).Value = Text(name);
        command.Execute();
    }
    // The administrators' group grants every right; the built-in administrator login is employee 1.
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Administrators')"));
    command.Execute();
    // Group 1 is the one just inserted, the first row of a new AUTOINCREMENT table. The SELECT
    // takes the rights present now, so it has to follow the loop above; ALLOWED keeps its default
    // of 1.
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT 1, ID FROM AE_SE_RIGHTS"));
    command.Execute();
    command.SetCommandText(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES (:Login, 1)"));
    command.Params(0).Value = admin;
    command.Execute();
}

// Needs the tables, rights and administrators' group from CreateSecurityTables, and the demo
// employees already in place, because the bookkeeper's membership and login are read from them.
void AddSecurityDemoData(db::Connection& connection)
{
    db::Command command(connection);
    auto run = [&](const QString& sql, const QVector<Variant>& values) {
        command.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.Params(i).Value = values[i];
        command.Execute();
    };
    run(QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Bookkeepers')"), {});
    // For a pair that is not in Rights, RightIdOf yields NULL, which the RIGHT_ID column refuses,
    // so a misspelt entry stops the run instead of being skipped.
    for (const auto& [name, parent] : BookkeeperRights)
        run(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT g.ID, ") + QLatin1String(RightIdOf) +
                QStringLiteral(" FROM AE_SE_GROUPS g WHERE g.NAME = 'Bookkeepers'"),
            {Text(name), Text(parent), Text(parent)});
    // The administrator is an administrator; the demo's next employee keeps the books.
    run(QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT 1, ID FROM AE_SE_GROUPS WHERE NAME = 'Administrators'"), {});
    // Takes the lowest employee id other than 1: with employees 1, 4 and 7 that is 4. MIN over no
    // rows is NULL, which EMPLOYEE_ID refuses, so EXISTS makes the insert add nothing when there
    // is no other employee.
    run(QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT (SELECT MIN(ID) FROM EMPLOYEE WHERE ID <> 1), ID"
                       " FROM AE_SE_GROUPS WHERE NAME = 'Bookkeepers' AND EXISTS (SELECT 1 FROM EMPLOYEE WHERE ID <> 1)"), {});
    // If no employee has this login name, no row is added and no error is raised.
    run(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) SELECT LOGIN_NAME, ID FROM V_EMPLOYEES"
                       " WHERE LOGIN_NAME = :Login"),
        {Text(DemoBookkeeperLogin)});
}

}  // namespace lw::schema
