// The sources of the list reports ("Lists" and "Items"): one row per object of a
// list, of the company set the report is run for (ReportCompanySet), with the
// company's name in COMPANY_NAME.
#include "schema/ledger/Documents.h"
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/ReportArguments.h"
#include "schema/tables/ProcedureSupport.h"

#include <functional>

namespace lw::schema {

namespace {

// "Active" or "Inactive" of a Status column (Null counts as active).
QString StatusText(const QString& column)
{
    return QStringLiteral("CASE WHEN COALESCE(%1, 1) <> 0 THEN 'Active' ELSE 'Inactive' END").arg(column);
}

// The arguments of a list source, parsed once.
struct ListCall {
    int Company = 0;
    QString Companies;   // the company set as an SQL id list
};

// Registers a list source over company_id and show_group; a company_id that does not
// parse answers -1 and an empty table, so the report shows empty instead of failing.
void ListSource(db::ProcCatalog& catalog, const char* name, std::function<void(ProcContext&, const ListCall&)> body)
{
    catalog.Register(QString::fromLatin1(name), CompanyParams(), [body = std::move(body)](ProcContext& ctx) {
        const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
        if (!company) {
            RefuseReportArguments(ctx);
            return;
        }
        const bool group = ctx.Param(QStringLiteral("show_group")).ToInt() == 1;
        body(ctx, ListCall{*company, SqlIdList(ReportCompanySet(ctx, *company, group))});
        ctx.SetReturnValue(0);
    });
}

// A list whose SQL names the company as ?1 (for COMPANY_NAME) and the set as {companies};
// the money columns named are computed as stored ten-thousandths and typed here.
void SqlListSource(db::ProcCatalog& catalog, const char* name, const QString& sql, QStringList money = {})
{
    ListSource(catalog, name, [sql, money](ProcContext& ctx, const ListCall& call) {
        db::ResultTable rows = ctx.Query(QString(sql).replace(QStringLiteral("{companies}"), call.Companies), {call.Company});
        for (int c = 0; c < rows.Fields.size(); ++c) {
            if (!money.contains(rows.Fields[c].Name) || rows.Fields[c].Type == db::FieldType::Currency)
                continue;
            rows.Fields[c].Type = db::FieldType::Currency;
            for (QVector<Variant>& row : rows.Rows)
                if (!row[c].IsEmptyOrNull())
                    row[c] = Variant(Currency::FromRaw(row[c].ToInt64()));
        }
        ctx.AddResultSet(std::move(rows));
    });
}

// A person list: the active persons of a kind view with their ledger balance
// (PersonBalanceSql, joined as a set) and the kind's own columns ("P.X, "); the SQL's
// ?5 is the company (?4, the balance's date bound, is Null).
void PersonListSource(db::ProcCatalog& catalog, const char* name, const char* personType, const QString& columns,
                      const char* view)
{
    const QString sql = QStringLiteral("SELECT P.ID, P.CODE AS ACCOUNT, P.NAME, P.ADDRESS, P.CITY, P.POSTAL_CODE, P.PHONE, %1"
                                       " CAST(COALESCE(B.BALANCE, 0) AS MONEY) AS BALANCE, CO.NAME AS COMPANY_NAME"
                                       " FROM %2 P LEFT JOIN COMPANY CO ON CO.ID = ?5 LEFT JOIN (%3) B ON B.PERSON_ID = P.ID"
                                       " WHERE P.ACTIVE = 1 AND COALESCE(P.STATUS, 1) <> 0 AND P.COMPANY_ID IN ({companies})"
                                       " ORDER BY P.NAME, P.ID")
                            .arg(columns, QLatin1String(view), PersonBalanceSql());
    const QString type = QString::fromLatin1(personType);
    ListSource(catalog, name, [sql, type](ProcContext& ctx, const ListCall& call) {
        ctx.Select(QString(sql).replace(QStringLiteral("{companies}"), call.Companies), {type, Variant::Null(), Variant::Null(), Variant::Null(), call.Company});
    });
}

// The item chain: DE_ITEMS I, its measurable part M and unit U, and the price and cost
// "de_item_get_cost_price" answers (CP); roots of the item tree are no items.
QString ItemsFrom()
{
    return QStringLiteral("DE_ITEMS I LEFT JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID LEFT JOIN DE_UOMS U ON U.ID = M.UOM_ID"
                          " LEFT JOIN (%1) CP ON CP.ITEM_ID = I.ID")
        .arg(ItemCostPriceSql());
}

// Joins the company named ?1 as CO, for COMPANY_NAME.
QString CompanyJoin()
{
    return QStringLiteral(" LEFT JOIN COMPANY CO ON CO.ID = ?1");
}

// A list over From (its main table as Alias) showing its own Columns, the main table's
// STATUS as text and the company's name; Where, when given, keeps the company set.
struct StatusList {
    const char* Procedure;
    char Alias;
    const char* Columns;
    const char* From;
    const char* Where;
    const char* Order;
};

QString StatusListSql(const StatusList& list)
{
    const QString alias = QString(QLatin1Char(list.Alias));
    QString sql = QStringLiteral("SELECT %1.ID, %2, %3 AS STATUS, CO.NAME AS COMPANY_NAME FROM %4%5")
                      .arg(alias, QLatin1String(list.Columns), StatusText(alias + QStringLiteral(".STATUS")), QLatin1String(list.From),
                           CompanyJoin());
    if (list.Where)
        sql += QStringLiteral(" WHERE %1").arg(QLatin1String(list.Where));
    return sql + QStringLiteral(" ORDER BY %1, %2.ID").arg(QLatin1String(list.Order), alias);
}

const StatusList StatusLists[] = {
    {"de_report_terms_list", 'T',
     "T.DESCRIPTION AS NAME, T.DAYS_TO_PAY, T.EARLY_PAY_TYPE, T.EARLY_DISCOUNT, T.EARLY_DAYS_TO_PAY, T.LATE_PAY_TYPE,"
     " T.LATE_CHARGE, T.LATE_DAY_TO_PAY",
     "DE_TERMS T", "T.COMPANY_ID IN ({companies})", "T.DESCRIPTION"},
    // States and countries belong to no company: every row, whatever the set.
    {"de_report_states_provinces_list", 'L', "L.LOCATION_CODE, L.NAME, C.NAME AS COUNTRY_NAME",
     "DE_LOCATIONS L LEFT JOIN DE_COUNTRIES C ON C.ID = L.COUNTRY_ID", nullptr, "L.NAME"},
    {"de_report_units_of_measure_list", 'U', "U.CODE, U.NAME, T.DESCRIPTION AS UOM_TYPE",
     "DE_UOMS U LEFT JOIN DE_UOM_TYPES T ON T.ID = U.UOM_TYPE_ID", "U.COMPANY_ID IN ({companies})", "U.CODE"},
    {"de_report_tax_jurisdictions_list", 'J',
     "J.DESCRIPTION, P.DESCRIPTION AS PARENT_NAME, J.PAYABLE_TO,"
     " CASE WHEN A.ACCOUNT_ID IS NULL THEN NULL ELSE A.ACCOUNT || ' - ' || A.DESCRIPTION END AS TAX_ACCOUNT",
     "DE_TAX_JURISDICTIONS J LEFT JOIN DE_TAX_JURISDICTIONS P ON P.ID = J.PARENT_JURISDICTION_ID"
     " LEFT JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = J.TAX_ACCOUNT_ID",
     "J.COMPANY_ID IN ({companies})", "J.DESCRIPTION"},
    // The companies of the set themselves, with their bill-to address.
    {"de_report_companies_list", 'C', "C.NAME, P.NAME AS PARENT_NAME, A.ADDRESS_LINE AS ADDRESS, A.CITY, C.PHONE",
     "COMPANY C LEFT JOIN COMPANY P ON P.ID = C.PARENT_COMPANY_ID LEFT JOIN DE_ADDRESSES A ON A.ID = C.BILL_ADDRESS_ID",
     "C.ID IN ({companies})", "C.NAME"},
    {"de_report_customer_class_list", 'K', "K.CODE, K.DESCRIPTION", "DE_CUSTOMER_CLASSES K", "K.COMPANY_ID IN ({companies})", "K.CODE"},
    {"de_report_ship_via_list", 'S', "S.CODE, S.DESCRIPTION AS NAME", "DE_SHIP_VIA S", "S.COMPANY_ID IN ({companies})", "S.CODE"},
    {"de_report_countries_list", 'C', "C.NAME", "DE_COUNTRIES C", nullptr, "C.NAME"},
};

// The active items of the company set with their own columns over ItemsFrom, the
// joins they add and a further condition, if any.
QString ItemListSql(const QString& columns, const QString& joins, const QString& where = {})
{
    return QStringLiteral("SELECT I.ID, I.NUMBER AS ITEM_NUMBER, I.DESCRIPTION, %1, CO.NAME AS COMPANY_NAME FROM %2%3%4"
                          " WHERE COALESCE(I.STATUS, 1) <> 0%5 AND I.COMPANY_ID IN ({companies}) ORDER BY I.NUMBER, I.ID")
        .arg(columns, ItemsFrom(), joins, CompanyJoin(), where);
}

// Inventory items with their branch quantity; VALUE is the quantity at cost, rounded
// to the cent's hundredth as money is kept.
QString InventoryListSql()
{
    return ItemListSql(QStringLiteral("U.CODE AS UOM, B.QTY_ON_HAND, CP.COST,"
                                      " CAST(ROUND(COALESCE(B.QTY_ON_HAND, 0) * COALESCE(CP.COST, 0) / 10000.0) AS INTEGER) AS VALUE"),
                       QStringLiteral(" JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
                                      " JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID"));
}

// Every item but the roots of the tree, its kind named from its class.
QString ItemCatalogListSql()
{
    return ItemListSql(QStringLiteral("CASE WHEN I.CLASS_NAME LIKE '%Inventory%' THEN 'Inventory' WHEN I.CLASS_NAME LIKE '%Service%'"
                                      " THEN 'Service' WHEN I.CLASS_NAME LIKE '%ProductGroup%' THEN 'Product group' ELSE 'Item' END"
                                      " AS ITEM_TYPE, U.CODE AS UOM, CP.PRICE, CP.COST, X.CODE AS TAX_CODE"),
                       QStringLiteral(" LEFT JOIN DE_TAX_CODES X ON X.ID = I.TAX_CODE_ID"),
                       QStringLiteral(" AND I.CLASS_NAME <> 'CDEBranchItem'"));
}

// The journal by item, date and row, with each item's running balance in that order.
QString InventoryControlJournalListSql()
{
    return QStringLiteral("SELECT J.ID, J.TRANS_DATE, I.NUMBER AS ITEM_NUMBER, I.DESCRIPTION, J.IN_QTY, J.OUT_QTY,"
                          " CAST(SUM(J.IN_QTY - J.OUT_QTY) OVER (PARTITION BY J.BRANCH_INVENTORY_ITEM_ID"
                          " ORDER BY J.TRANS_DATE, J.ID) AS DECIMAL) AS QTY_BALANCE, J.TOTAL_COST, CO.NAME AS COMPANY_NAME"
                          " FROM DE_INVENTORY_CONTROL_JOURNAL J JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.ID = J.BRANCH_INVENTORY_ITEM_ID"
                          " JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID"
                          " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID%1"
                          " WHERE J.COMPANY_ID IN ({companies}) ORDER BY I.NUMBER, J.BRANCH_INVENTORY_ITEM_ID, J.TRANS_DATE, J.ID")
        .arg(CompanyJoin());
}

// Active employees with the state of their log-in (AE_EMPLOYEES.STATUS 0: disabled).
QString EmployeesListSql()
{
    return QStringLiteral("SELECT E.ID, E.NAME, E.LOGIN_NAME, E.PHONE, E.EMAIL,"
                          " CASE WHEN COALESCE(E.STATUS, 1) <> 0 THEN 'Enabled' ELSE 'Disabled' END AS STATUS,"
                          " CO.NAME AS COMPANY_NAME FROM V_EMPLOYEES E%1"
                          " WHERE E.ACTIVE = 1 AND E.COMPANY_ID IN ({companies}) ORDER BY E.NAME, E.ID")
        .arg(CompanyJoin());
}

} // namespace

void RegisterListReportProcedures(db::ProcCatalog& catalog)
{
    for (const StatusList& list : StatusLists)
        SqlListSource(catalog, list.Procedure, StatusListSql(list));
    SqlListSource(catalog, "de_report_inventory_list", InventoryListSql(), {QStringLiteral("VALUE")});
    SqlListSource(catalog, "de_report_item_catalog_list", ItemCatalogListSql());
    SqlListSource(catalog, "de_report_inventory_control_journal_list", InventoryControlJournalListSql());
    SqlListSource(catalog, "de_report_employees_list", EmployeesListSql());

    // Customers without those set inactive (STATUS 0), which the customer lists hide too.
    PersonListSource(catalog, "de_report_customers_list", codes::Customer, QStringLiteral("P.CREDIT_LIMIT, "), "V_CUSTOMERS");
    PersonListSource(catalog, "de_report_vendors_list", codes::Vendor, QStringLiteral("P.PAYABLE_TO, "), "V_VENDORS");
    PersonListSource(catalog, "de_report_payees_list", codes::Payee, QString(), "V_PAYEES");
}

}  // namespace lw::schema
