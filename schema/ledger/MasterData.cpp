// The master-data editors' stored methods (uniqueness and tree checks), the opening
// balance of an account, and the demo company's reference lists.
#include "schema/ledger/MasterData.h"

#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"

namespace lw::schema {

namespace {

// A value that must be unique among the rows of a class: within the company where
// the class has one, within the country for states and provinces.
struct UniqueRule {
    // The class and method an editor calls; AddMasterDataMethods joins this pair to the procedure
    // in Proc.
    const char* Class;
    const char* Method;
    // This one name is used on both sides: RegisterUnique registers the query under it and
    // AddMasterDataMethods points the class method at it, so a change here keeps the two in step.
    const char* Proc;
    // The table and column names are pasted into the SQL text, since identifiers can't be bound as
    // parameters. They must stay fixed names from the rule table, not values that a user enters.
    const char* Table;
    const char* KeyColumn;
    const char* ValueColumn;
    const char* ValueField;   // the object's field holding the value
    const char* ScopeColumn;  // nullptr: unique over the whole table
    // Set together with ScopeColumn or left null together with it. ScopeColumn decides whether the
    // procedure declares @scope_id, ScopeField whether the class method passes it, so a row with
    // just one of them would make the two disagree.
    const char* ScopeField;
};

// Each row is read twice, once to register the procedure and once to add the class method, so a
// new check of this shape needs only a new row. The field and the column can differ: the Name of
// CDETerms is stored in DESCRIPTION, and AccountNumber of CAEAccount in ACCOUNT.
const UniqueRule UniqueRules[] = {
    {"CDEUom", "CodeIsUnique", "de_uom_code_is_unique", "DE_UOMS", "ID", "CODE", "Code", "COMPANY_ID", "CompanyID"},
    {"CDECustomerClass", "CodeIsUnique", "de_customer_class_code_is_unique", "DE_CUSTOMER_CLASSES", "ID", "CODE", "Code",
     "COMPANY_ID", "CompanyID"},
    {"CDETaxCode", "CodeIsUnique", "de_tax_code_code_is_unique", "DE_TAX_CODES", "ID", "CODE", "Code", "COMPANY_ID",
     "CompanyID"},
    {"CDELocation", "CodeIsUnique", "de_location_code_is_unique", "DE_LOCATIONS", "ID", "LOCATION_CODE", "LocationCode",
     "COUNTRY_ID", "CountryID"},
    {"CDEShipVia", "CodeIsUnique", "de_ship_via_code_is_unique", "DE_SHIP_VIA", "ID", "CODE", "Code", "COMPANY_ID",
     "CompanyID"},
    {"CDECompany", "NameIsUnique", "de_company_name_is_unique", "COMPANY", "ID", "NAME", "Name", nullptr, nullptr},
    {"CDECountry", "NameIsUnique", "de_country_name_is_unique", "DE_COUNTRIES", "ID", "NAME", "Name", nullptr, nullptr},
    {"CDETerms", "NameIsUnique", "de_terms_name_is_unique", "DE_TERMS", "ID", "DESCRIPTION", "Name", "COMPANY_ID",
     "CompanyID"},
    {"CDETaxJurisdiction", "PayableToIsUnique", "de_tax_jurisdiction_payable_to_is_unique", "DE_TAX_JURISDICTIONS", "ID",
     "PAYABLE_TO", "PayableTo", "COMPANY_ID", "CompanyID"},
    {"CAEAccount", "AccountNumberIsUnique", "ae_account_number_is_unique", "CHART_OF_ACCOUNTS", "ACCOUNT_ID", "ACCOUNT",
     "AccountNumber", "COMPANY_ID", "CompanyID"},
};

// A parent that would close a loop in a self-referencing tree.
struct CyclicRule {
    const char* Class;
    const char* Method;
    // As with UniqueRule, the name under which the procedure is registered and by which the class
    // method finds it.
    const char* Proc;
    const char* Table;
    const char* KeyColumn;
    // Holds the KeyColumn value of another row in the same table; RegisterCyclic joins the table
    // to itself over these two columns.
    const char* ParentColumn;
};

// The tables name their key and parent columns differently, so both are listed: accounts use
// ACCOUNT_ID and PARENT_ACCOUNT_ID where the others have ID and a parent column of their own.
const CyclicRule CyclicRules[] = {
    {"CDETaxJurisdiction", "CheckCyclicTaxJur", "de_tax_jurisdiction_check_cyclic", "DE_TAX_JURISDICTIONS", "ID",
     "PARENT_JURISDICTION_ID"},
    {"CAEAccount", "CheckCyclicAccount", "ae_account_check_cyclic", "CHART_OF_ACCOUNTS", "ACCOUNT_ID", "PARENT_ACCOUNT_ID"},
    {"CDECompany", "CheckCyclicCompany", "de_company_check_cyclic", "COMPANY", "ID", "PARENT_COMPANY_ID"},
    {"CDEPerson", "CheckCyclicPerson", "de_person_check_cyclic", "AE_PERSONS", "ID", "PARENT_PERSON_ID"},
};

// Turns the plain char texts of the rule tables into QString. A null pointer would give a null
// string and so broken SQL or an unnamed parameter, which is why callers test the optional scope
// members first.
QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Builds the query once and registers a procedure that runs it. For CDELocation the condition
// becomes LOWER(TRIM(LOCATION_CODE)) = LOWER(TRIM(?)) AND ID IS NOT ? AND COUNTRY_ID IS ?. IS NOT
// leaves out the object's own row, so saving it unchanged passes; with a null id, as for an object
// without a key yet, it still compares against all keyed rows, where <> would yield null and match
// none. A null value equals nothing and so counts as unique.
void RegisterUnique(db::ProcCatalog& catalog, const UniqueRule& rule)
{
    // LOWER on both sides: a trimmed value is plain text on the shared server, which compares it with case.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LOWER(TRIM(%2)) = LOWER(TRIM(?)) AND %3 IS NOT ?")
                      .arg(Latin(rule.Table), Latin(rule.ValueColumn), Latin(rule.KeyColumn));
    // IS instead of = lets a null scope match rows whose scope is null too, so rows without a
    // company are checked against each other. The numbering starts again at %1 because arg applies
    // to this new piece only.
    if (rule.ScopeColumn)
        sql += QStringLiteral(" AND %1 IS ?").arg(Latin(rule.ScopeColumn));
    // The procedure body keeps copies of this flag and of the SQL, so it doesn't refer back to the
    // rule when it runs later.
    const bool scoped = rule.ScopeColumn != nullptr;
    // Declared with a leading @, but read through ctx.Param and named in the class methods without
    // it.
    QVector<db::ParamDef> params = {InParam(QStringLiteral("@value"), FieldType::String, Variant::Null()),
                                              InParam(QStringLiteral("@id"), FieldType::Integer, Variant::Null())};
    if (scoped)
        params.append(InParam(QStringLiteral("@scope_id"), FieldType::Integer, Variant::Null()));
    // 1 when no other row (of the same scope) has the value, trimmed and without regard to case.
    catalog.Register(Latin(rule.Proc), params, [sql, scoped](ProcContext& ctx) {
        // The question marks are filled by position, so the values must stay in the order value,
        // id, scope, the same as in the SQL text.
        QVector<Variant> values = {ctx.Param(QStringLiteral("value")), ctx.Param(QStringLiteral("id"))};
        if (scoped)
            values.append(ctx.Param(QStringLiteral("scope_id")));
        ctx.SetReturnValue(ctx.Scalar(sql, values).ToInt() > 0 ? 0 : 1);
    });
}

// Walks down the tree from the current object and looks for the proposed parent among the rows
// found. With 2 under 1 and 3 under 2, object 1 yields the set 1, 2, 3: parent 3 is found and
// returns 1, parent 4 is not and returns 0. UNION drops ids already visited, so the walk ends even
// if the stored rows contain a loop; UNION ALL would run on without end there. The CAST makes the
// starting id an integer like the keys it is compared with.
void RegisterCyclic(db::ProcCatalog& catalog, const CyclicRule& rule)
{
    // The object with everything below it.
    const QString sql = QStringLiteral("WITH RECURSIVE below(ID) AS (SELECT CAST(? AS INTEGER)"
                                       " UNION SELECT t.%1 FROM %2 t JOIN below b ON t.%3 = b.ID)"
                                       " SELECT COUNT(*) FROM below WHERE ID = ?")
                            .arg(Latin(rule.KeyColumn), Latin(rule.Table), Latin(rule.ParentColumn));
    // 1 when the chosen parent is the object itself or lies below it, else 0.
    catalog.Register(Latin(rule.Proc),
                     {InParam(QStringLiteral("@current_id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@parent_id"), FieldType::Integer, Variant::Null())},
                     [sql](ProcContext& ctx) {
                         const Variant current = ctx.Param(QStringLiteral("current_id"));
                         const Variant parent = ctx.Param(QStringLiteral("parent_id"));
                         // Without an id nothing can lie below the object, and without a parent it
                         // is a root; neither can close a loop, so the query is skipped.
                         if (current.IsEmptyOrNull() || parent.IsEmptyOrNull()) {
                             ctx.SetReturnValue(0);
                             return;
                         }
                         // The ids in the set are distinct, so the count is 0 or 1. Mind the
                         // direction: here 1 means the parent must be refused, while the
                         // uniqueness checks return 1 when the value is free.
                         ctx.SetReturnValue(ctx.Scalar(sql, {current, parent}).ToInt() > 0 ? 1 : 0);
                     });
}

// The account's own opening balance: its lines in the live entries of the
// "Opening_Balance" rule's operation type that were booked for the account itself
// (source the account, no person), on the account's plus side.
void OpeningBalanceSum(ProcContext& ctx)
{
    // Bound twice in each query over the lines: once for the account the line is booked on, once
    // for the source of the entry.
    const Variant account = ctx.Param(QStringLiteral("account_id"));
    // Shared by the sum and the date query, so both look at the same set of lines. If the rule is
    // absent the subquery yields null, no operation type equals it, and the result is a zero sum
    // with no date.
    const QString lines = QStringLiteral(
        " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
        " WHERE l.ACCOUNT_ID = ? AND h.STATUS = 1 AND h.SOURCE_ID = ? AND h.SUBACCOUNT_ID IS NULL"
        " AND h.OPERATION_TYPE = (SELECT OPERATION_TYPE FROM AE_BUSINESS_RULES WHERE OPERATION_NAME = 'Opening_Balance')");
    // COALESCE is needed because a line with only one side filled in would otherwise give a null
    // difference and drop out of the sum. The total comes back as a raw integer, which FromRaw
    // takes without passing through floating point.
    const Variant raw = ctx.Scalar(QStringLiteral("SELECT MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0))") + lines,
                                   {account, account});
    // With no matching lines the result may be empty or null, which counts as a balance of zero.
    Currency sum = Currency::FromRaw(raw.IsEmptyOrNull() ? 0 : raw.ToInt64());
    const QString side =
        ctx.Scalar(QStringLiteral("SELECT PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ?"), {account}).ToString();
    // The sum is debit minus credit. For an account whose plus side is credit, a credit line of
    // 500 gives -500 and is turned into 500 here. For other sides, or when the account isn't
    // found, the sign stays as it is.
    if (side == QLatin1String("C"))
        sum = -sum;
    // The earliest entry date among the lines summed above. MIN over no rows gives null, which is
    // passed on as null and not as date zero.
    const Variant first = ctx.Scalar(QStringLiteral("SELECT MIN(h.ENTRY_DATE)") + lines, {account, account});
    ctx.SetParam(QStringLiteral("opening_balance_sum"), sum);
    ctx.SetParam(QStringLiteral("opening_date"), first.IsEmptyOrNull() ? Variant::Null() : Variant::FromDate(first.ToDouble()));
    // The results travel in the two output parameters; the return value is 0 even when there is no
    // opening entry.
    ctx.SetReturnValue(0);
}

// Every small list holds active rows and one inactive row.
const char* const DemoRows[] = {
    "INSERT INTO DE_COUNTRIES (ID, NAME, STATUS) VALUES (1, 'United States', 1), (2, 'Canada', 1),"
    " (3, 'Netherlands Antilles', 0)",
    "INSERT INTO DE_LOCATIONS (COUNTRY_ID, LOCATION_CODE, NAME, STATUS) VALUES"
    " (1, 'OR', 'Oregon', 1), (1, 'WA', 'Washington', 1), (1, 'CA', 'California', 1), (1, 'ID', 'Idaho', 1),"
    " (2, 'BC', 'British Columbia', 1), (2, 'ON', 'Ontario', 1), (2, 'QC', 'Quebec', 1),"
    " (2, 'NT', 'Northwest Territories', 0)",
    "UPDATE DE_UOMS SET COMPANY_ID = 1, STATUS = 1, UOM_TYPE_ID = 1,"
    " CODE = CASE ID WHEN 1 THEN 'EA' WHEN 2 THEN 'BX' ELSE 'HR' END",
    "INSERT INTO DE_UOMS (NAME, CODE, UOM_TYPE_ID, STATUS, COMPANY_ID) VALUES ('Pound', 'LB', 2, 1, 1),"
    " ('Foot', 'FT', 3, 1, 1), ('Dozen', 'DZ', 1, 0, 1)",
    "INSERT INTO DE_CUSTOMER_CLASSES (CODE, DESCRIPTION, STATUS, COMPANY_ID) VALUES ('RET', 'Retail', 1, 1),"
    " ('WHL', 'Wholesale', 1, 1), ('OLD', 'Former accounts', 0, 1)",
    "UPDATE DE_TAX_CODES SET COMPANY_ID = 1",
    "INSERT INTO DE_TAX_CODES (CODE, DESCRIPTION, IS_TAXABLE, TAX_TYPE, RATE, ADDITIONAL_TAX, STR_VIEW, STATUS, COMPANY_ID)"
    " VALUES ('OLD', 'Former sales tax', 1, 'R', 75000, 0, '7.5%', 0, 1)",
    // Net 30: 2 % off within 10 days, 1.5 % charged from day 45 on.
    "UPDATE DE_TERMS SET COMPANY_ID = 1, STATUS = 1, EARLY_PAY_TYPE = 0, EARLY_DISCOUNT = 0, EARLY_DAYS_TO_PAY = DAYS_TO_PAY,"
    " LATE_PAY_TYPE = 0, LATE_CHARGE = 0, LATE_DAY_TO_PAY = DAYS_TO_PAY + 1",
    "UPDATE DE_TERMS SET EARLY_DISCOUNT = 20000, EARLY_DAYS_TO_PAY = 10, LATE_CHARGE = 15000, LATE_DAY_TO_PAY = 45"
    " WHERE DESCRIPTION = 'Net 30'",
    "INSERT INTO DE_TERMS (DESCRIPTION, DAYS_TO_PAY, EARLY_PAY_TYPE, EARLY_DISCOUNT, EARLY_DAYS_TO_PAY, LATE_PAY_TYPE,"
    " LATE_CHARGE, LATE_DAY_TO_PAY, STATUS, COMPANY_ID) VALUES ('Net 60', 60, 0, 0, 60, 1, 250000, 61, 0, 1)",
    "UPDATE DE_SHIP_VIA SET COMPANY_ID = 1, STATUS = 1, CODE = CASE ID WHEN 1 THEN 'PU' WHEN 2 THEN 'GR' ELSE 'CR' END",
    "INSERT INTO DE_SHIP_VIA (DESCRIPTION, CODE, STATUS, COMPANY_ID) VALUES ('Rail freight', 'RF', 0, 1)",
    // Oregon (a state) with a county under it; the taxes go to the sales tax account.
    "INSERT INTO DE_ADDRESSES (ADDRESS_LINE, CITY, POSTAL_CODE, LOCATION_ID) VALUES"
    " ('955 Center St NE', 'Salem', '97301', (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR')),"
    " ('501 SE Hawthorne Blvd', 'Portland', '97214', (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR')),"
    " ('1111 Washington St SE', 'Olympia', '98504', (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'WA'))",
    "UPDATE DE_TAX_JURISDICTIONS SET COMPANY_ID = 1, APPLY_TO_ALL = 0,"
    " ADDRESS_ID = (SELECT MAX(ID) FROM DE_ADDRESSES WHERE ADDRESS_LINE = CASE DE_TAX_JURISDICTIONS.ID WHEN 2"
    " THEN '1111 Washington St SE' ELSE '955 Center St NE' END),"
    " TAX_ACCOUNT_ID = (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2200'),"
    " PAYABLE_TO = DESCRIPTION || ' Department of Revenue', PHONE = '503-555-0400'",
    "INSERT INTO DE_TAX_JURISDICTIONS (DESCRIPTION, STATUS, PAYABLE_TO, CONTACT_PERSON, PHONE, PARENT_JURISDICTION_ID,"
    " TAX_ACCOUNT_ID, APPLY_TO_ALL, COMPANY_ID, ADDRESS_ID) VALUES ('Multnomah County', 1, 'Multnomah County Treasury',"
    " 'Dana Whitcomb', '503-555-0420', 1, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2200'), 1, 1,"
    " (SELECT MAX(ID) FROM DE_ADDRESSES WHERE ADDRESS_LINE = '501 SE Hawthorne Blvd'))",
    // The persons' addresses lie in Oregon; a vendor no longer used, in Washington.
    "UPDATE DE_ADDRESSES SET LOCATION_ID = (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR')"
    " WHERE ID IN (SELECT ADDRESS_ID FROM AE_PERSONS) AND LOCATION_ID IS NULL",
    "INSERT INTO V_VENDORS (COMPANY_ID, CODE, NAME, FIRST_NAME, LAST_NAME, ADDRESS, CITY, POSTAL_CODE, LOCATION_ID, PHONE, FAX,"
    " EMAIL, ACCOUNT_ID, SHIP_VIA_ID, STATUS) VALUES (1, 'V-CASCAD', 'Cascade Freight Lines', 'Rosa', 'Lindqvist',"
    " '88 Columbia Way', 'Vancouver', '98660', (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'WA'), '360-555-0170',"
    " '360-555-0171', 'billing@cascadefreight.example', (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'), 2, 0)",
    "UPDATE AE_CUSTOMERS SET TAX_CODE_ID = (SELECT MIN(ID) FROM DE_TAX_CODES WHERE STATUS = 1), SHIP_VIA_ID = 2",
    // A taxable code needs the jurisdiction the tax is owed to, or the customer's editor
    // refuses to save it: the state the customers' addresses lie in.
    "UPDATE AE_CUSTOMERS SET TAX_JURISDICTION_ID = (SELECT ID FROM DE_TAX_JURISDICTIONS WHERE DESCRIPTION = 'Oregon')"
    " WHERE TAX_JURISDICTION_ID IS NULL AND TAX_CODE_ID IN (SELECT ID FROM DE_TAX_CODES WHERE IS_TAXABLE = 1)",
    "UPDATE AE_PERSONS SET FIRST_NAME = 'Jordan', LAST_NAME = 'Ellis', EMAIL = 'jordan.ellis@example.com' WHERE CODE = 'O-ELLIS'",
};

}  // namespace

// Gives the editors' classes their check methods. Each is only a mapping: which procedure to call,
// and for each argument the method's name for it, the procedure's parameter and the object's field
// that supplies it. The procedure bodies come from RegisterMasterDataProcedures, and the parameter
// names must agree with those declared there.
void AddMasterDataMethods(db::Connection& connection)
{
    const QString id = QStringLiteral("ObjectID");
    for (const UniqueRule& rule : UniqueRules) {
        QVector<MethodParamSpec> params = {{Latin(rule.ValueField), QStringLiteral("value"), Latin(rule.ValueField)},
                                           {id, QStringLiteral("id"), id}};
        // Companies and countries have no scope and pass two arguments; the other rules pass a
        // third, matching the @scope_id that RegisterUnique declares for them alone.
        if (rule.ScopeField)
            params.append({Latin(rule.ScopeField), QStringLiteral("scope_id"), Latin(rule.ScopeField)});
        AddClassMethod(connection, Latin(rule.Class), Latin(rule.Method), Latin(rule.Proc), params);
    }
    // Kept out of UniqueRules because it compares the class name as well as the company, and a
    // rule holds just one scope.
    AddClassMethod(connection, QStringLiteral("CDEPerson"), QStringLiteral("NumberIsUnique"),
                   QStringLiteral("de_person_number_is_unique"),
                   {{QStringLiteral("Number"), QStringLiteral("number"), QStringLiteral("Number")},
                    {id, QStringLiteral("id"), id},
                    {QStringLiteral("$ClassName"), QStringLiteral("class_name"), QStringLiteral("$ClassName")},
                    {QStringLiteral("CompanyID"), QStringLiteral("company_id"), QStringLiteral("CompanyID")}});
    // The caller names both values, spelled as the editors call them.
    for (const CyclicRule& rule : CyclicRules)
        AddClassMethod(connection, Latin(rule.Class), Latin(rule.Method), Latin(rule.Proc),
                       {{QStringLiteral("CurrentID"), QStringLiteral("current_id"), QString()},
                        {QStringLiteral("ChekingParrentID"), QStringLiteral("parent_id"), QString()}});
}

// Registers a body for each procedure name that AddMasterDataMethods refers to, plus the opening
// balance. A name present on one side alone would leave a method without its procedure.
void RegisterMasterDataProcedures(db::ProcCatalog& catalog)
{
    // 1 when no other person of the same kind and company has the number, trimmed and
    // without regard to case; the kind is the class the editor names.
    catalog.Register(QStringLiteral("de_person_number_is_unique"),
                     {InParam(QStringLiteral("@number"), FieldType::String, Variant::Null()),
                      InParam(QStringLiteral("@id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@class_name"), FieldType::String, Variant::Null()),
                      InParam(QStringLiteral("@company_id"), FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // The numbered marks tie each value to its place in the list. With '
                         // abc-1 ' entered, a stored 'ABC-1' of the same class and company counts
                         // as taken unless it is the row being edited. The class is compared with
                         // a plain =, so a null class name matches nothing and the number counts
                         // as unique, while IS lets a null company match rows without one.
                         const Variant taken = ctx.Scalar(
                             QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE LOWER(TRIM(CODE)) = LOWER(TRIM(?1))"
                                            " AND ID IS NOT ?2 AND CLASS_NAME = ?3 AND COMPANY_ID IS ?4"),
                             {ctx.Param(QStringLiteral("number")), ctx.Param(QStringLiteral("id")),
                              ctx.Param(QStringLiteral("class_name")), ctx.Param(QStringLiteral("company_id"))});
                         ctx.SetReturnValue(taken.ToInt() > 0 ? 0 : 1);
                     });
    for (const UniqueRule& rule : UniqueRules)
        RegisterUnique(catalog, rule);
    for (const CyclicRule& rule : CyclicRules)
        RegisterCyclic(catalog, rule);
    // OpeningBalanceSum fills both output parameters by these names, again without the @.
    catalog.Register(QStringLiteral("de_opening_balance_sum"),
                     {InParam(QStringLiteral("@account_id"), FieldType::Integer, Variant::Null()),
                      OutParam(QStringLiteral("@opening_balance_sum"), FieldType::Currency),
                      OutParam(QStringLiteral("@opening_date"), FieldType::DateTime)},
                     OpeningBalanceSum);
}

// Expects the base rows to be there already: many of the statements update existing units, terms,
// tax codes and jurisdictions, or look up accounts by number.
void AddMasterDataDemoData(db::Connection& connection)
{
    // The order of DemoRows matters. Locations come before the addresses that look them up, and
    // addresses before the jurisdictions. The table-wide updates precede the inserts: run after
    // them, the one on DE_UOMS would make the inactive 'Dozen' active and recode it 'HR'. Likewise
    // the general DE_TERMS update sets Net 30 to days 30 and 31 before the next statement replaces
    // them with 10 and 45.
    RunAll(connection, DemoRows);
    // Three taxes: two of the state's, one of the county's (which applies all in priority order).
    db::Command command(connection);
    // The jurisdiction ids are literal, so this must follow RunAll and relies on the county
    // inserted there having received id 3. In the 'R' rows RATE uses the scale seen in DemoRows,
    // where 75000 is shown as 7.5%: 60000 is 6 % and 10000 is 1 %.
    command.SetCommandText(QStringLiteral(
        "INSERT INTO DE_TAX_APPLIED_GRID (JURISDICTION_ID, TAX_CODE, PRIORITY, TAX_TYPE, PAYABLE_EVERY, RATE, DUE_ON,"
        " DATE_START, DATE_END, DESCRIPTION, TAX_LABOR, TAX_SERVICE_CONTRACT, TAX_FREIGHT, TAX_STANDARD) VALUES"
        " (1, 'ORS', 0, 'R', 'Q', 60000, 30, :Start1, :End1, 'State sales tax', 0, 0, 0, 1),"
        " (1, 'ORT', 0, 'F', 'M', 5000, 15, :Start2, :End2, 'Tire fee', 0, 0, 0, 0),"
        " (3, 'MCT', 1, 'R', 'Y', 10000, 31, :Start3, :End3, 'County transit tax', 0, 0, 0, 1)"));
    // The dates are bound as date values made from serial numbers, so the SQL needs no date text
    // in a particular format.
    const Variant start = Variant::FromDate(DateToSerial(QDate(2020, 1, 1)));
    const Variant end = Variant::FromDate(DateToSerial(QDate(2030, 12, 31)));
    // The six parameters are numbered in the order they appear in the SQL, start and end
    // alternating: row 0 uses 0 and 1, row 2 uses 4 and 5. Adding a tax row means raising the
    // limit of this loop, and another parameter placed among them would shift the indexes.
    for (int i = 0; i < 3; ++i) {
        command.Params(2 * i).Value = start;
        command.Params(2 * i + 1).Value = end;
    }
    command.Execute();
}

}  // namespace lw::schema
