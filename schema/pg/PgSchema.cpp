/*
 * Builds, as text, the server-side rules the tables need on PostgreSQL beyond their plain
 * definitions, and runs them over a connection. PrepareDatabase comes first and makes the type
 * domains, citext and MONEY_SUM; CompleteTables follows once the tables and person views exist,
 * and adds column types, triggers and the data version table. The trigger builders compose their
 * texts with RowTrigger and Refuse, and ServerBlock wraps the result into a DO statement the
 * dialect leaves alone. The kept totals' triggers can also be dropped and made again, which the
 * registered ae_balance_check relies on. Two constant lists drive the default-for-Null and
 * data-version triggers and are also handed out as spans.
 */
#include "schema/pg/PgSchema.h"

#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"
#include "platform/db/SqlDialect.h"
#include "schema/ledger/Ledger.h"
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"

#include "codes/LedgerCodes.h"

namespace lw::schema::pg {

namespace {

// Rows of one table are gathered into one trigger by NullTakesDefaultTriggers, so the four of
// AE_CUSTOMERS become four assignments in one function. A column listed here must exist and have a
// default, or CompleteTables fails.
const NullTakesDefault TheNullTakesDefaultColumns[] = {
    {"COMPANY", "STATUS"},
    {"AE_CUSTOMERS", "USE_CREDIT_LOCK"},
    {"AE_CUSTOMERS", "USE_CREDIT_LIMIT"},
    {"AE_CUSTOMERS", "PO_REQUIRED"},
    {"AE_CUSTOMERS", "USE_AREA_CODE"},
    {"AE_EMPLOYEES", "ENABLED"},
    {"AE_SE_LOGINS", "IS_NT_USER"},
    {"DE_POS", "STATUS"},
    {"DE_SOS", "STATUS"},
    {"DE_INVOICES", "STATUS"},
    {"DE_PO_RECEIPTS", "STATUS"},
    {"DE_JOURNAL_ENTRIES", "STATUS"},
    {"DE_RETURN_POS", "STATUS"},
    {"DE_RETURN_PO_RECEIPTS", "STATUS"},
    {"DE_RETURN_SOS", "STATUS"},
    {"DE_BILLS", "STATUS"},
    {"DE_CREDIT_MEMOS", "STATUS"},
};

// A write to one of these tables advances LW_DATA_VERSION, so a table whose rows the caches hold
// has to be listed here to make them notice a change.
const char* const TheClassMetadataTables[] = {"AE_BS_CLASSES", "AE_BS_PACKAGES",        "AE_BS_FIELDS", "AE_BS_LINKS",
                                              "AE_BS_CLASS_ANCESTORS", "AE_BS_METHODS", "AE_BS_PARAMS"};

// A text as an SQL string literal, its apostrophes doubled. Nesting works by applying it again:
// O'Neil becomes 'O''Neil', and inside a ServerBlock '''O''''Neil''', which the server unwraps one
// level at a time.
QString Literal(const QString& text)
{
    // QString::replace changes the string it is called on, hence the copy of the const argument.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// plpgsql statements as one text the dialect passes unchanged (a string is never
// translated) and the server runs as it is.
QString ServerBlock(const QString& statements, const QString& declarations = QString())
{
    // DECLARE has to stand before BEGIN and is left out when nothing is declared. Each statement
    // passed in must end with its own semicolon, since only " END" is added: "x;" becomes DO
    // 'BEGIN x; END'.
    const QString declare = declarations.isEmpty() ? QString() : QStringLiteral("DECLARE ") + declarations + QLatin1Char(' ');
    return QStringLiteral("DO ") + Literal(declare + QStringLiteral("BEGIN ") + statements + QStringLiteral(" END"));
}

// A row trigger of that name whose plpgsql function (the name in lower case, "lw_" before
// it) runs `body` and answers `answer` (NEW or OLD lets a BEFORE or INSTEAD OF trigger's
// row through; an AFTER trigger's answer is ignored).
QString RowTrigger(const QString& name, const QString& event, const QString& body, const QString& when = QString(),
                   const QString& answer = QStringLiteral("NULL"), const QString& declarations = QString())
{
    // The declarations belong to the trigger's function, not to the DO block around it, so a
    // body's variables start as Null for every row.
    const QString declare = declarations.isEmpty() ? QString() : QStringLiteral("DECLARE ") + declarations + QLatin1Char(' ');
    // The function name is unquoted and lower case while the trigger name is quoted and keeps its
    // case; DropKeptTotalTriggers builds its names by the same rule. The values are filled in by
    // one arg call, so a percent sign and digit inside a body is not taken for a placeholder. A
    // body must not contain $body$, which would end the function early. INSTEAD OF triggers must
    // leave `when` empty, as PostgreSQL allows them no WHEN.
    return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ %2BEGIN %3 RETURN %4; END $body$;"
                          " CREATE TRIGGER \"%5\" %6 FOR EACH ROW%7 EXECUTE FUNCTION %1();")
        .arg(QStringLiteral("lw_") + name.toLower(), declare, body, answer, name, event,
             when.isEmpty() ? QString() : QStringLiteral(" WHEN (") + when + QLatin1Char(')'));
}

// What SQLite's RAISE(ABORT, text) reports: a constraint's failure with that text.
QString Refuse(const QString& condition, const QString& message, const char* state = "23000")
{
    // A condition that comes out Null counts as not met, so the row passes. The text goes in
    // through USING MESSAGE rather than as RAISE's format string, so a percent sign in it stays as
    // it is. The default state 23000 is the class of integrity constraint violations.
    return QStringLiteral("IF %1 THEN RAISE EXCEPTION USING ERRCODE = '%2', MESSAGE = %3; END IF;")
        .arg(condition, QLatin1String(state), Literal(message));
}

// Keeps an employee's branch and admin flag in step with the person and the groups, and guards
// fiscal years. A person moving from company 3 to 5 takes along an employee whose branch is 3 or
// Null; one set to branch 4 stays there. The flag is set from both sides, on joining the group and
// on inserting the employee, so either row may be written first. Only a company's last fiscal year
// can go, and only when no live entry falls within its days.
QStringList ShellTriggers()
{
    // Looked up by name each time a trigger runs, not once at creation. Without such a group it
    // gives Null, the comparison is not true and IS_ADMIN stays untouched.
    const QString admins = QStringLiteral("(SELECT ID FROM AE_SE_GROUPS WHERE NAME = 'Accounting Admins')");
    return {
        RowTrigger(QStringLiteral("AE_EMPLOYEES_BRANCH"), QStringLiteral("AFTER INSERT ON AE_EMPLOYEES"),
                   QStringLiteral("UPDATE AE_EMPLOYEES SET BRANCH_ID = (SELECT COMPANY_ID FROM AE_PERSONS WHERE ID = NEW.ID)"
                                  " WHERE ID = NEW.ID;"),
                   QStringLiteral("NEW.BRANCH_ID IS NULL")),
        RowTrigger(QStringLiteral("AE_PERSONS_EMPLOYEE_BRANCH"), QStringLiteral("AFTER UPDATE OF COMPANY_ID ON AE_PERSONS"),
                   QStringLiteral("UPDATE AE_EMPLOYEES SET BRANCH_ID = NEW.COMPANY_ID"
                                  " WHERE ID = NEW.ID AND (BRANCH_ID IS NULL OR BRANCH_ID = OLD.COMPANY_ID);")),
        // trunc: a cast to integer rounds here, where the embedded server cuts off the time of day.
        RowTrigger(QStringLiteral("AE_FISCAL_YEARS_DELETE"), QStringLiteral("BEFORE DELETE ON AE_FISCAL_YEARS"),
                   Refuse(QStringLiteral("EXISTS (SELECT 1 FROM AE_FISCAL_YEARS WHERE COMPANY_ID = OLD.COMPANY_ID"
                                         " AND START_DATE > OLD.START_DATE)"),
                          QLatin1String(FiscalYearNotLast))
                       + Refuse(QStringLiteral("EXISTS (SELECT 1 FROM AE_GJ_HEADERS WHERE BRANCH_ID = OLD.COMPANY_ID AND STATUS = %1"
                                               " AND trunc(ENTRY_DATE) BETWEEN trunc(OLD.START_DATE) AND trunc(OLD.END_DATE))")
                                    .arg(codes::EntryLive),
                                QLatin1String(FiscalYearHoldsEntries)),
                   QString(), QStringLiteral("OLD")),
        RowTrigger(QStringLiteral("AE_SE_EMPLOYEE_GROUPS_ADMIN_IN"), QStringLiteral("AFTER INSERT ON AE_SE_EMPLOYEE_GROUPS"),
                   QStringLiteral("IF NEW.GROUP_ID = %1 THEN UPDATE AE_EMPLOYEES SET IS_ADMIN = 1 WHERE ID = NEW.EMPLOYEE_ID; END IF;")
                       .arg(admins)),
        RowTrigger(QStringLiteral("AE_SE_EMPLOYEE_GROUPS_ADMIN_OUT"), QStringLiteral("AFTER DELETE ON AE_SE_EMPLOYEE_GROUPS"),
                   QStringLiteral("IF OLD.GROUP_ID = %1 THEN UPDATE AE_EMPLOYEES SET IS_ADMIN = 0 WHERE ID = OLD.EMPLOYEE_ID; END IF;")
                       .arg(admins)),
        RowTrigger(QStringLiteral("AE_EMPLOYEES_ADMIN"), QStringLiteral("AFTER INSERT ON AE_EMPLOYEES"),
                   QStringLiteral("IF EXISTS (SELECT 1 FROM AE_SE_EMPLOYEE_GROUPS eg JOIN AE_SE_GROUPS g ON g.ID = eg.GROUP_ID"
                                  " WHERE eg.EMPLOYEE_ID = NEW.ID AND g.NAME = 'Accounting Admins')"
                                  " THEN UPDATE AE_EMPLOYEES SET IS_ADMIN = 1 WHERE ID = NEW.ID; END IF;")),
    };
}

// Ties the administrator's login name to employee 1 in both directions. Employee 1 under another
// name gives TRUE <> FALSE and is refused, as is employee 7 under the administrator's name;
// employee 7 under any other name gives FALSE <> FALSE and passes. The citext casts make the
// comparison ignore case and need the extension PrepareDatabase installs.
QStringList LoginTriggers()
{
    QStringList sql;
    // The administrator's login name is a constant of the schema, never outside input.
    const QString when = QStringLiteral("(NEW.EMPLOYEE_ID = 1) <> (NEW.LOGIN_NAME::citext = %1::citext)")
                             .arg(Literal(QString::fromLatin1(DemoLogin)));
    // The test sits in WHEN, so the function is entered only for a row to be refused and its own
    // condition is simply TRUE. The event is part of the name because each trigger makes a
    // function of its own.
    for (const char* event : {"INSERT", "UPDATE"})
        sql << RowTrigger(QStringLiteral("AE_SE_LOGINS_ADMIN_") + QLatin1String(event),
                          QStringLiteral("BEFORE %1 ON AE_SE_LOGINS").arg(QLatin1String(event)),
                          Refuse(QStringLiteral("TRUE"), QLatin1String(AdminLoginOnlyForEmployee1)), when, QStringLiteral("NEW"));
    return sql;
}

// The person views' INSTEAD OF triggers: the same writes as the embedded server's, the
// new person's key taken from its identity and handed back in NEW.
QStringList PersonViewTriggers()
{
    // The name lists are shared by all kinds of person; only the table, type, extra columns and
    // the meaning of STATUS differ per kind.
    const PersonViewColumns& names = PersonViewColumnNames();
    const QString addressRow = names.AddressRow.join(QStringLiteral(", "));
    // These values are in a fixed order that has to match AddressRow, the column list of the
    // INSERT they go into.
    const QString addressValues = QStringLiteral("NEW.ADDRESS, NEW.CITY, NEW.POSTAL_CODE, NEW.LOCATION_ID");
    // Used by both the insert and the update trigger, so both must declare lw_address.
    const QString newAddress = QStringLiteral("INSERT INTO DE_ADDRESSES (%1) VALUES (%2) RETURNING ID INTO lw_address;").arg(addressRow, addressValues);
    QStringList changed;
    QStringList given;   // columns of several types: no COALESCE over them here
    QStringList addressSets;
    // Address holds the view's column names and AddressRow the address table's, paired by
    // position; the two need the same length and order. IS DISTINCT FROM also sees a change to or
    // from Null, which <> would miss.
    for (int i = 0; i < names.Address.size(); ++i) {
        changed << QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(names.Address[i]);
        given << QStringLiteral("NEW.%1 IS NOT NULL").arg(names.Address[i]);
        addressSets << QStringLiteral("%1 = NEW.%2").arg(names.AddressRow[i], names.Address[i]);
    }
    const QString addressGiven = QLatin1Char('(') + given.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QStringList excluded;
    // When the person already exists, a Null in the view's row keeps the stored value instead of
    // wiping it.
    for (const QString& c : names.Person)
        excluded << QStringLiteral("%1 = COALESCE(excluded.%1, AE_PERSONS.%1)").arg(c);
    QStringList sql;
    for (const PersonViewKind& kind : PersonViewKinds()) {
        const QString view = QLatin1String(kind.view);
        const QString table = QLatin1String(kind.table);
        // Where STATUS stands for the active flag it wins on insert: STATUS 5 gives 1, STATUS 0
        // gives 0, and a Null STATUS falls back to ACTIVE, then to 1.
        const QString insertActive = kind.statusIsActive ? QStringLiteral("COALESCE((NEW.STATUS <> 0)::int, NEW.ACTIVE, 1)")
                                                         : QStringLiteral("COALESCE(NEW.ACTIVE, 1)");
        // On update STATUS counts only if it changed, so that writing ACTIVE alone still works.
        // STATUS going from 1 to 0 gives 0, going to Null gives 1, and an unchanged one leaves the
        // choice to NEW.ACTIVE.
        const QString updateActive = kind.statusIsActive ? QStringLiteral("CASE WHEN NEW.STATUS IS DISTINCT FROM OLD.STATUS"
                                                                          " THEN COALESCE((NEW.STATUS <> 0)::int, 1) ELSE COALESCE(NEW.ACTIVE, 1) END")
                                                         : QStringLiteral("COALESCE(NEW.ACTIVE, 1)");
        // A kind without columns of its own still needs its row, so only the key is written.
        const QString kindInsert = kind.columns.isEmpty()
                                       ? QStringLiteral("INSERT INTO %1 (ID) VALUES (lw_person);").arg(table)
                                       : QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (lw_person, %3);")
                                             .arg(table, kind.columns.join(QStringLiteral(", ")), PersonViewNewValues(kind.columns));
        // An UPDATE with nothing to set would be a syntax error, so such a kind adds no statement.
        // The leading space separates it from the END IF it is appended to.
        const QString kindUpdate = kind.columns.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" UPDATE %1 SET %2 WHERE ID = NEW.ID;").arg(table, PersonViewAssignments(kind.columns));
        // The address is made first, and only if the row names no ADDRESS_ID but gives some
        // address column; otherwise lw_address stays Null and the later link is skipped. COALESCE
        // draws a number from the sequence only when no ID is given. An ID already in AE_PERSONS
        // updates that person, so an existing person can gain another kind, and the kind's own row
        // comes after the person's.
        const QString insert =
            QStringLiteral("IF NEW.ADDRESS_ID IS NULL AND %1 THEN %2 END IF;"
                           " lw_person := COALESCE(NEW.ID, nextval(pg_get_serial_sequence('ae_persons', 'id')));"
                           " INSERT INTO AE_PERSONS (ID, PERSON_TYPE, %3, ACTIVE) VALUES (lw_person, COALESCE(NEW.PERSON_TYPE, %4), %5, %6)"
                           " ON CONFLICT (ID) DO UPDATE SET PERSON_TYPE = excluded.PERSON_TYPE, %7, ACTIVE = excluded.ACTIVE;"
                           " IF lw_address IS NOT NULL THEN UPDATE AE_PERSONS SET ADDRESS_ID = lw_address WHERE ID = lw_person; END IF;"
                           " %8 NEW.ID := lw_person;")
                .arg(addressGiven, newAddress, names.Person.join(QStringLiteral(", ")), Literal(QLatin1String(kind.type)),
                     PersonViewNewValues(names.Person), insertActive, excluded.join(QStringLiteral(", ")), kindInsert);
        // Address work is done only if an address column changed. A person without an address gets
        // a new row when some value is given; otherwise the linked row is updated, which touches
        // nothing when there is no link, since ID = Null matches no row. ADDRESS_ID is read back
        // after the person's row is written, under NEW.ID, because the key itself may have
        // changed.
        const QString update =
            QStringLiteral("UPDATE AE_PERSONS SET ID = NEW.ID, PERSON_TYPE = NEW.PERSON_TYPE, %1, ACTIVE = %2 WHERE ID = OLD.ID;"
                           " IF %3 THEN IF %4 AND (SELECT ADDRESS_ID FROM AE_PERSONS WHERE ID = NEW.ID) IS NULL THEN"
                           " %5 UPDATE AE_PERSONS SET ADDRESS_ID = lw_address WHERE ID = NEW.ID;"
                           " ELSE UPDATE DE_ADDRESSES SET %6 WHERE ID = (SELECT ADDRESS_ID FROM AE_PERSONS WHERE ID = NEW.ID); END IF;"
                           " END IF;%7")
                .arg(PersonViewAssignments(names.Person), updateActive, changed.join(QStringLiteral(" OR ")), addressGiven,
                     newAddress, addressSets.join(QStringLiteral(", ")), kindUpdate);
        // The insert declares both variables, the update only the address. The delete goes from
        // the kind's row to the person to the address, so that what refers to a row is gone before
        // the row itself.
        sql << RowTrigger(view + QStringLiteral("_INSERT"), QStringLiteral("INSTEAD OF INSERT ON ") + view, insert, QString(),
                          QStringLiteral("NEW"), QStringLiteral("lw_person integer; lw_address integer;"))
            << RowTrigger(view + QStringLiteral("_UPDATE"), QStringLiteral("INSTEAD OF UPDATE ON ") + view, update, QString(),
                          QStringLiteral("NEW"), QStringLiteral("lw_address integer;"))
            << RowTrigger(view + QStringLiteral("_DELETE"), QStringLiteral("INSTEAD OF DELETE ON ") + view,
                          QStringLiteral("DELETE FROM %1 WHERE ID = OLD.ID; DELETE FROM AE_PERSONS WHERE ID = OLD.ID;"
                                         " DELETE FROM DE_ADDRESSES WHERE ID = OLD.ADDRESS_ID;")
                              .arg(table),
                          QString(), QStringLiteral("OLD"));
    }
    return sql;
}

// Rules around deleting people that have dependants or ledger entries, and the stock count that
// follows the inventory journal.
QStringList LedgerTriggers()
{
    QStringList sql;
    // A customer's ship-tos are deleted while the customer's row still exists; the WHEN spares
    // other person types the work.
    sql << RowTrigger(QStringLiteral("AE_PERSONS_SHIP_TOS"), QStringLiteral("BEFORE DELETE ON AE_PERSONS"),
                      QStringLiteral("DELETE FROM V_SHIP_TOS WHERE CUSTOMER_ID = OLD.ID;"), QStringLiteral("OLD.PERSON_TYPE = 'C'"),
                      QStringLiteral("OLD"));
    // Whoever appears as a subaccount in a ledger line or header cannot be deleted. The text and
    // state 23503 are those of a foreign key failure, so callers can treat it as one.
    for (const char* table : {"AE_CUSTOMERS", "AE_VENDORS", "AE_EMPLOYEES", "AE_PAYEES"})
        sql << RowTrigger(QLatin1String(table) + QStringLiteral("_IN_LEDGER"), QStringLiteral("BEFORE DELETE ON ") + QLatin1String(table),
                          Refuse(QStringLiteral("EXISTS (SELECT 1 FROM AE_GJ_LINES WHERE SUBACCOUNT_ID = OLD.ID)"
                                                " OR EXISTS (SELECT 1 FROM AE_GJ_HEADERS WHERE SUBACCOUNT_ID = OLD.ID)"),
                                 QStringLiteral("FOREIGN KEY constraint failed"), "23503"),
                          QString(), QStringLiteral("OLD"));
    // With 10 on hand, a journal row of 3 in and 0 out leaves 13. Only inserting moves the stock;
    // changing or deleting a journal row does not go through this trigger, so a correction has to
    // be a further row.
    sql << RowTrigger(QStringLiteral("DE_INVENTORY_CONTROL_JOURNAL_MOVES"), QStringLiteral("AFTER INSERT ON DE_INVENTORY_CONTROL_JOURNAL"),
                      QStringLiteral("UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = QTY_ON_HAND + NEW.IN_QTY - NEW.OUT_QTY"
                                     " WHERE ID = NEW.BRANCH_INVENTORY_ITEM_ID;"));
    return sql;
}

// The count of inactive lines kept as rows of `table` (its key `key`) come, go or change:
// `lines` counts a row's lines (the row's key given), `counted` says whether they count
// (its "%1" the row).
QStringList InactiveLineTriggers(const QString& table, const QString& key, QString (*lines)(const QString&), const QString& counted)
{
    // The UPDATE names no row, so the count is right only while AE_GJ_INACTIVE_LINES holds a
    // single one.
    const QString update = QStringLiteral("UPDATE AE_GJ_INACTIVE_LINES SET LINE_COUNT = LINE_COUNT ");
    // `lines` returns an SQL expression, not a number; the server evaluates it when the trigger
    // runs. The delete trigger runs BEFORE so that the row's lines are counted while the row is
    // still there.
    const QString linesNew = lines(QStringLiteral("NEW.") + key);
    const QString linesOld = lines(QStringLiteral("OLD.") + key);
    // The update trigger takes away what the old row counted and adds what the new one counts. An
    // account with 4 live lines leaving status 1 goes from not counted to counted: minus 0, plus
    // 4. If neither the key nor the counted state changes, its WHERE skips the write.
    const QString countedNew = counted.arg(QStringLiteral("NEW"));
    const QString countedOld = counted.arg(QStringLiteral("OLD"));
    return {
        RowTrigger(table + QStringLiteral("_KEPT_INSERT"), QStringLiteral("AFTER INSERT ON ") + table,
                   QStringLiteral("%1 + %2 WHERE %3;").arg(update, linesNew, countedNew)),
        RowTrigger(table + QStringLiteral("_KEPT_DELETE"), QStringLiteral("BEFORE DELETE ON ") + table,
                   QStringLiteral("%1 - %2 WHERE %3;").arg(update, linesOld, countedOld), QString(), QStringLiteral("OLD")),
        RowTrigger(table + QStringLiteral("_KEPT_UPDATE"), QStringLiteral("AFTER UPDATE OF %1, STATUS ON %2").arg(key, table),
                   QStringLiteral("%1 - CASE WHEN %2 THEN %3 ELSE 0 END + CASE WHEN %4 THEN %5 ELSE 0 END"
                                  " WHERE OLD.%6 <> NEW.%6 OR (%2) IS DISTINCT FROM (%4);")
                       .arg(update, countedOld, linesOld, countedNew, linesNew, key)),
    };
}

// The balance check's kept totals, as the embedded server's triggers keep them.
QStringList KeptTotalTriggers()
{
    // An updated line is taken out with its old values and put in with its new ones, which also
    // covers a move to another entry or account. Headers count while their STATUS is 1 and
    // accounts while theirs is not, so both sides keep the same total of live lines on inactive
    // accounts. A trigger added here must also be added to DropKeptTotalTriggers, or making them
    // anew fails on the function that still exists.
    return QStringList{RowTrigger(QStringLiteral("AE_GJ_LINES_KEPT_INSERT"), QStringLiteral("AFTER INSERT ON AE_GJ_LINES"),
                                  KeptLineChange("NEW", "+")),
                       RowTrigger(QStringLiteral("AE_GJ_LINES_KEPT_DELETE"), QStringLiteral("AFTER DELETE ON AE_GJ_LINES"),
                                  KeptLineChange("OLD", "-")),
                       RowTrigger(QStringLiteral("AE_GJ_LINES_KEPT_UPDATE"),
                                  QStringLiteral("AFTER UPDATE OF OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT ON AE_GJ_LINES"),
                                  KeptLineChange("OLD", "-") + QLatin1Char(' ') + KeptLineChange("NEW", "+"))}
           + InactiveLineTriggers(QStringLiteral("AE_GJ_HEADERS"), QStringLiteral("ID"), KeptEntryLinesOnInactive,
                                  QStringLiteral("%1.STATUS = 1"))
           + InactiveLineTriggers(QStringLiteral("CHART_OF_ACCOUNTS"), QStringLiteral("ACCOUNT_ID"), KeptAccountLiveLines,
                                  QStringLiteral("%1.STATUS <> 1"));
}

// Lines inside the money range may add up beyond bigint on their way back to zero: the kept
// balance holds such a sum whole (the embedded server carries it on in floating point).
QString KeptBalanceWide()
{
    // A bigint ends near 9.2 * 10^18, so two debits of 6 * 10^18 would already overflow before
    // their credits arrive. Running this again on a widened column changes nothing.
    return ServerBlock(QStringLiteral("ALTER TABLE AE_GJ_UNBALANCED ALTER COLUMN BALANCE TYPE numeric(38,0);"));
}

// Drops the kept totals' triggers with their functions, so that KeptTotalTriggers makes them anew.
QString DropKeptTotalTriggers()
{
    // The trigger goes before its function, because PostgreSQL refuses to drop a function a
    // trigger still uses. IF EXISTS lets this run when some or all are already gone.
    QString sql;
    for (const auto& [table, trigger] : std::initializer_list<std::pair<const char*, const char*>>{
             {"AE_GJ_LINES", "AE_GJ_LINES_KEPT_INSERT"},          {"AE_GJ_LINES", "AE_GJ_LINES_KEPT_DELETE"},
             {"AE_GJ_LINES", "AE_GJ_LINES_KEPT_UPDATE"},          {"AE_GJ_HEADERS", "AE_GJ_HEADERS_KEPT_INSERT"},
             {"AE_GJ_HEADERS", "AE_GJ_HEADERS_KEPT_DELETE"},      {"AE_GJ_HEADERS", "AE_GJ_HEADERS_KEPT_UPDATE"},
             {"CHART_OF_ACCOUNTS", "CHART_OF_ACCOUNTS_KEPT_INSERT"}, {"CHART_OF_ACCOUNTS", "CHART_OF_ACCOUNTS_KEPT_DELETE"},
             {"CHART_OF_ACCOUNTS", "CHART_OF_ACCOUNTS_KEPT_UPDATE"}})
        sql += QStringLiteral("DROP TRIGGER IF EXISTS \"%1\" ON %2; DROP FUNCTION IF EXISTS lw_%3();")
                   .arg(QLatin1String(trigger), QLatin1String(table), QString::fromLatin1(trigger).toLower());
    return sql;
}

// Per table, one BEFORE trigger putting each listed column's default (read from the
// table itself) in place of a Null; a listed column without a default stops the creation.
QStringList NullTakesDefaultTriggers()
{
    // The distinct tables, in the order of their first row in the list.
    QStringList tables;
    for (const NullTakesDefault& c : TheNullTakesDefaultColumns)
        if (!tables.contains(QLatin1String(c.Table)))
            tables << QLatin1String(c.Table);
    QStringList sql;
    for (const QString& table : tables) {
        QStringList columns;
        // Lower case, because the names are compared with the catalog, where unquoted names are
        // stored folded.
        for (const NullTakesDefault& c : TheNullTakesDefaultColumns)
            if (table == QLatin1String(c.Table))
                columns << Literal(QString::fromLatin1(c.Column).toLower());
        const QString function = QStringLiteral("lw_") + table.toLower() + QStringLiteral("_null_default");
        // A column's default applies only when the column is left out, not when Null is written,
        // hence the trigger; being BEFORE, it acts ahead of a NOT NULL check. A default of 1 on
        // status becomes IF NEW.status IS NULL THEN NEW.status := 1; END IF;. For AE_CUSTOMERS
        // four defaults must be found, so a misspelled column stops the creation too. The default
        // is copied into the function, so changing it later on the table does not change the
        // trigger. QString::arg leaves format's %I, %s and %L alone, as no digit follows them.
        sql << ServerBlock(
            QStringLiteral("SELECT count(*), string_agg(format('IF NEW.%I IS NULL THEN NEW.%I := %s; END IF;', a.attname, a.attname,"
                           " pg_get_expr(d.adbin, d.adrelid)), ' ') INTO found, assignments"
                           " FROM pg_attribute a JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                           " WHERE a.attrelid = %1::regclass AND a.attname IN (%2);"
                           " IF found <> %3 THEN RAISE EXCEPTION 'A column of % has no default', %1; END IF;"
                           " EXECUTE format('CREATE FUNCTION %4() RETURNS trigger LANGUAGE plpgsql AS %L',"
                           " 'BEGIN ' || assignments || ' RETURN NEW; END');"
                           " CREATE TRIGGER \"%5_NULL_DEFAULT\" BEFORE INSERT OR UPDATE ON %5 FOR EACH ROW EXECUTE FUNCTION %4();")
                .arg(Literal(table.toLower()), columns.join(QStringLiteral(", ")), QString::number(columns.size()), function, table),
            QStringLiteral("found bigint; assignments text;"));
    }
    return sql;
}

// A statement trigger per class-metadata table advancing the one row of LW_DATA_VERSION:
// the data version the procedures' caches compare moves with every write, this
// connection's at once and another's when it commits.
QStringList DataVersionStatements()
{
    // The function updates without a WHERE, so the table must keep exactly the one row inserted
    // here. That row stays locked until the writer's transaction ends, so a second connection
    // writing class metadata waits for the first.
    QStringList sql = {QStringLiteral("CREATE TABLE LW_DATA_VERSION (VERSION bigint NOT NULL);"
                                      " INSERT INTO LW_DATA_VERSION (VERSION) VALUES (1);"
                                      " CREATE FUNCTION lw_advance_data_version() RETURNS trigger LANGUAGE plpgsql AS"
                                      " $body$ BEGIN UPDATE LW_DATA_VERSION SET VERSION = VERSION + 1; RETURN NULL; END $body$;")};
    // Statement triggers, because TRUNCATE has no row triggers and a bulk write should advance the
    // version once. A statement that matches no row advances it as well.
    for (const char* table : TheClassMetadataTables)
        sql << QStringLiteral("CREATE TRIGGER \"%1_DATA_VERSION\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1"
                              " FOR EACH STATEMENT EXECUTE FUNCTION lw_advance_data_version();")
                   .arg(QLatin1String(table));
    // One block for everything, so a failure leaves neither the table nor some of the triggers
    // behind.
    return {ServerBlock(sql.join(QLatin1Char(' ')))};
}

// A key written explicitly is never handed out again, as the embedded server's
// AUTOINCREMENT promises: an identity's sequence moves past the keys already written and,
// after each INSERT, past the largest one it wrote (its own numbering never moves back).
QString KeysAheadStatements()
{
    // Covers the identity columns of the ordinary tables that exist when it runs, so a table made
    // later gets no trigger. With keys 1, 2 and 50 present the next number is 51; an empty table
    // yields no row and its sequence stays as it is. Afterwards an explicit 80 makes the next 81,
    // while an explicit 10 changes nothing. The test is >= because a fresh sequence already shows
    // last_value 1 without having handed it out: with > an explicit key 1 would be given again.
    return ServerBlock(QStringLiteral(
        "FOR t IN SELECT c.relname AS tab, a.attname AS col, pg_get_serial_sequence(quote_ident(c.relname), a.attname) AS seq"
        " FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE a.attidentity <> '' AND c.relkind = 'r'"
        " AND c.relnamespace = ANY (current_schemas(false)::regnamespace[]) LOOP"
        " EXECUTE format('SELECT setval(%L, max(%I)) FROM %I HAVING max(%I) IS NOT NULL', t.seq, t.col, t.tab, t.col);"
        " EXECUTE format('CREATE FUNCTION %I() RETURNS trigger LANGUAGE plpgsql AS %L', 'lw_' || t.tab || '_keys_ahead',"
        " format('BEGIN PERFORM setval(%L, n.m) FROM (SELECT max(%I) AS m FROM lw_new) n"
        " WHERE n.m >= (SELECT last_value FROM %s); RETURN NULL; END', t.seq, t.col, t.seq));"
        " EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS lw_new FOR EACH STATEMENT"
        " EXECUTE FUNCTION %I()', upper(t.tab) || '_KEYS_AHEAD', t.tab, 'lw_' || t.tab || '_keys_ahead');"
        " END LOOP;"),
        QStringLiteral("t record;"));
}

// The texts the two run, in order, each a DO block: the server's own language passes the
// dialect as a string, never translated.
QStringList PrepareStatements()
{
    // MONEY_SUM adds exactly (numeric) and answers bigint: a total outside the money range
    // raises 22003 at the end, never a partial sum on the way; no rows give Null.
    return {ServerBlock(db::PgTypeDomains()), ServerBlock(QStringLiteral(
        "CREATE EXTENSION IF NOT EXISTS citext;"
        " CREATE FUNCTION lw_money_sum_total(numeric) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $body$ SELECT $1::bigint $body$;"
        " CREATE AGGREGATE MONEY_SUM(numeric) (SFUNC = numeric_add, STYPE = numeric, FINALFUNC = lw_money_sum_total);"))};
}

// The steps that need the finished tables and views, one DO block per text.
QStringList CompleteStatements()
{
    // A custom field's value is kept as it was given (a number, a date's serial or a text),
    // which a bytea column refuses: it keeps the value's text here, read as it is stored.
    QStringList sql = {ServerBlock(QStringLiteral("ALTER TABLE DE_CUSTOM_FIELD_VALUES ALTER COLUMN FIELD_VALUE TYPE lw_untyped;"))};
    // Widened before the triggers below start adding to the balance.
    sql << KeptBalanceWide();
    // Each group is one block, so a failing statement undoes its whole group.
    for (const QStringList& triggers : {ShellTriggers(), LoginTriggers(), PersonViewTriggers(), LedgerTriggers(), KeptTotalTriggers()})
        sql << ServerBlock(triggers.join(QLatin1Char(' ')));
    // The key step comes last, after every other statement of this list.
    sql << NullTakesDefaultTriggers() << DataVersionStatements() << KeysAheadStatements();
    return sql;
}

}  // namespace

