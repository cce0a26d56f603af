// The stored class methods of the document validators. Each answers for an
// object without a key and never raises for missing data: a missing row counts
// as nothing (no number taken, no balance, nothing on hand, nothing left).
#include "schema/ledger/DocumentValidatorMethods.h"
#include "schema/ledger/Ledger.h"
#include "schema/tables/ProcedureSupport.h"
#include "codes/LedgerCodes.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"

namespace lw::schema {

// The guarded insert does the checking through its row count: no row inserted means that the class
// is unknown or the method is already there, and the parameter rows are then left alone too. A
// method that is already stored therefore keeps its procedure name and parameters when its spec
// changes here, because running this again does not update them.
void AddClassMethod(db::Connection& connection, const QString& className, const QString& methodName,
                    const QString& procName, const QVector<MethodParamSpec>& params)
{
    db::Command command(connection);
    // The values below are set by index, in the order the names appear in this text: Method, Proc,
    // Class, Method2. The method name is bound twice, once for the new row and once for the NOT
    // EXISTS test, so moving a placeholder means moving its index as well.
    command.SetCommandText(QStringLiteral("INSERT INTO AE_BS_METHODS (CLASS_ID, NAME, DB_NAME) "
                                          "SELECT c.ID, :Method, :Proc FROM AE_BS_CLASSES c WHERE c.NAME = :Class "
                                          "AND NOT EXISTS (SELECT 1 FROM AE_BS_METHODS m WHERE m.CLASS_ID = c.ID AND m.NAME = :Method2)"));
    command.Params(0).Value = methodName;
    command.Params(1).Value = procName;
    command.Params(2).Value = className;
    command.Params(3).Value = methodName;
    if (command.Execute() == 0)
        return;
    // The parameter rows need the key of the method row just made, which is found again by class
    // and method name. MAX makes the query answer with a single row.
    command.SetCommandText(QStringLiteral("SELECT MAX(m.ID) FROM AE_BS_METHODS m JOIN AE_BS_CLASSES c ON c.ID = m.CLASS_ID "
                                          "WHERE c.NAME = :Class AND m.NAME = :Method"));
    command.Params(0).Value = className;
    command.Params(1).Value = methodName;
    db::RecordSetPtr set = command.Open();
    set->First();
    const Variant methodId = set->Fields(0).Value();
    // The record set is let go once the key is copied out, before the same command is given new
    // text for the parameter rows.
    set.reset();
    int position = 0;
    // Positions start at 1 and follow the order of the list, so reordering a spec changes what is
    // stored for it. NumberIsUnique, for example, gets DocumentID at 1, ClassName at 2, Number at
    // 3 and CompanyID at 4. An empty list leaves the method without parameter rows.
    for (const MethodParamSpec& p : params) {
        command.SetCommandText(QStringLiteral("INSERT INTO AE_BS_PARAMS (METHOD_ID, POSITION, NAME, DB_NAME, OBJECT_FIELD) "
                                              "VALUES (:Method, :Position, :Name, :DbName, :Field)"));
        command.Params(0).Value = methodId;
        command.Params(1).Value = ++position;
        command.Params(2).Value = p.Name;
        command.Params(3).Value = p.DbName;
        // An empty field name is stored as null rather than as empty text, which marks the
        // parameter as one the caller supplies.
        command.Params(4).Value = p.ObjectField.isEmpty() ? Variant::Null() : Variant(p.ObjectField);
        command.Execute();
    }
}

// Each spec stands by itself: one that AddClassMethod skips does not keep the later ones from
// being added.
void AddClassMethods(db::Connection& connection, const QVector<ClassMethodSpec>& methods)
{
    for (const ClassMethodSpec& m : methods)
        AddClassMethod(connection, m.ClassName, m.Name, m.Procedure, m.Params);
}

namespace {

// How much of an item a document made from another one may still take from it:
// the source's lines of the item in base units, less what the other documents
// of the same kind already took from those lines (the calling document's own
// stored lines are left out, so saving it again does not count them twice).
struct ItemQtyRule {
    // Both the class metadata and the procedure catalog take the name from here, so the stored
    // method and the procedure behind it cannot drift apart.
    const char* Proc;
    // ClassOf matches this text and turns it into the class name in use, so it has to be spelled
    // as ClassOf tests it.
    const char* Class;        // field of DocumentValidatorClasses
    const char* SourceParam;  // the caller's name of the source's key
    // Callers know the parameter by this name, while the procedure calls it own_id whatever the
    // rule.
    const char* OwnParam;     // the name of the own key (an object field)
    const char* SourceSql;    // ? = source id, item id
    const char* TakenSql;     // ? = source id, item id, own id
};

// Stored quantities are ten-thousandths, so each is divided by 10000.0, which keeps the fraction,
// and multiplied by its unit's ratio: a stored 20000 at ratio 5 is 2 units or 10 base units. A
// missing ratio counts as 1. Taken lines are tied to the source through the line they were made
// from, and the item is read from the order line at the end of that chain. IS NOT also works with
// a null own key: a document not yet stored leaves nobody's lines out, where <> would drop them
// all.
const ItemQtyRule Rules[] = {
    {"de_invoice_valid_item_qty", "Invoice", "SOID", "DocumentID",
     "SELECT SUM(s.QUANTITY / 10000.0 * COALESCE(s.SALE_UOM_RATIO, 1)) FROM DE_SO_LINES s WHERE s.SOID = ? AND s.ITEM_ID = ?",
     "SELECT SUM(l.QUANTITY / 10000.0 * COALESCE(s.SALE_UOM_RATIO, 1)) FROM DE_INVOICE_LINES l"
     " JOIN DE_SO_LINES s ON s.ID = l.SO_LINE_ITEM_ID WHERE s.SOID = ? AND s.ITEM_ID = ? AND l.INVOICE_ID IS NOT ?"},
    {"de_po_receipt_valid_item_qty", "Receipt", "POID", "DocumentID",
     "SELECT SUM(p.QUANTITY / 10000.0 * COALESCE(p.PURCHASE_UOM_RATIO, 1)) FROM DE_PO_LINES p WHERE p.POID = ? AND p.ITEM_ID = ?",
     "SELECT SUM(l.QUANTITY / 10000.0 * COALESCE(p.PURCHASE_UOM_RATIO, 1)) FROM DE_PO_RECEIPT_LINES l"
     " JOIN DE_PO_LINES p ON p.ID = l.PO_LINE_ITEM_ID WHERE p.POID = ? AND p.ITEM_ID = ? AND l.RECEIPT_ID IS NOT ?"},
    {"de_return_po_valid_item_qty", "ReturnPO", "ReceiptID", "RetunPOID",
     "SELECT SUM(r.QUANTITY / 10000.0 * COALESCE(p.PURCHASE_UOM_RATIO, 1)) FROM DE_PO_RECEIPT_LINES r"
     " JOIN DE_PO_LINES p ON p.ID = r.PO_LINE_ITEM_ID WHERE r.RECEIPT_ID = ? AND p.ITEM_ID = ?",
     "SELECT SUM(l.QUANTITY / 10000.0 * COALESCE(l.RATIO, 1)) FROM DE_RETURN_PO_LINES l"
     " JOIN DE_PO_RECEIPT_LINES r ON r.ID = l.PO_RECEIPT_LINE_ITEM_ID JOIN DE_PO_LINES p ON p.ID = r.PO_LINE_ITEM_ID"
     " WHERE r.RECEIPT_ID = ? AND p.ITEM_ID = ? AND l.RETURN_POID IS NOT ?"},
    {"de_return_po_receipt_valid_item_qty", "ReturnPOReceipt", "ReturnPOID", "DocumentID",
     "SELECT SUM(rp.QUANTITY / 10000.0 * COALESCE(rp.RATIO, 1)) FROM DE_RETURN_PO_LINES rp"
     " JOIN DE_PO_RECEIPT_LINES r ON r.ID = rp.PO_RECEIPT_LINE_ITEM_ID JOIN DE_PO_LINES p ON p.ID = r.PO_LINE_ITEM_ID"
     " WHERE rp.RETURN_POID = ? AND p.ITEM_ID = ?",
     "SELECT SUM(l.QUANTITY / 10000.0 * COALESCE(rp.RATIO, 1)) FROM DE_RETURN_PO_RECEIPT_LINES l"
     " JOIN DE_RETURN_PO_LINES rp ON rp.ID = l.RETURN_PO_LINE_ITEM_ID"
     " JOIN DE_PO_RECEIPT_LINES r ON r.ID = rp.PO_RECEIPT_LINE_ITEM_ID JOIN DE_PO_LINES p ON p.ID = r.PO_LINE_ITEM_ID"
     " WHERE rp.RETURN_POID = ? AND p.ITEM_ID = ? AND l.RETURN_PO_RECEIPT_ID IS NOT ?"},
    {"de_return_so_valid_item_qty", "ReturnSO", "InvoiceID", "ReturnSOID",
     "SELECT SUM(i.QUANTITY / 10000.0 * COALESCE(s.SALE_UOM_RATIO, 1)) FROM DE_INVOICE_LINES i"
     " JOIN DE_SO_LINES s ON s.ID = i.SO_LINE_ITEM_ID WHERE i.INVOICE_ID = ? AND s.ITEM_ID = ?",
     "SELECT SUM(l.QUANTITY / 10000.0 * COALESCE(l.RATIO, 1)) FROM DE_RETURN_SO_LINES l"
     " JOIN DE_INVOICE_LINES i ON i.ID = l.INVOICE_LINE_ITEM_ID JOIN DE_SO_LINES s ON s.ID = i.SO_LINE_ITEM_ID"
     " WHERE i.INVOICE_ID = ? AND s.ITEM_ID = ? AND l.RETURN_SOID IS NOT ?"},
    {"de_credit_memo_valid_item_qty", "CreditMemo", "ReturnSOID", "DocumentID",
     "SELECT SUM(rs.QUANTITY / 10000.0 * COALESCE(rs.RATIO, 1)) FROM DE_RETURN_SO_LINES rs"
     " JOIN DE_INVOICE_LINES i ON i.ID = rs.INVOICE_LINE_ITEM_ID JOIN DE_SO_LINES s ON s.ID = i.SO_LINE_ITEM_ID"
     " WHERE rs.RETURN_SOID = ? AND s.ITEM_ID = ?",
     "SELECT SUM(l.QTY / 10000.0 * COALESCE(rs.RATIO, 1)) FROM DE_CREDIT_MEMO_LINES l"
     " JOIN DE_RETURN_SO_LINES rs ON rs.ID = l.RETURN_SO_LINE_ITEM_ID"
     " JOIN DE_INVOICE_LINES i ON i.ID = rs.INVOICE_LINE_ITEM_ID JOIN DE_SO_LINES s ON s.ID = i.SO_LINE_ITEM_ID"
     " WHERE rs.RETURN_SOID = ? AND s.ITEM_ID = ? AND l.CREDIT_MEMO_ID IS NOT ?"},
};

QString ClassOf(const DocumentValidatorClasses& classes, const QString& field)
{
    if (field == QLatin1String("Invoice"))
        return classes.Invoice;
    if (field == QLatin1String("Receipt"))
        return classes.Receipt;
    if (field == QLatin1String("ReturnPO"))
        return classes.ReturnPO;
    if (field == QLatin1String("ReturnPOReceipt"))
        return classes.ReturnPOReceipt;
    if (field == QLatin1String("ReturnSO"))
        return classes.ReturnSO;
    // Any text not tested above ends here, so a rule for a further class needs its own branch
    // first; otherwise its method would be aimed at the credit memo class.
    return classes.CreditMemo;
}

// SUM over no rows gives null, and a look-up that finds nothing is treated the same way. Both
// become 0 here, so the procedures can calculate without testing for null themselves.
double Number(const Variant& v)
{
    return v.IsEmptyOrNull() ? 0.0 : v.ToDouble();
}

}  // namespace

// The second name of each parameter is the procedure's own and has to equal the one declared in
// RegisterDocumentValidatorProcedures, without its @ sign. Renaming a parameter therefore means
// changing both functions.
void AddDocumentValidatorMethods(db::Connection& connection, const DocumentValidatorClasses& classes)
{
    const QString id = QStringLiteral("ObjectID");
    // All four values come from the object, so the caller has none to pass. The document's own key
    // goes along so that its stored row is not taken for a duplicate of itself.
    AddClassMethod(connection, classes.Document, QStringLiteral("NumberIsUnique"),
                   QStringLiteral("de_document_number_is_unique"),
                   {{QStringLiteral("DocumentID"), QStringLiteral("document_id"), id},
                    {QStringLiteral("ClassName"), QStringLiteral("class_name"), QStringLiteral("$ClassName")},
                    {QStringLiteral("Number"), QStringLiteral("number"), QStringLiteral("Number")},
                    {QStringLiteral("CompanyID"), QStringLiteral("company_id"), QStringLiteral("CompanyID")}});
    AddClassMethod(connection, classes.Customer, QStringLiteral("GetOpenBalance"),
                   QStringLiteral("de_customer_get_open_balance"),
                   {{QStringLiteral("CustomerID"), QStringLiteral("customer_id"), id}});
    AddClassMethod(connection, classes.BranchInventoryItem, QStringLiteral("GetQtyOnHand"),
                   QStringLiteral("de_branch_item_get_qty_on_hand"),
                   {{QStringLiteral("BranchItemID"), QStringLiteral("branch_item_id"), id},
                    {QStringLiteral("QtyOnHand"), QStringLiteral("qty_on_hand"), QString()}});
    // One method name serves several classes, and the rule decides which procedure stands behind
    // it on each. Source, item and quantity are left to the caller, while the own key is filled
    // from the object.
    for (const ItemQtyRule& rule : Rules)
        AddClassMethod(connection, ClassOf(classes, QString::fromLatin1(rule.Class)), QStringLiteral("ValidItemQty"),
                       QString::fromLatin1(rule.Proc),
                       {{QString::fromLatin1(rule.SourceParam), QStringLiteral("source_id"), QString()},
                        {QStringLiteral("ItemID"), QStringLiteral("item_id"), QString()},
                        {QStringLiteral("CurrQty"), QStringLiteral("curr_qty"), QString()},
                        {QString::fromLatin1(rule.OwnParam), QStringLiteral("own_id"), id}});
}

void RegisterDocumentValidatorProcedures(db::ProcCatalog& catalog)
{
    // 1 when no other document of the same class and company has the number, else 0.
    catalog.Register(QStringLiteral("de_document_number_is_unique"),
                     {InParam(QStringLiteral("@document_id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@class_name"), FieldType::String, Variant::Null()),
                      InParam(QStringLiteral("@number"), FieldType::String, Variant::Null()),
                      InParam(QStringLiteral("@company_id"), FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // IS compares nulls as equal, so documents without a company are checked
                         // against each other, and a null document key excludes no row. NOCASE
                         // makes "inv-7" clash with "INV-7". A null number equals nothing under =,
                         // so the count is 0 and the answer is 1.
                         const Variant taken = ctx.Scalar(
                             QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS WHERE NUMBER = ? COLLATE NOCASE"
                                            " AND CLASS_NAME IS ? AND COMPANY_ID IS ? AND ID IS NOT ?"),
                             {ctx.Param(QStringLiteral("number")), ctx.Param(QStringLiteral("class_name")),
                              ctx.Param(QStringLiteral("company_id")), ctx.Param(QStringLiteral("document_id"))});
                         ctx.SetReturnValue(Number(taken) > 0 ? 0 : 1);
                     });

    // What the customer owes: their balance on receivable accounts (PersonBalanceSql),
    // so payments and credit memos reduce it and voided entries do not count.
    catalog.Register(QStringLiteral("de_customer_get_open_balance"),
                     {InParam(QStringLiteral("@customer_id"), FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         const Variant customer = ctx.Param(QStringLiteral("customer_id"));
                         // A null customer skips the query and ends as a zero balance. The outer
                         // SELECT has no placeholders of its own, so the four values bind to those
                         // inside PersonBalanceSql and must keep the order of that text. A raw
                         // balance of 125000 is returned as 12.50.
                         const Variant balance =
                             customer.IsEmptyOrNull()
                                 ? Variant::Null()
                                 : ctx.Scalar(QStringLiteral("SELECT BALANCE FROM (%1) b").arg(PersonBalanceSql()),
                                              {QString::fromLatin1(codes::Customer), Variant::Null(), customer, Variant::Null()});
                         // Money columns hold ten-thousandths.
                         ctx.SetReturnValue(Currency::FromRaw(balance.IsEmptyOrNull() ? 0 : balance.ToInt64()));
                     });

    // The record's own quantity on hand; the figure passed in does not change it.
    catalog.Register(QStringLiteral("de_branch_item_get_qty_on_hand"),
                     {InParam(QStringLiteral("@branch_item_id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@qty_on_hand"), FieldType::Double, Variant::Null())},
                     [](ProcContext& ctx) {
                         // A null key matches no row, because ID = NULL is not true, and the
                         // result is then 0.
                         const Variant qty =
                             ctx.Scalar(QStringLiteral("SELECT QTY_ON_HAND FROM DE_BRANCH_INVENTORY_ITEMS WHERE ID = ?"),
                                        {ctx.Param(QStringLiteral("branch_item_id"))});
                         ctx.SetReturnValue(Number(qty));
                     });

    // 1 when the quantity fits in what the source still has of the item, else 0.
    for (const ItemQtyRule& rule : Rules) {
        // The lambda runs after this loop has ended, so it captures its own copies of the two
        // statements instead of a reference to the loop variable.
        const QString sourceSql = QString::fromLatin1(rule.SourceSql);
        const QString takenSql = QString::fromLatin1(rule.TakenSql);
        catalog.Register(QString::fromLatin1(rule.Proc),
                         {InParam(QStringLiteral("@source_id"), FieldType::Integer, Variant::Null()),
                          InParam(QStringLiteral("@item_id"), FieldType::Integer, Variant::Null()),
                          InParam(QStringLiteral("@curr_qty"), FieldType::Integer, Variant::Null()),
                          InParam(QStringLiteral("@own_id"), FieldType::Integer, Variant::Null())},
                         [sourceSql, takenSql](ProcContext& ctx) {
                             const Variant source = ctx.Param(QStringLiteral("source_id"));
                             const Variant item = ctx.Param(QStringLiteral("item_id"));
                             // The bind order is fixed by the rule's SQL: source and item for both
                             // statements, then the own key for the second. If the source holds 10
                             // base units of the item and other documents took 4, then 6 are
                             // available. A null source or item matches no lines and leaves 0.
                             const double available =
                                 Number(ctx.Scalar(sourceSql, {source, item}))
                                 - Number(ctx.Scalar(takenSql, {source, item, ctx.Param(QStringLiteral("own_id"))}));
                             // With 6 available, a quantity of 6 gives 1 and 7 gives 0. The small
                             // allowance is there because sums of binary fractions can land a hair
                             // below the exact figure, which would turn away a quantity that fits
                             // exactly. A null quantity counts as 0.
                             ctx.SetReturnValue(Number(ctx.Param(QStringLiteral("curr_qty"))) > available + 1e-9 ? 0 : 1);
                         });
    }
}

}  // namespace lw::schema
