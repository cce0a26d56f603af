// The company tree's stored methods ("GenerateDefaults", "IsCompanyAllowed"; the name and
// parent checks are rules of MasterData.cpp) and the demo companies with their addresses,
// root items, logo, settings and the customers' custom fields.
#include "schema/ledger/Company.h"

#include "schema/tables/SchemaHelpers.h"
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"

#include <QByteArray>
#include <QtEndian>

namespace lw::schema {

namespace {

// The stored types of the registry's values (see RegistryProcedures.cpp).
constexpr int StoredInt32 = 3;
constexpr int StoredString = 8;

// Key names from HKEY_SERVER down to the folder that holds one key per company; GenerateDefaults
// appends the company's name and a settings branch to it.
const QStringList CompaniesPath = {QStringLiteral("SOFTWARE"), QStringLiteral("Brindlecote, Inc."), QStringLiteral("Ledgerwick"),
                                   QStringLiteral("Settings"), QStringLiteral("Companies")};

// A shared key under HKEY_SERVER by its names; Null when missing and not created.
Variant ServerKey(ProcContext& ctx, const QStringList& names, bool create)
{
    // The root is only looked up. If HKEY_SERVER has no row, the result is Null even with create
    // set, because the loop leaves at its first name.
    Variant id = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = 'HKEY_SERVER'"));
    for (const QString& name : names) {
        if (id.IsNull())
            return id;
        // One level per pass: names match without regard to case, and the empty OWNER_LOGIN keeps
        // keys that belong to a single login out of the walk.
        Variant child = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = ? AND KEY_NAME = ? COLLATE NOCASE"
                                                  " AND OWNER_LOGIN = ''"),
                                   {id, name});
        // A created key keeps the spelling the caller passed. Without create, child stays Null and
        // the next pass, or the final return, hands that Null back.
        if (child.IsNull() && create) {
            const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_RG_KEYS (PARENT_ID, KEY_NAME, OWNER_LOGIN) VALUES (?, ?, '')"), {id, name});
            child = Variant(newKey);
        }
        id = child;
    }
    return id;
}

// Names of the shared keys directly below a key, in the order they were created by ID. A Null key
// gives an empty list, so callers can loop over a branch that does not exist without testing for
// it.
QStringList SubkeyNames(ProcContext& ctx, const Variant& key)
{
    QStringList names;
    if (key.IsNull())
        return names;
    const db::ResultTable rows = ctx.Query(QStringLiteral("SELECT KEY_NAME FROM AE_RG_KEYS WHERE PARENT_ID = ? AND OWNER_LOGIN = ''"
                                                          " ORDER BY ID"),
                                           {key});
    for (const auto& row : rows.Rows)
        names << row[0].ToString();
    return names;
}

// Inserts the value or, when the key already has one of that name, replaces its data and type. The
// upsert depends on a unique constraint over KEY_ID and NAME.
void WriteValue(ProcContext& ctx, const Variant& key, const QString& name, const Variant& value, int type)
{
    ctx.Execute(QStringLiteral("INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE, DATA_TYPE) VALUES (?, ?, ?, ?)"
                               " ON CONFLICT (KEY_ID, NAME) DO UPDATE SET DATA_VALUE = excluded.DATA_VALUE, DATA_TYPE = excluded.DATA_TYPE"),
                {key, name, value, type});
}

// Copies the named values from one key to another inside the database, type included. A name the
// source lacks adds nothing and leaves the target's value alone; one it has overwrites the
// target's. The stored spelling of the name is taken from the source row.
void CopyValues(ProcContext& ctx, const Variant& from, const Variant& to, const QStringList& names)
{
    for (const QString& name : names)
        ctx.Execute(QStringLiteral("INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE, DATA_TYPE)"
                                   " SELECT ?, NAME, DATA_VALUE, DATA_TYPE FROM AE_RG_VALUES WHERE KEY_ID = ? AND NAME = ? COLLATE NOCASE"
                                   " ON CONFLICT (KEY_ID, NAME) DO UPDATE SET DATA_VALUE = excluded.DATA_VALUE,"
                                   " DATA_TYPE = excluded.DATA_TYPE"),
                    {to, from, name});
}