// Registers the balance check with this server's own statements: the drop of the kept totals'
// triggers, and the widening followed by their creation. The drop is needed because RowTrigger
// uses a plain CREATE FUNCTION, which fails on an existing name. The texts are built anew at each
// call.
void RegisterLedgerProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_balance_check"), {}, [](db::ProcContext& ctx) {
        BalanceCheck(ctx, {ServerBlock(DropKeptTotalTriggers())},
                     {KeptBalanceWide(), ServerBlock(KeptTotalTriggers().join(QLatin1Char(' ')))});
    });
}

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const NullTakesDefault> NullTakesDefaultColumns()
{
    return TheNullTakesDefaultColumns;
}

std::span<const char* const> ClassMetadataTables()
{
    return TheClassMetadataTables;
}

// Meant for a new database, before its tables: lw_money_sum_total and MONEY_SUM are made with a
// plain CREATE, which fails if they exist.
void PrepareDatabase(db::Connection& connection)
{
    for (const QString& text : PrepareStatements())
        Run(connection, text);
}

// Runs once per database, since a second run would meet the existing LW_DATA_VERSION and triggers.
// It opens no transaction itself, so if a text fails, the earlier ones stay unless the caller
// holds one.
void CompleteTables(db::Connection& connection)
{
    for (const QString& text : CompleteStatements())
        Run(connection, text);
}

}  // namespace lw::schema::pg
