// Demo rows the list reports show: the branch company's own customer and ship-via
// method, the items' company and status with an item no longer stocked, and the
// stock on hand written as inventory journal rows.
#include "schema/demo/DemoLedgerWriter.h"
#include "schema/tables/Schema.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"

namespace lw::schema {

void AddListReportDemoData(db::Connection& connection)
{
    db::Command command(connection);
    auto run = [&](const QString& sql, const QVector<Variant>& values = {}) {
        command.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.Params(i).Value = values[i];
        command.Execute();
    };
    const QString branch = QStringLiteral("(SELECT ID FROM COMPANY WHERE NAME = 'Harbor Lane Seattle')");

    // Taxed in the state it lies in: a taxable code without a jurisdiction cannot be saved.
    run(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ADDRESS, CITY, POSTAL_CODE, PHONE, CREDIT_LIMIT, ACCOUNT_ID,"
                       " TAX_CODE_ID, TAX_JURISDICTION_ID)"
                       " VALUES (%1, 'C-PIKEP', 'Pike Place Roasters', '85 Pike Street', 'Seattle', '98104', '206-555-0161', :Limit,"
                       " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'),"
                       " (SELECT ID FROM DE_TAX_CODES WHERE CODE = 'TAX'),"
                       " (SELECT ID FROM DE_TAX_JURISDICTIONS WHERE DESCRIPTION = 'Washington'))")
            .arg(branch),
        {Currency::FromInt(2000)});
    run(QStringLiteral("INSERT INTO DE_SHIP_VIA (DESCRIPTION, CODE, STATUS, COMPANY_ID) VALUES ('Ferry freight', 'FF', 1, %1)").arg(branch));

    // The items belong to the main company; a ribbon no longer stocked is inactive.
    run(QStringLiteral("UPDATE DE_ITEMS SET COMPANY_ID = 1, STATUS = 1 WHERE CLASS_NAME <> 'CDEBranchItem'"));
    run(QStringLiteral("INSERT INTO DE_ITEMS (CLASS_NAME, NUMBER, DESCRIPTION, TAX_CODE_ID, STATUS, COMPANY_ID)"
                       " VALUES ('CDEBranchInventoryItem', 'RIBBON-T', 'Typewriter ribbon', 1, 0, 1)"));
    run(QStringLiteral("INSERT INTO DE_MEASURABLE_ITEMS (ITEM_ID, UOM_ID) SELECT ID, 1 FROM DE_ITEMS WHERE NUMBER = 'RIBBON-T'"));
    run(QStringLiteral("INSERT INTO DE_INVENTORY_ITEMS (MEASURABLE_ITEM_ID) SELECT M.ID FROM DE_MEASURABLE_ITEMS M"
                       " JOIN DE_ITEMS I ON I.ID = M.ITEM_ID WHERE I.NUMBER = 'RIBBON-T'"));
    run(QStringLiteral("INSERT INTO DE_BRANCH_INVENTORY_ITEMS (INVENTORY_ITEM_ID, QTY_ON_HAND) SELECT V.ID, 0 FROM DE_INVENTORY_ITEMS V"
                       " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                       " WHERE I.NUMBER = 'RIBBON-T'"));

    // The stock on hand comes from the journal: quantities start at what the approved
    // documents moved so far and each row moves them (the journal's trigger), received
    // and sold this year.
    run(QStringLiteral("UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = COALESCE((SELECT SUM(J.IN_QTY - J.OUT_QTY)"
                       " FROM DE_INVENTORY_CONTROL_JOURNAL J WHERE J.BRANCH_INVENTORY_ITEM_ID = DE_BRANCH_INVENTORY_ITEMS.ID), 0)"));
    const struct {
        const char* Item;
        int Month, Day;
        int In, Out;   // whole units of the smallest unit
        qint64 Cost;   // per unit, as stored (the item's purchase cost)
    } moves[] = {{"PAPER-A4", 1, 15, 150, 0, 30000}, {"PAPER-A4", 2, 10, 0, 30, 30000}, {"TONER-K", 1, 15, 10, 0, 620000},
                 {"TONER-K", 3, 3, 0, 2, 620000},    {"TONER-K", 4, 20, 4, 0, 620000},    {"TONER-K", 5, 6, 0, 4, 620000}};
    const int year = QDate::currentDate().year();
    // Quantities are written as stored (ten-thousandths), so no parameter type decides them.
    for (const auto& m : moves)
        run(QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID, COMPANY_ID,"
                           " TRANS_UOM_ID, TRANS_RATIO, TOTAL_COST)"
                           " SELECT :Date, %1, %2, B.ID, 1, M.UOM_ID, 1, %3 FROM DE_BRANCH_INVENTORY_ITEMS B"
                           " JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID"
                           " JOIN DE_ITEMS I ON I.ID = M.ITEM_ID WHERE I.NUMBER = :Item")
                .arg(qint64(m.In) * 10000)
                .arg(qint64(m.Out) * 10000)
                .arg((m.In + m.Out) * m.Cost),
            {Variant::FromDate(DateToSerial(QDate(year, m.Month, m.Day))), QString::fromLatin1(m.Item)});
}

// The stock on the books: each journal row not yet posted is posted as the physical
// adjustment window posts a count, its cost between the item's inventory asset account
// and the company's equity, so the asset account carries the journal's costs.
void PostDemoStock(db::Connection& connection)
{
    DemoLedgerWriter w(connection, QStringLiteral("The demo stock was refused by %1."));
    const auto rows = [&] {
        return w.Scalar(QStringLiteral("SELECT MIN(J.ID) FROM DE_INVENTORY_CONTROL_JOURNAL J WHERE J.OPERATION_ID IS NULL"));
    };
    const Variant equity = w.Account("3100");
    const Variant rule = w.Scalar(QStringLiteral("SELECT ID FROM AE_BUSINESS_RULES WHERE OPERATION_NAME = 'Physical_Adjustment'"));
    for (Variant row = rows(); !row.IsEmptyOrNull(); row = rows()) {
        const auto of = [&](const char* column) {
            return w.Scalar(QStringLiteral("SELECT %1 FROM DE_INVENTORY_CONTROL_JOURNAL J JOIN DE_BRANCH_INVENTORY_ITEMS B"
                                           " ON B.ID = J.BRANCH_INVENTORY_ITEM_ID JOIN DE_INVENTORY_ITEMS V ON V.ID = B.INVENTORY_ITEM_ID"
                                           " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                                           " WHERE J.ID = :Row")
                                .arg(QLatin1String(column)),
                            {row});
        };
        // Stock going out is the adjustment's negative amount.
        const Currency cost = of("J.TOTAL_COST").ToCurrency();
        const Currency amount = of("J.OUT_QTY").ToDouble() > 0 ? Currency() - cost : cost;
        w.Call(QStringLiteral("ae_br_operation_open"),
               {{"rule_id", rule}, {"amount", amount}, {"description", QStringLiteral("Physical Adjustment Operation")},
                {"source_acc_id", of("V.INVENTORY_ASSETS_ACCOUNT_ID")}, {"dest_acc_id", equity}, {"source_id", of("I.ID")},
                {"source_number", of("I.NUMBER")}});
        const Variant entry =
            w.Call(QStringLiteral("ae_br_operation_post"), {{"entry_date", of("J.TRANS_DATE")}, {"branch_id", 1}, {"login_id", 1}});
        w.Run(QStringLiteral("UPDATE DE_INVENTORY_CONTROL_JOURNAL SET OPERATION_ID = :Entry WHERE ID = :Row"), {entry, row});
    }
}

}  // namespace lw::schema