// The employee of the connected login; Null when it maps to none.
Variant LoginEmployee(ProcContext& ctx)
{
    return ctx.Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = ? COLLATE NOCASE"), {ctx.LoginName()});
}

// A new company's settings, modelled on the company the connected employee works in (else
// its parent company): its generators numbering from 1, its default-account labels with no
// account chosen, its default units, and no fiscal year in use yet.
void GenerateDefaults(ProcContext& ctx)
{
    const Variant company = ctx.Param(QStringLiteral("company_id"));
    // The trimmed name becomes a key name in the settings path, so an unknown company or a blank
    // name ends here with -1 before anything is written.
    const Variant name = ctx.Scalar(QStringLiteral("SELECT TRIM(NAME) FROM COMPANY WHERE ID = ?"), {company});
    if (name.IsEmptyOrNull()) {
        ctx.SetReturnValue(-1);
        return;
    }
    const Variant employee = LoginEmployee(ctx);
    Variant model = employee.IsNull() ? Variant::Null()
                                      : ctx.Scalar(QStringLiteral("SELECT BRANCH_ID FROM AE_EMPLOYEES WHERE ID = ?"), {employee});
    // The parent also steps in when the employee's branch is the new company itself. Otherwise the
    // company would be its own model and its generators would just be set back to 1.
    if (model.IsEmptyOrNull() || model.Equals(company))
        model = ctx.Scalar(QStringLiteral("SELECT PARENT_COMPANY_ID FROM COMPANY WHERE ID = ?"), {company});
    // Stays Null for a top-level company without a usable employee branch; the copying below is
    // then skipped and only the fiscal year setting is written.
    const Variant modelName =
        model.IsEmptyOrNull() ? Variant::Null() : ctx.Scalar(QStringLiteral("SELECT TRIM(NAME) FROM COMPANY WHERE ID = ?"), {model});
    // Builds the full list of key names, for example the five of CompaniesPath, then the company,
    // then "Generators" and "Vendor Code": eight levels for ServerKey to walk.
    const auto path = [](const QString& companyName, const QStringList& rest) { return CompaniesPath + QStringList{companyName} + rest; };
    const QString target = name.ToString();

    if (!modelName.IsEmptyOrNull()) {
        const QString source = modelName.ToString();
        // Source keys are opened with create off, so reading a model that lacks a branch leaves no
        // empty keys behind. Target keys are opened with create on, which also adds the levels in
        // between.
        const Variant generators = ServerKey(ctx, path(source, {QStringLiteral("Generators")}), false);
        for (const QString& generator : SubkeyNames(ctx, generators)) {
            const Variant from = ServerKey(ctx, path(source, {QStringLiteral("Generators"), generator}), false);
            const Variant to = ServerKey(ctx, path(target, {QStringLiteral("Generators"), generator}), true);
            // The counter is deliberately not in the copied list. A model whose generator has mask
            // V-**** and Value 10 gives the new company the same mask with Value 1. Running this
            // again on a company in use puts its counters back to 1 as well.
            CopyValues(ctx, from, to, {QStringLiteral("ClassName"), QStringLiteral("Mask")});
            WriteValue(ctx, to, QStringLiteral("Value"), 1, StoredInt32);
        }
        const Variant accounts = ServerKey(ctx, path(source, {QStringLiteral("DefaultAccount")}), false);
        for (const QString& label : SubkeyNames(ctx, accounts)) {
            const Variant from = ServerKey(ctx, path(source, {QStringLiteral("DefaultAccount"), label}), false);
            const Variant to = ServerKey(ctx, path(target, {QStringLiteral("DefaultAccount"), label}), true);
            // Only the account type carries over; the name is written as an empty string, so the
            // label exists but points to none of the model's accounts.
            CopyValues(ctx, from, to, {QStringLiteral("Account Type")});
            WriteValue(ctx, to, QStringLiteral("Account Name"), QString(), StoredString);
        }
        // Default units sit as values directly on one key, not in subkeys, so the names are read
        // first and then all of them are copied unchanged.
        const Variant units = ServerKey(ctx, path(source, {QStringLiteral("UOM"), QStringLiteral("DefaultValue")}), false);
        if (!units.IsNull()) {
            const Variant to = ServerKey(ctx, path(target, {QStringLiteral("UOM"), QStringLiteral("DefaultValue")}), true);
            QStringList names;
            for (const auto& row : ctx.Query(QStringLiteral("SELECT NAME FROM AE_RG_VALUES WHERE KEY_ID = ?"), {units}).Rows)
                names << row[0].ToString();
            CopyValues(ctx, units, to, names);
        }
    }
    // Written with or without a model, and it overwrites: a company whose flag was already 1 goes
    // back to 0.
    const Variant years = ServerKey(ctx, path(target, {QStringLiteral("Fiscal Years")}), true);
    WriteValue(ctx, years, QStringLiteral("Used in system"), 0, StoredInt32);
    ctx.SetReturnValue(0);
}

