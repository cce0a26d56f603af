// Printed checks of a check and the lines of their stubs. A stored printed check has
// status 0; while its check is to be printed or printed (TO_PRINT 1 or 2) the check's
// coming print (a first print or a reprint) is answered last, with ID 0 and status 1,
// its lines computed from what the check pays.
#include "schema/ledger/RegisterSupport.h"
#include "schema/ledger/Registers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"

namespace lw::schema {

namespace {

// Stored and computed stubs both fill this one list, so a reader gets the same columns from
// either. The seven places are filled by position, and a new column needs a value in both callers.
const char* const ItemColumns =
    "CAST(%1 AS INT) AS ITEM_ID, CAST(%2 AS VARCHAR(40)) AS INVOICE_NUMBER, CAST(%3 AS DATETIME) AS INVOICE_DATE,"
    " CAST(%4 AS MONEY) AS INVOICE_AMOUNT, CAST(%5 AS MONEY) AS AMOUNT_PAID, CAST(%6 AS MONEY) AS DISCOUNT_TAKEN,"
    " CAST(%7 AS MONEY) AS ADJUSTMENT_AMOUNT, CAST(1 AS INT) AS IS_JOIN";

// The stored prints of a check, then the coming one: dated today, the day it prints, which
// is the date its record keeps.
void PrintedChecks(ProcContext& ctx)
{
    // Sorting by status first keeps the coming print last: stored prints 5 and 9 are answered as
    // 5, 9, 0, while sorting by ID alone would put the 0 in front. The coming row takes the
    // check's present number from the register, whereas stored rows keep the number they were
    // printed with.
    SelectTyped(ctx, QStringLiteral("SELECT CAST(ID AS INT) AS ID, CAST(PRINTED_NUMBER AS VARCHAR(20)) AS PRINTED_NUMBER,"
                                    " CAST(PRINTED_DATE AS DATETIME) AS PRINTED_DATE, CAST(0 AS INT) AS PRINTED_STATUS,"
                                    " CAST(CHECK_ID AS INT) AS CHECK_ID FROM AE_PRINTED_CHECKS WHERE CHECK_ID = ?1"
                                    " UNION ALL SELECT 0, CHECK_NUMBER, ?2, 1, ID FROM AE_CHECK_REGISTER WHERE ID = ?1 AND TO_PRINT IN (1, 2)"
                                    " ORDER BY PRINTED_STATUS, ID"),
                {ctx.Param("check_id"), Variant::FromDate(Today())},
                {{"ID", FieldType::Integer}, {"PRINTED_NUMBER", FieldType::String},
                 {"PRINTED_DATE", FieldType::DateTime}, {"PRINTED_STATUS", FieldType::Integer},
                 {"CHECK_ID", FieldType::Integer}});
}

// Works on the result set added last, so it has to follow its Select directly. INVOICE_NUMBER is
// not in the list because it is text.
void TypeItems(ProcContext& ctx)
{
    TypeColumns(ctx.ResultSets().back(), {{"ITEM_ID", FieldType::Integer}, {"INVOICE_DATE", FieldType::DateTime},
                                          {"INVOICE_AMOUNT", FieldType::Currency}, {"AMOUNT_PAID", FieldType::Currency},
                                          {"DISCOUNT_TAKEN", FieldType::Currency}, {"ADJUSTMENT_AMOUNT", FieldType::Currency},
                                          {"IS_JOIN", FieldType::Integer}});
}

// The lines come in the order they were added. An unknown or Null print gives an empty list, not
// an error.
void StoredItems(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT ") +
                   QString::fromLatin1(ItemColumns)
                       .arg("ID", "INVOICE_NUMBER", "INVOICE_DATE", "INVOICE_AMOUNT", "AMOUNT_PAID", "DISCOUNT_TAKEN", "ADJUSTMENT_AMOUNT") +
                   QStringLiteral(" FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = ? ORDER BY ID"),
               {ctx.Param("printed_check_id")});
    TypeItems(ctx);
}

// The stub of a check to be printed: each document its entry pays (the check's entry
// is the destination of the live adjustments that settle them), one line per document.
void ComputedItems(ProcContext& ctx)
{
    // Despite its name, the parameter holds the id of the check here, as it is compared with C.ID;
    // the coming print has no id of its own. Grouping by D.ID joins partial payments: adjustments
    // of 60 and 40 on one document make one line with AMOUNT_PAID 100. INVOICE_AMOUNT is the debit
    // total of the paid entry, and a check that settles nothing has no lines.
    ctx.Select(QStringLiteral("SELECT ") +
                   QString::fromLatin1(ItemColumns)
                       .arg("0", "D.SOURCE_NUMBER", "D.ENTRY_DATE",
                            "(SELECT COALESCE(SUM(DEBIT), 0) FROM AE_GJ_LINES WHERE OPERATION_ID = D.ID)", "SUM(A.AMOUNT)", "0", "0") +
                   QStringLiteral(" FROM AE_CHECK_REGISTER C JOIN AE_ADJUSTMENTS A ON A.DEST_ENTRY_ID = C.OPERATION_ID AND A.STATUS = 1"
                                  " JOIN AE_GJ_HEADERS D ON D.ID = A.SOURCE_ENTRY_ID WHERE C.ID = ?"
                                  " GROUP BY D.ID ORDER BY D.ENTRY_DATE, D.ID"),
               {ctx.Param("printed_check_id")});
    TypeItems(ctx);
}

// The query must select a column that is not Null in a found row, such as the key, because a Null
// answer counts as not found. A Null id is answered without asking the database.
bool Exists(ProcContext& ctx, const QString& sql, const Variant& id)
{
    return !id.IsEmptyOrNull() && !ctx.Scalar(sql, {id}).IsEmptyOrNull();
}

void AddPrintedCheck(ProcContext& ctx)
{
    // The CHECK_ID column has no foreign key, so this test is what keeps a print from being stored
    // for a check that does not exist.
    if (!Exists(ctx, QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE ID = ?"), ctx.Param("check_id"))) {
        ctx.SetReturnValue(-1);
        return;
    }
    const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_PRINTED_CHECKS (CHECK_ID, PRINTED_NUMBER, PRINTED_DATE, LOGIN_ID) VALUES (?, ?, ?, ?)"),
                {ctx.Param("check_id"), ctx.Param("printed_number"), ctx.Param("printed_date"), ctx.Param("login_id")});
    // The caller gets the new print's id, which it needs as printed_check_id to add the stub's
    // lines.
    ctx.SetReturnValue(int(newKey));
}

void UpdatePrintedCheck(ProcContext& ctx)
{
    // Both ids must match, so a print cannot be changed through another check. Number, date and
    // login are all overwritten: a parameter left Null clears the stored value.
    const int64_t changed = ctx.Execute(
        QStringLiteral("UPDATE AE_PRINTED_CHECKS SET PRINTED_NUMBER = ?, PRINTED_DATE = ?, LOGIN_ID = ? WHERE ID = ? AND CHECK_ID = ?"),
        {ctx.Param("printed_number"), ctx.Param("printed_date"), ctx.Param("login_id"), ctx.Param("printed_check_id"),
         ctx.Param("check_id")});
    // Success answers the print's own id here, while updating a line answers 0; -1 means no row
    // matched in both.
    ctx.SetReturnValue(changed > 0 ? ctx.Param("printed_check_id").ToInt() : -1);
}

void DeletePrintedCheck(ProcContext& ctx)
{
    // The lines go first. SQLite applies ON DELETE CASCADE only on connections that enforce
    // foreign keys, and this order leaves no lines behind on the others either.
    ctx.Execute(QStringLiteral("DELETE FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = ?"), {ctx.Param("printed_check_id")});
    const int64_t changed = ctx.Execute(QStringLiteral("DELETE FROM AE_PRINTED_CHECKS WHERE ID = ?"), {ctx.Param("printed_check_id")});
    // Judged by the print alone; how many lines went with it does not count.
    ctx.SetReturnValue(changed > 0 ? 0 : -1);
}

// The seven values stand in the order of the columns in AddItem's INSERT and UpdateItem's UPDATE,
// and each caller appends its key as the eighth. A change of order here must be made in both
// statements.
QVector<Variant> ItemValues(const ProcContext& ctx)
{
    // An amount not given stays Null and is not stored as 0.
    auto money = [&](const char* name) { return ctx.IsNull(name) ? Variant::Null() : Variant(ctx.Param(name).ToCurrency()); };
    return {ctx.Param("invoice_number"), ctx.Param("invoice_date"),   money("invoice_amount"),   money("amount_paid"),
            money("discount_taken"),     money("adjustment_amount"), ctx.Param("login_id")};
}

void AddItem(ProcContext& ctx)
{
    // Checked before the insert so that a missing print is answered with -1 and no line is written
    // for it.
    if (!Exists(ctx, QStringLiteral("SELECT ID FROM AE_PRINTED_CHECKS WHERE ID = ?"), ctx.Param("printed_check_id"))) {
        ctx.SetReturnValue(-1);
        return;
    }
    const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_PRINTED_CHECK_ITEMS (INVOICE_NUMBER, INVOICE_DATE, INVOICE_AMOUNT, AMOUNT_PAID,"
                               " DISCOUNT_TAKEN, ADJUSTMENT_AMOUNT, LOGIN_ID, PRINTED_CHECK_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                ItemValues(ctx) << ctx.Param("printed_check_id"));
    ctx.SetReturnValue(int(newKey));
}

void UpdateItem(ProcContext& ctx)
{
    // The line is found by its id alone, and PRINTED_CHECK_ID is not set, so a line stays with its
    // print. As with the print itself, Null parameters clear what was stored.
    const int64_t changed = ctx.Execute(QStringLiteral("UPDATE AE_PRINTED_CHECK_ITEMS SET INVOICE_NUMBER = ?, INVOICE_DATE = ?,"
                                                       " INVOICE_AMOUNT = ?, AMOUNT_PAID = ?, DISCOUNT_TAKEN = ?, ADJUSTMENT_AMOUNT = ?,"
                                                       " LOGIN_ID = ? WHERE ID = ?"),
                                        ItemValues(ctx) << ctx.Param("item_id"));
    ctx.SetReturnValue(changed > 0 ? 0 : -1);
}

// Removes one line only; the print remains even when its last line is gone.
void DeleteItem(ProcContext& ctx)
{
    const int64_t changed = ctx.Execute(QStringLiteral("DELETE FROM AE_PRINTED_CHECK_ITEMS WHERE ID = ?"), {ctx.Param("item_id")});
    ctx.SetReturnValue(changed > 0 ? 0 : -1);
}

}  // namespace

void RegisterPrintedCheckProcedures(db::ProcCatalog& catalog)
{
    const Variant null = Variant::Null();
    // The order differs from that of ItemValues, which does no harm because the bodies read the
    // parameters by name.
    const QVector<db::ParamDef> line = {InParam("@invoice_number", FieldType::String, null), InParam("@invoice_amount", FieldType::Currency, null),
                                        InParam("@invoice_date", FieldType::DateTime, null), InParam("@amount_paid", FieldType::Currency, null),
                                        InParam("@discount_taken", FieldType::Currency, null),
                                        InParam("@adjustment_amount", FieldType::Currency, null), InParam("@login_id", FieldType::Integer, null)};
    catalog.Register(QStringLiteral("ae_printed_check"), {InParam("@check_id", FieldType::Integer, null)}, PrintedChecks);
    catalog.Register(QStringLiteral("ae_printed_check_items"), {InParam("@printed_check_id", FieldType::Integer, null)}, StoredItems);
    // Differs from the procedure above by a few letters only, but computes the stub of the coming
    // print and expects the check's id, where the other expects a stored print's.
    catalog.Register(QStringLiteral("ae_print_check_items"), {InParam("@printed_check_id", FieldType::Integer, null)}, ComputedItems);
    catalog.Register(QStringLiteral("ae_printed_check_add"),
                     {InParam("@check_id", FieldType::Integer, null), InParam("@printed_number", FieldType::String, null),
                      InParam("@printed_date", FieldType::DateTime, null), InParam("@login_id", FieldType::Integer, null)},
                     AddPrintedCheck);
    catalog.Register(QStringLiteral("ae_printed_check_update"),
                     {InParam("@printed_check_id", FieldType::Integer, null), InParam("@check_id", FieldType::Integer, null),
                      InParam("@printed_number", FieldType::String, null), InParam("@printed_date", FieldType::DateTime, null),
                      InParam("@login_id", FieldType::Integer, null)},
                     UpdatePrintedCheck);
    catalog.Register(QStringLiteral("ae_printed_check_delete"),
                     {InParam("@printed_check_id", FieldType::Integer, null), InParam("@login_id", FieldType::Integer, null)},
                     DeletePrintedCheck);
    // Adding takes the print's id and updating the line's own id in front of the shared
    // parameters, matching the key each body appends to ItemValues.
    catalog.Register(QStringLiteral("ae_printed_check_item_add"), QVector<db::ParamDef>{InParam("@printed_check_id", FieldType::Integer, null)} + line,
                     AddItem);
    catalog.Register(QStringLiteral("ae_printed_check_item_update"), QVector<db::ParamDef>{InParam("@item_id", FieldType::Integer, null)} + line,
                     UpdateItem);
    catalog.Register(QStringLiteral("ae_printed_check_item_delete"),
                     {InParam("@item_id", FieldType::Integer, null), InParam("@login_id", FieldType::Integer, null)}, DeleteItem);
}

}  // namespace lw::schema