// 1 when the company lies at or below the connected employee's company level and the
// employee may work there: an administrator anywhere, others in their own company and below.
void IsCompanyAllowed(ProcContext& ctx)
{
    const Variant company = ctx.Param(QStringLiteral("company_id"));
    // A login without an employee, like a missing company, is refused with 0 and not reported as
    // an error.
    const Variant employee = LoginEmployee(ctx);
    if (company.IsEmptyOrNull() || employee.IsEmptyOrNull()) {
        ctx.SetReturnValue(0);
        return;
    }
    // The person row shares the employee's ID and supplies the company the employee works in. The
    // inner join means an employee without a person row yields nothing and is refused.
    const db::ResultTable rows = ctx.Query(QStringLiteral("SELECT e.COMPANY_LEVEL_ID, e.IS_ADMIN, p.COMPANY_ID FROM AE_EMPLOYEES e"
                                                          " JOIN AE_PERSONS p ON p.ID = e.ID WHERE e.ID = ?"),
                                           {employee});
    if (rows.Rows.empty()) {
        ctx.SetReturnValue(0);
        return;
    }
    const auto& row = rows.Rows.front();
    // The company with every company above it.
    const auto below = [&](const Variant& top) {
        // No top company means no limit. That suits an empty company level, but for the employee's
        // own company the caller has to test for Null first.
        if (top.IsEmptyOrNull())
            return true;
        // Climbs from the company through its parents and looks for top among them. The start
        // counts too, so a company is below itself. For a branch under company 1 the set is the
        // branch and 1, so top 1 matches; asking for company 1 with the branch as top finds
        // nothing. UNION drops repeated rows, which ends the climb even if parents form a loop.
        return ctx.Scalar(QStringLiteral("WITH RECURSIVE above(ID, PARENT) AS (SELECT ID, PARENT_COMPANY_ID FROM COMPANY WHERE ID = ?"
                                         " UNION SELECT c.ID, c.PARENT_COMPANY_ID FROM COMPANY c JOIN above a ON c.ID = a.PARENT)"
                                         " SELECT COUNT(*) FROM above WHERE ID = ?"),
                          {company, top})
                   .ToInt() > 0;
    };
    const bool admin = !row[1].IsEmptyOrNull() && row[1].ToInt() != 0;
    // The company level binds administrators too; being one only waives the own-company test.
    // Others need a company of their own, since below() would take Null as no limit.
    ctx.SetReturnValue(below(row[0]) && (admin || (!row[2].IsEmptyOrNull() && below(row[2]))) ? 1 : 0);
}

// Runs one INSERT and returns the new row's ID. The identity is read in the same batch, so no
// other insert on the connection can come between. Values are listed in the order of the
// placeholders.
int Insert(db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    return Scalar(connection, sql + QStringLiteral("; SELECT @@IDENTITY"), values).ToInt();
}

// Plain Latin-1 literals for one address. State holds a location code, which AddAddress turns into
// the ID of a DE_LOCATIONS row.
struct DemoAddress {
    const char* Line;
    const char* City;
    const char* Zip;
    const char* County;
    const char* State;
};

int AddAddress(db::Connection& connection, const DemoAddress& a)
{
    // The location is found by a subquery, so the locations have to be loaded first; an unknown
    // code stores a Null LOCATION_ID and the address is still added.
    return Insert(connection,
                  QStringLiteral("INSERT INTO DE_ADDRESSES (ADDRESS_LINE, CITY, POSTAL_CODE, COUNTY, LOCATION_ID)"
                                 " VALUES (:Line, :City, :Zip, :County, (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = :State))"),
                  {QString::fromLatin1(a.Line), QString::fromLatin1(a.City), QString::fromLatin1(a.Zip),
                   QString::fromLatin1(a.County), QString::fromLatin1(a.State)});
}

// The company's addresses, its two root items and a logo entry for each report that prints one.
void CompleteCompany(db::Connection& connection, int company, const DemoAddress& bill, const DemoAddress& ship)
{
    // Both addresses are inserted while the value list is built, billing first, so their IDs exist
    // before the UPDATE runs. Equal addresses still become two rows, as happens for the Seattle
    // branch.
    Run(connection, QStringLiteral("UPDATE COMPANY SET BILL_ADDRESS_ID = :Bill, SHIP_ADDRESS_ID = :Ship WHERE ID = :Id"),
        {AddAddress(connection, bill), AddAddress(connection, ship), company});
    const QString name = Scalar(connection, QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = :Id"), {company}).ToString();
    // Each entry makes one item and its link to the company. For the branch the first gives number
    // "BI:Harbor Lane Seattle" and description "Branch Inventory for: Harbor Lane Seattle", with
    // IS_BRANCH_INV 1; the second has the AI: prefix and 0.
    const struct {
        const char* Prefix;
        const char* Description;
        int IsBranch;
    } roots[] = {{"BI:", "Branch Inventory for: ", 1}, {"AI:", "Approved Inventory for: ", 0}};
    for (const auto& r : roots) {
        const int item = Insert(connection,
                                QStringLiteral("INSERT INTO DE_ITEMS (CLASS_NAME, NUMBER, DESCRIPTION) VALUES ('CDEBranchItem', :N, :D)"),
                                {QLatin1String(r.Prefix) + name, QLatin1String(r.Description) + name});
        Run(connection, QStringLiteral("INSERT INTO DE_BRANCH_ITEMS (ITEM_ID, COMPANY_ID, IS_BRANCH_INV) VALUES (:Item, :Company, :B)"),
            {item, company, r.IsBranch});
    }
    // Takes the report definitions present at this moment, so they must be loaded before; a report
    // added later gets no logo entry from here.
    Run(connection, QStringLiteral("INSERT INTO DE_COMPANY_LOGOS (COMPANY_ID, REPORT_ID, IS_SHOWED)"
                                   " SELECT :Company, ID, 1 FROM RPT_DEFINITIONS WHERE IS_LOGOTYPE = 1"),
        {company});
}

}  // namespace

QByteArray DemoLogoBitmap()
{
    // A 24-bit bitmap of 205 x 65: a navy band with a light wave, rows bottom-up, padded to 4 bytes.
    const int width = 205, height = 65;
    // Rounds the row length up to a multiple of 4: 205 * 3 = 615 bytes, (615 + 3) / 4 = 154, times
    // 4 = 616, so each row ends in one padding byte.
    const int stride = (width * 3 + 3) / 4 * 4;
    // 54 bytes of headers plus 616 * 65 = 40040 bytes of pixels make 40094.
    const int size = 54 + stride * height;
    // Zero filling matters: header fields not set below, such as the compression mode, and the
    // padding bytes must read as 0.
    QByteArray bmp(size, '\0');
    // The format stores numbers low byte first, so both writers convert explicitly and the bytes
    // come out the same on any host.
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bmp.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(size));
    // Pixels start after the 14-byte file header and the 40-byte info header whose size is written
    // next.
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height declares the rows as stored bottom-up, which the row address in the loop
    // has to match.
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(stride * height));
    for (int y = 0; y < height; ++y) {
        // y counts from the top of the picture. Row 0 lands in the last stored row, at 54 + 64 *
        // 616 = 39478, and row 64 directly after the headers.
        char* row = bmp.data() + 54 + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // A zigzag with a period of 40 columns: x = 0 gives 32, x = 10 gives 42, x = 20 peaks
            // at 52 and x = 30 is back at 42.
            const int wave = 32 + (x % 40 < 20 ? x % 20 : 20 - x % 20);
            // Both comparisons are strict, so the line is five pixels thick, from wave - 2 to wave
            // + 2.
            const bool light = y > wave - 3 && y < wave + 3;
            const bool block = x >= 8 && x < 48 && y >= 10 && y < 50;
            // The order of the tests sets the layers: the wave covers the 40 x 40 block, and the
            // block covers the navy ground.
            const uchar blue = light ? 230 : block ? 60 : 110, green = light ? 200 : block ? 150 : 50, red = light ? 120 : block ? 230 : 20;
            // Within a pixel the bytes go blue, green, red.
            row[x * 3] = char(blue);
            row[x * 3 + 1] = char(green);
            row[x * 3 + 2] = char(red);
        }
    }
    return bmp;
}

void AddCompanyMethods(db::Connection& connection)
{
    const QString id = QStringLiteral("ObjectID");
    // The procedure name given here must stay the same as the one in RegisterCompanyProcedures,
    // which ties it to the C++ function.
    AddClassMethod(connection, QStringLiteral("CDECompany"), QStringLiteral("GenerateDefaults"),
                   QStringLiteral("de_company_generate_defaults"), {{QStringLiteral("company_id"), QStringLiteral("company_id"), id}});
    AddClassMethod(connection, QStringLiteral("CDECompany"), QStringLiteral("IsCompanyAllowed"), QStringLiteral("de_company_is_allowed"),
                   {{QStringLiteral("company_id"), QStringLiteral("company_id"), id}});
}

void RegisterCompanyProcedures(db::ProcCatalog& catalog)
{
    // Runs in the caller's transaction: the new company's save and its settings go together.
    catalog.Register(QStringLiteral("de_company_generate_defaults"),
                     {InParam(QStringLiteral("@company_id"), FieldType::Integer, Variant::Null())}, GenerateDefaults);
    // Declared with the @ sign, while the function reads the parameter as company_id without it.
    catalog.Register(QStringLiteral("de_company_is_allowed"),
                     {InParam(QStringLiteral("@company_id"), FieldType::Integer, Variant::Null())}, IsCompanyAllowed);
}

void AddCompanyDemoData(db::Connection& connection)
{
    // GenerateDefaults finds a model's settings by the name in its COMPANY row, so this text must
    // match the name of company 1, which is not set here.
    const QString main = QStringLiteral("Harbor Lane Consulting");
    const QString company = QStringLiteral("Companies\\%1\\").arg(main);
    const struct {
        const char* Name;
        const char* ClassName;
        const char* Mask;
        int Value;
    } generators[] = {{"Vendor Code", "CDEVendor", "V-****", 10},
                      {"Customer Code", "CDECustomer", "C-****", 10},
                      {"Payee Code", "CDEPayee", "P-****", 10},
                      {"Ship to Code", "CDEShipTo", "S-****", 1}};
    // These settings have to be written before the branch is made, because its defaults may be
    // copied from them.
    for (const auto& g : generators)
        WriteServerSettings(connection, company + QStringLiteral("Generators\\") + QLatin1String(g.Name),
                            {{QStringLiteral("ClassName"), QString::fromLatin1(g.ClassName)},
                             {QStringLiteral("Mask"), QString::fromLatin1(g.Mask)},
                             {QStringLiteral("Value"), g.Value}});
    // The setting stores the unit's ID, not its code, so the units must be loaded first.
    WriteServerSettings(connection, company + QStringLiteral("UOM\\DefaultValue"),
                        {{QStringLiteral("Smallest UOM"), Scalar(connection, QStringLiteral("SELECT ID FROM DE_UOMS WHERE CODE = 'EA'"))}});
    WriteServerSettings(connection, company + QStringLiteral("Fiscal Years"), {{QStringLiteral("Used in system"), 1}});

    Run(connection, QStringLiteral("UPDATE COMPANY SET DESCRIPTION = :D, FAX = :Fax, URL = :Url, EMAIL = :Mail, LOGOTYPE = :Logo WHERE ID = 1"),
        {QStringLiteral("Bookkeeping and consulting for small businesses"), QStringLiteral("503-555-0101"),
         QStringLiteral("https://harborlane.example"), QStringLiteral("office@harborlane.example"),
         QString::fromLatin1(DemoLogoBitmap())});
    CompleteCompany(connection, 1, {"88 Harbor Lane", "Portland", "97201", "Multnomah", "OR"},
                    {"12 Dock Street", "Portland", "97209", "Multnomah", "OR"});

    // A branch below the main company, with the settings a new company gets.
    const int branch = Insert(connection,
                              QStringLiteral("INSERT INTO COMPANY (NAME, DESCRIPTION, PHONE, FAX, EMAIL, PARENT_COMPANY_ID, STATUS)"
                                             " VALUES (:Name, :D, :Phone, :Fax, :Mail, 1, 1)"),
                              {QStringLiteral("Harbor Lane Seattle"), QStringLiteral("The Seattle branch office"),
                               QStringLiteral("206-555-0150"), QStringLiteral("206-555-0151"), QStringLiteral("seattle@harborlane.example")});
    CompleteCompany(connection, branch, {"400 Pine Street", "Seattle", "98101", "King", "WA"},
                    {"400 Pine Street", "Seattle", "98101", "King", "WA"});
    // Uses the registered procedure so that the branch gets its settings as any new company does.
    // The branch row must exist by now, since its name and parent are read from it. If the login
    // has no employee branch, the model is company 1.
    db::StoredProc generate(connection);
    generate.SetProcedureName(QStringLiteral("de_company_generate_defaults"));
    generate.Refresh();
    generate.ParamByName(QStringLiteral("@company_id")).Value = branch;
    generate.ExecProc();

    // Two custom fields of customers, with values on one customer.
    const Variant customerClass = Scalar(connection, QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = 'CDECustomer'"));
    // The first field occupies 23 to 44 vertically and the second starts at 55, so they stack
    // without overlap in tab order 0 and 1. The returned IDs link the values below to their
    // fields.
    const int since = Insert(connection,
                             QStringLiteral("INSERT INTO DE_CUSTOM_FIELDS (CLASS_ID, FIELD_NAME, FIELD_TYPE, LEFT_POS, TOP_POS, WIDTH, HEIGHT,"
                                            " TAB_ORDER, CLASS_NAME) VALUES (:C, 'Customer since', 'D', 125, 23, 200, 21, 0, 'CDECustomer')"),
                             {customerClass});
    const int referral = Insert(connection,
                                QStringLiteral("INSERT INTO DE_CUSTOM_FIELDS (CLASS_ID, FIELD_NAME, FIELD_TYPE, LEFT_POS, TOP_POS, WIDTH, HEIGHT,"
                                               " TAB_ORDER, CLASS_NAME) VALUES (:C, 'Referred by', 'S', 125, 55, 200, 21, 1, 'CDECustomer')"),
                                {customerClass});
    const Variant customer = Scalar(connection, QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER' AND PERSON_TYPE = 'C'"));
    // One statement adds both values for the same customer. The customer's ID is passed twice
    // because each placeholder takes its own entry in the list; the date field gets a date variant
    // and the other plain text.
    Run(connection, QStringLiteral("INSERT INTO DE_CUSTOM_FIELD_VALUES (CUSTOM_FIELD_ID, OWNER_ID, CLASS_NAME, FIELD_VALUE) VALUES"
                                   " (:F1, :O1, 'CDECustomer', :V1), (:F2, :O2, 'CDECustomer', :V2)"),
        {since, customer, Variant::FromDate(DateToSerial(QDate(2019, 4, 1))), referral, customer, QStringLiteral("Dana Whitcomb")});
}

}  // namespace lw::schema
